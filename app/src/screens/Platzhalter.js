import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
import { GoKopf } from '../frame/GoKopf';
import { Icon } from '../frame/Icon';
// A screen whose area is not built yet: reachable by its path, clearly marked empty.
export function Platzhalter({ titel, go }) {
    const inhalt = (_jsxs("div", { className: "platzhalter", "data-testid": "platzhalter", children: [_jsxs("span", { className: "platzhalter-marke", children: [_jsx(Icon, { name: "construct-outline", size: 14 }), " Noch leer"] }), _jsx("p", { style: { color: 'var(--sub)', margin: 0 }, children: "Dieser Bereich wird gerade gebaut." })] }));
    if (go) {
        return (_jsxs(_Fragment, { children: [_jsx(GoKopf, { titel: titel }), _jsx("div", { className: "go-seite", children: inhalt })] }));
    }
    return (_jsxs("div", { className: "ops-seite", children: [titel && _jsx("h1", { children: titel }), inhalt] }));
}
