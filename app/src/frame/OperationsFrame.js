import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { createContext, useContext, useEffect, useMemo, useRef, useState } from 'react';
import { Outlet, useLocation } from 'react-router';
import { useAuth } from '../accounts/AuthProvider';
import { useWindowDropTarget } from '../desktop';
import { initialen } from '../accounts/registrierung';
import { hatRolleFuer } from '../accounts/rechte';
import { ActiveProjectBanner } from './ActiveProject';
import { frageAbmelden, useAbmelden } from './abmelden';
import { useAppMode } from './ForceOpsProvider';
import { DoppelChevron, Icon } from './Icon';
import { MAIN_TAB_HREF, MAIN_TAB_IONICON, OPERATIONS_MAIN_CATALOG, istAktiv } from './katalog';
import { useProfile } from './ProfileProvider';
import { SidebarEintrag } from './SidebarEintrag';
import { pfad, segmente } from './routen';
import { useGlobalSearch } from './stores';
import { KOMPAKT_UNTER } from './appMode';
export const SIDEBAR_EINGEKLAPPT = 54;
export const SIDEBAR_AUSGEKLAPPT = 220;
const SidebarContext = createContext(null);
export function useSidebarToggle() {
    const v = useContext(SidebarContext);
    if (!v)
        throw new Error('useSidebarToggle outside the Operations frame');
    return v;
}
export function useOperationsPhone() {
    const { setSidebarCollapsed } = useSidebarToggle();
    return {
        openDrawer: () => setSidebarCollapsed(false),
        setHeaderAdd: (_) => undefined,
        setHeaderRefresh: (_) => undefined,
    };
}
export function OperationsFrame() {
    const { isPhone, width } = useAppMode();
    const [sidebarCollapsed, setSidebarCollapsed] = useState(isPhone);
    const vorherigeBreite = useRef(width);
    const segs = segmente(useLocation().pathname);
    // In the desktop program a route dragged from another window opens here.
    useWindowDropTarget();
    // Narrowing below 900 collapses an expanded sidebar; widening never expands it.
    useEffect(() => {
        if (width !== vorherigeBreite.current && width < KOMPAKT_UNTER)
            setSidebarCollapsed(true);
        vorherigeBreite.current = width;
    }, [width]);
    const value = useMemo(() => ({ sidebarCollapsed, setSidebarCollapsed }), [sidebarCollapsed]);
    if (segs[1] === 'superadmin') {
        return (_jsx(SidebarContext.Provider, { value: value, children: _jsx(Outlet, {}) }));
    }
    return (_jsx(SidebarContext.Provider, { value: value, children: _jsxs("div", { className: "ops-rahmen", "data-testid": "operations-face", children: [_jsx(Sidebar, { segs: segs }), _jsxs("div", { className: "ops-spalte", children: [_jsx(ActiveProjectBanner, {}), _jsx("main", { className: "ops-inhalt", children: _jsx(Outlet, {}) })] })] }) }));
}
function Sidebar({ segs }) {
    const { profile, organization } = useAuth();
    const abmelden = useAbmelden();
    const { openDrawer } = useProfile();
    const { openSearch } = useGlobalSearch();
    const { sidebarCollapsed: zu, setSidebarCollapsed } = useSidebarToggle();
    const eintraege = OPERATIONS_MAIN_CATALOG.filter((e) => hatRolleFuer(e.gate === 'pinned' ? null : e.gate, profile, organization));
    return (_jsxs("nav", { className: "seitenleiste", style: { width: zu ? SIDEBAR_EINGEKLAPPT : SIDEBAR_AUSGEKLAPPT }, "aria-label": "Operations", "data-collapsed": zu, children: [!zu && _jsx("div", { className: "marke", children: "BRIXEL" }), _jsxs("button", { className: "nutzer-block", onClick: openDrawer, title: profile?.name, "data-testid": "profil-knopf", children: [_jsx("span", { className: "initialen", children: initialen(profile?.name) }), !zu && (_jsxs("span", { className: "nutzer-text", children: [_jsx("b", { children: profile?.name || 'Laden...' }), _jsx("span", { children: organization?.name ?? '' })] }))] }), zu ? (_jsx("button", { className: "eintrag", onClick: openSearch, title: "Suche...", children: _jsx(Icon, { name: "search-outline" }) })) : (_jsxs("button", { className: "such-feld", onClick: openSearch, children: [_jsx(Icon, { name: "search-outline", size: 16 }), " Suche..."] })), profile?.is_superadmin && (_jsx(SidebarEintrag, { to: pfad('/(operations)/superadmin'), icon: "flask-outline", label: "Cockpit", eingeklappt: zu })), eintraege.map((e) => (_jsx(SidebarEintrag, { to: pfad(MAIN_TAB_HREF[e.key]), icon: MAIN_TAB_IONICON[e.key], label: e.label, aktiv: istAktiv(e.key, segs), eingeklappt: zu }, e.key))), _jsxs("div", { className: "seitenleiste-fuss", children: [_jsxs("button", { className: "eintrag", onClick: () => setSidebarCollapsed(!zu), title: "Zuklappen", children: [_jsx(DoppelChevron, { zurueck: !zu }), !zu && _jsx("span", { className: "eintrag-text", children: "Zuklappen" })] }), _jsxs("button", { className: "eintrag eintrag-abmelden", onClick: () => frageAbmelden(abmelden), title: "Abmelden", children: [_jsx(Icon, { name: "log-out-outline" }), !zu && _jsx("span", { className: "eintrag-text", children: "Abmelden" })] })] })] }));
}
