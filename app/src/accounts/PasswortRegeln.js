import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { passwortRegelStand, pruefePasswort } from '../core/accounts';
import { Icon } from '../frame/Icon';
// The rule display of every password form: four bars, the count, the four rules.
export function PasswortRegeln({ passwort, kompakt }) {
    const p = pruefePasswort(passwort);
    return (_jsxs("div", { className: "regeln", "data-testid": "passwort-regeln", children: [_jsx("div", { className: "regel-balken", "aria-hidden": "true", children: p.anforderungen.map((a) => (_jsx("span", { className: a.erfuellt ? 'an' : '' }, a.id))) }), _jsx("div", { className: "regel-stand", children: passwortRegelStand(passwort) }), _jsx("ul", { className: "regel-liste", children: p.anforderungen.map((a) => (_jsxs("li", { className: a.erfuellt ? 'erfuellt' : '', children: [_jsx(Icon, { name: a.erfuellt ? 'checkmark-circle' : 'ellipse-outline', size: 15 }), a.text] }, a.id))) }), !p.erfuellt && !kompakt && (_jsx("div", { className: "regel-tipp", children: "Tipp: Drei zuf\u00E4llige W\u00F6rter wie \u201ETanne-Ziegel-Regen7\u201C sind sicherer und leichter zu merken als ein kurzes Wort mit Ziffern und Sonderzeichen wie \u201EHaus1!\u201C." }))] }));
}
