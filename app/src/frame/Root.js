import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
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
const GO_LEER = [
    ['stunden', 'Stunden'],
    ['material', 'Material'],
    ['unternehmen', 'Projekte'],
    ['unternehmen/:id', 'Projekte'],
    ['meinbereich', 'Mein Bereich'],
    ['meinbereich/:id', 'Mein Bereich'],
    ['superadmin', 'Cockpit'],
];
const OPS_LEER = [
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
    return _jsx(Navigate, { to: "/operations/baustellen?tab=zeitleiste", replace: true });
}
function GeteiltesProjekt() {
    const { token } = useParams();
    return _jsx(AuthPlatzhalter, { titel: token ? 'Projekt' : '' });
}
function Bildschirme() {
    return (_jsxs(Routes, { children: [_jsx(Route, { index: true, element: _jsx(Welcome, {}) }), _jsx(Route, { path: "login", element: _jsx(Login, {}) }), _jsx(Route, { path: "register", element: _jsx(Register, {}) }), _jsx(Route, { path: "invite-code", element: _jsx(InviteCode, {}) }), _jsx(Route, { path: "forgot-password", element: _jsx(ForgotPassword, {}) }), _jsx(Route, { path: "reset-password", element: _jsx(ResetPassword, {}) }), _jsx(Route, { path: "passwort-erneuern", element: _jsx(PasswortErneuern, {}) }), _jsxs(Route, { path: "go", element: _jsx(GoFrame, {}), children: [_jsx(Route, { index: true, element: _jsx(GoStart, {}) }), GO_LEER.map(([path, titel]) => (_jsx(Route, { path: path, element: _jsx(Platzhalter, { titel: titel, go: true }) }, path)))] }), _jsxs(Route, { path: "operations", element: _jsx(OperationsFrame, {}), children: [_jsx(Route, { path: "planung", element: _jsx(Planung, {}) }), _jsx(Route, { path: "einstellungen", element: _jsx(Einstellungen, {}) }), OPS_LEER.map(([path, titel]) => (_jsx(Route, { index: path === '', path: path || undefined, element: _jsx(Platzhalter, { titel: titel }) }, path || 'index')))] }), _jsx(Route, { path: "shared/:token", element: _jsx(GeteiltesProjekt, {}) }), _jsx(Route, { path: "modal", element: _jsx(AuthPlatzhalter, { titel: "" }) }), _jsx(Route, { path: "*", element: _jsx(Navigate, { to: "/", replace: true }) })] }));
}
// The application-wide stores, outermost first, then the route gate.
export function Root() {
    return (_jsx(BrowserRouter, { children: _jsxs(ThemeProvider, { children: [_jsx(AuthProvider, { children: _jsx(ForceOpsProvider, { children: _jsx(ProfileProvider, { children: _jsx(ProjectProvider, { children: _jsx(PrivateProjectProvider, { children: _jsx(StundenProvider, { children: _jsx(GlobalSearchProvider, { children: _jsx(NetworkProvider, { children: _jsxs(RouteGate, { children: [_jsx(PasswortBanner, {}), _jsx("div", { className: "bildschirm-stapel", children: _jsx(ActiveProjectProvider, { children: _jsx(Bildschirme, {}) }) }), _jsx(ProfileDrawer, {}), _jsx(SearchOverlay, {}), _jsx(DesktopUpdatePrompt, {})] }) }) }) }) }) }) }) }) }), _jsx(DialogHost, {})] }) }));
}
