import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { Link } from 'react-router';
import { RouteDragSource, openNewWindow } from '../desktop';
import { Icon } from './Icon';
// A sidebar entry: a drag source for its path (drop it on any window to open it
// there) and, while hovered and inactive, a button that opens it in a new window.
export function SidebarEintrag({ to, icon, label, aktiv = false, eingeklappt }) {
    const neuesFenster = (e) => {
        e.preventDefault();
        e.stopPropagation();
        void openNewWindow(to);
    };
    return (_jsx(RouteDragSource, { path: to, children: _jsxs("div", { className: "eintrag-zeile", children: [_jsxs(Link, { to: to, className: `eintrag${aktiv ? ' aktiv' : ''}`, title: label.replace('\n', ' '), "aria-current": aktiv ? 'page' : undefined, children: [_jsx(Icon, { name: icon }), !eingeklappt && _jsx("span", { className: "eintrag-text", children: label })] }), !eingeklappt && !aktiv && (_jsx("button", { type: "button", className: "eintrag-fenster", title: "In neuem Fenster \u00F6ffnen", "aria-label": `${label.replace('\n', ' ')} in neuem Fenster öffnen`, onClick: neuesFenster, children: _jsx(Icon, { name: "open-outline", size: 16 }) }))] }) }));
}
