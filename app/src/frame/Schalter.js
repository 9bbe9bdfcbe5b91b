import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
// An on/off switch with its label (and an optional description below it).
export function Schalter({ label, beschreibung, an, aktiv = true, onChange, }) {
    return (_jsxs("label", { className: "schalter-zeile", style: { display: 'flex', gap: 12, alignItems: 'flex-start', padding: '8px 0', opacity: aktiv ? 1 : 0.6 }, children: [_jsx("input", { type: "checkbox", role: "switch", checked: an, disabled: !aktiv, "aria-checked": an, onChange: (e) => onChange(e.target.checked), style: { marginTop: 3, width: 18, height: 18, accentColor: 'var(--active)' } }), _jsxs("span", { children: [_jsx("span", { style: { display: 'block', fontWeight: 600 }, children: label }), beschreibung && _jsx("small", { style: { color: 'var(--sub)' }, children: beschreibung })] })] }));
}
