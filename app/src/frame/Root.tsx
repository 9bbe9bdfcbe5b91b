import { Suspense, type ComponentType } from 'react';
import { BrowserRouter, Navigate, Route, Routes } from 'react-router';
import { AuthProvider } from '../accounts/session/AuthProvider';
import { PasswortBanner } from '../accounts/security/PasswortBanner';
import { DesktopUpdatePrompt } from '../desktop';
import { AUTH_ROUTES } from '../screens/auth/routes';
import { AuthPlatzhalter } from '../screens/AuthPlatzhalter';
import { GO_ROUTES } from '../screens/go/routes';
import { OPERATIONS_ROUTES } from '../screens/operations/routes';
import { Platzhalter } from '../screens/Platzhalter';
import { SHARED_ROUTES } from '../screens/shared/routes';
import { Spinner } from '../ui';
import { DialogHost } from './dialog/DialogHost';
import { ActiveProjectProvider } from './faces/ActiveProject';
import { ForceOpsProvider } from './faces/ForceOpsProvider';
import { GoFrame } from './faces/GoFrame';
import { OperationsFrame } from './faces/OperationsFrame';
import { RouteGate } from './gate/RouteGate';
import { Benachrichtigungen } from './notifications/Benachrichtigungen';
import { ProfileDrawer } from './profile/ProfileDrawer';
import { ProfileProvider } from './profile/ProfileProvider';
import type { RouteRow } from './routing/tabelle';
import { SearchOverlay } from './SearchOverlay';
import { GlobalSearchProvider, NetworkProvider, PrivateProjectProvider, ProjectProvider, StundenProvider } from './stores';
import { ThemeProvider } from './theme/ThemeProvider';

type Leer = ComponentType<{ titel: string }>;
const GoLeer: Leer = ({ titel }) => <Platzhalter titel={titel} go />;

// A route group's table as routes. Each screen waits for its module under its own fallback, so
// the face around it stays in place. The fallback is keyed by path: a new boundary shows at once,
// where a reused one would keep the previous screen and path during the router's transition, and
// the route gate would decide on a path no longer in the address bar.
function routen(tabelle: readonly RouteRow[], Leer: Leer) {
  return tabelle.map(({ path, screen: Screen, titel }) => {
    const element = Screen ? (
      <Suspense key={path} fallback={<Spinner />}>
        <Screen />
      </Suspense>
    ) : (
      <Leer titel={titel} />
    );
    return path === '' ? <Route key="" index element={element} /> : <Route key={path} path={path} element={element} />;
  });
}

function Bildschirme() {
  return (
    <Routes>
      {routen(AUTH_ROUTES, AuthPlatzhalter)}
      <Route path="go" element={<GoFrame />}>
        {routen(GO_ROUTES, GoLeer)}
      </Route>
      <Route path="operations" element={<OperationsFrame />}>
        {routen(OPERATIONS_ROUTES, Platzhalter)}
      </Route>
      {routen(SHARED_ROUTES, AuthPlatzhalter)}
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
                          <Benachrichtigungen />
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
