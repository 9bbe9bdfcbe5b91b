import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { NavLink, Outlet, useLocation } from 'react-router';
import { GO_TABS } from './katalog';
import { Icon } from './Icon';
import { pfad, segmente } from './routen';
// The Go face: the screen above, five tabs below.
export function GoFrame() {
    const zweites = segmente(useLocation().pathname)[1] ?? 'index';
    return (_jsxs("div", { className: "go-rahmen", "data-testid": "go-face", children: [_jsx("div", { className: "go-inhalt", children: _jsx(Outlet, {}) }), _jsx("nav", { className: "tab-leiste", "aria-label": "Go", children: GO_TABS.map((t) => (_jsxs(NavLink, { to: pfad(t.route), className: zweites === t.key ? 'aktiv' : '', end: t.key === 'index', children: [_jsx(Icon, { name: t.icon, size: 24 }), t.label] }, t.key))) })] }));
}
