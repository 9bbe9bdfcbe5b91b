import { BrowserRouter, Navigate, Route, Routes, useParams } from 'react-router';
import { AuthProvider } from '../accounts/AuthProvider';
import { PasswortBanner } from '../accounts/PasswortBanner';
import { DesktopUpdatePrompt } from '../desktop';
import { Platzhalter } from '../screens/Platzhalter';
import { AuthPlatzhalter } from '../screens/auth/AuthPlatzhalter';
import { ForgotPassword } from '../screens/auth/ForgotPassword';
import { InviteCode } from '../screens/auth/InviteCode';
import { Login } from '../screens/auth/Login';
import { PasswortErneuern } from '../screens/auth/PasswortErneuern';
import { Register } from '../screens/auth/Register';
import { ResetPassword } from '../screens/auth/ResetPassword';
import { Welcome } from '../screens/auth/Welcome';
import { GoStart } from '../screens/go/GoStart';
import { Einstellungen } from '../screens/operations/Einstellungen';
import { ActiveProjectProvider } from './ActiveProject';
import { DialogHost } from './DialogHost';
import { ForceOpsProvider } from './ForceOpsProvider';
import { GoFrame } from './GoFrame';
import { OperationsFrame } from './OperationsFrame';
import { ProfileDrawer } from './ProfileDrawer';
import { ProfileProvider } from './ProfileProvider';
import { RouteGate } from './RouteGate';
import { SearchOverlay } from './SearchOverlay';
import { GlobalSearchProvider, NetworkProvider, PrivateProjectProvider, ProjectProvider, StundenProvider } from './stores';
import { ThemeProvider } from './ThemeProvider';

// Screens whose areas come later: path and title.
const GO_LEER: Array<[string, string]> = [
  ['stunden', 'Stunden'],
  ['material', 'Material'],
  ['unternehmen', 'Projekte'],
  ['unternehmen/:id', 'Projekte'],
  ['meinbereich', 'Mein Bereich'],
  ['meinbereich/:id', 'Mein Bereich'],
  ['superadmin', 'Cockpit'],
];

const OPS_LEER: Array<[string, string]> = [
  ['', 'Dashboard'],
  ['stunden', 'Stunden'],
  ['baustellen', 'Projekte'],
  ['baustellen/:id', 'Projekte'],
  ['material', 'Material'],
  ['inventar', 'Inventar'],
  ['aufgaben', 'Aufgaben'],
  ['kalender', 'Kalender'],
  ['kontakte', 'Team & Kontakte'],
  ['kontakte/mitarbeiter/:id', 'Team & Kontakte'],
  ['dokumente', 'Dokumente'],
  ['papierkorb', 'Papierkorb'],
  ['hilfe', 'So funktioniert\nBrixel'],
  ['meinbereich', 'Mein Bereich'],
  ['meinbereich/:id', 'Mein Bereich'],
  ['profil', 'Profil'],
  ['superadmin', 'Cockpit'],
  ['projekt/:id', ''],
];

function Planung() {
  return <Navigate to="/operations/baustellen?tab=zeitleiste" replace />;
}

function GeteiltesProjekt() {
  const { token } = useParams();
  return <AuthPlatzhalter titel={token ? 'Projekt' : ''} />;
}

function Bildschirme() {
  return (
    <Routes>
      {/* (auth) */}
      <Route index element={<Welcome />} />
      <Route path="login" element={<Login />} />
      <Route path="register" element={<Register />} />
      <Route path="invite-code" element={<InviteCode />} />
      <Route path="forgot-password" element={<ForgotPassword />} />
      <Route path="reset-password" element={<ResetPassword />} />
      <Route path="passwort-erneuern" element={<PasswortErneuern />} />

      {/* (go) */}
      <Route path="go" element={<GoFrame />}>
        <Route index element={<GoStart />} />
        {GO_LEER.map(([path, titel]) => (
          <Route key={path} path={path} element={<Platzhalter titel={titel} go />} />
        ))}
      </Route>

      {/* (operations) */}
      <Route path="operations" element={<OperationsFrame />}>
        <Route path="planung" element={<Planung />} />
        <Route path="einstellungen" element={<Einstellungen />} />
        {OPS_LEER.map(([path, titel]) => (
          <Route key={path || 'index'} index={path === ''} path={path || undefined} element={<Platzhalter titel={titel} />} />
        ))}
      </Route>

      {/* shared/[token] and the modal slot */}
      <Route path="shared/:token" element={<GeteiltesProjekt />} />
      <Route path="modal" element={<AuthPlatzhalter titel="" />} />
      <Route path="*" element={<Navigate to="/" replace />} />
    </Routes>
  );
}

// The application-wide stores, outermost first, then the route gate.
export function Root() {
  return (
    <BrowserRouter>
      <ThemeProvider>
        <AuthProvider>
          <ForceOpsProvider>
            <ProfileProvider>
              <ProjectProvider>
                <PrivateProjectProvider>
                  <StundenProvider>
                    <GlobalSearchProvider>
                      <NetworkProvider>
                        <RouteGate>
                          <PasswortBanner />
                          <div className="bildschirm-stapel">
                            <ActiveProjectProvider>
                              <Bildschirme />
                            </ActiveProjectProvider>
                          </div>
                          <ProfileDrawer />
                          <SearchOverlay />
                          <DesktopUpdatePrompt />
                        </RouteGate>
                      </NetworkProvider>
                    </GlobalSearchProvider>
                  </StundenProvider>
                </PrivateProjectProvider>
              </ProjectProvider>
            </ProfileProvider>
          </ForceOpsProvider>
        </AuthProvider>
        <DialogHost />
      </ThemeProvider>
    </BrowserRouter>
  );
}
