import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { createContext, useContext, useId, useState } from 'react';
import { Icon } from './Icon';
export function Spinner({ gross }) {
    return (_jsx("div", { className: "spinner-flaeche", role: "status", "aria-label": "Laden", children: _jsx("div", { className: `spinner${gross ? ' spinner-gross' : ''}` }) }));
}
export function Knopf({ art = 'primaer', breit, className, ...rest }) {
    return (_jsx("button", { type: "button", ...rest, className: `knopf knopf-${art}${breit ? ' knopf-breit' : ''}${className ? ` ${className}` : ''}` }));
}
// The field's id, so the label names exactly its input (and not buttons beside it).
const FeldId = createContext(undefined);
export function Feld({ label, children }) {
    const id = useId();
    return (_jsxs("div", { className: "feld", children: [_jsx("label", { className: "feld-label", htmlFor: id, children: label }), _jsx(FeldId.Provider, { value: id, children: children })] }));
}
export function Eingabe(props) {
    const id = useContext(FeldId);
    return _jsx("input", { id: id, ...props, className: `eingabe${props.className ? ` ${props.className}` : ''}` });
}
export function Auswahl(props) {
    const id = useContext(FeldId);
    return _jsx("select", { id: id, ...props, className: "eingabe" });
}
export function PasswortEingabe(props) {
    const [sichtbar, setSichtbar] = useState(false);
    const id = useContext(FeldId);
    return (_jsxs("div", { className: "eingabe-mit-knopf", children: [_jsx("input", { id: id, ...props, type: sichtbar ? 'text' : 'password', className: "eingabe" }), _jsx("button", { type: "button", onClick: () => setSichtbar((v) => !v), "aria-label": sichtbar ? 'Passwort verbergen' : 'Passwort zeigen', children: _jsx(Icon, { name: sichtbar ? 'eye-off-outline' : 'eye-outline' }) })] }));
}
export function FehlerBox({ text }) {
    if (!text)
        return null;
    return (_jsx("div", { className: "fehler-box", role: "alert", children: text }));
}
