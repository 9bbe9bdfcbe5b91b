import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { useAuth } from '../../accounts/AuthProvider';
import { NeuesPasswortFormular } from '../../accounts/NeuesPasswortFormular';
import { useAbmelden } from '../../frame/abmelden';
import { Icon } from '../../frame/Icon';
import { Knopf } from '../../frame/ui';
const TEXTE = {
    neu: 'Neues Passwort',
    wiederholen: 'Passwort wiederholen',
    wiederholenPlatzhalter: 'Noch einmal eingeben',
    knopf: 'Passwort speichern',
};
// Forced once the grace period of a weak password has run out; the gate moves on when it is set.
export function PasswortErneuern() {
    const { erneuerePasswort, passwortBrauchtCode } = useAuth();
    const abmelden = useAbmelden();
    return (_jsx("div", { className: "auth-seite", children: _jsxs("div", { className: "auth-inhalt", children: [_jsxs("div", { className: "auth-kopf", children: [_jsx("h1", { className: "auth-titel", children: "Neues Passwort festlegen" }), _jsx("p", { className: "auth-untertitel", children: "Dein bisheriges Passwort erf\u00FCllt die Sicherheitsregeln nicht mehr. Die Frist zum \u00C4ndern ist abgelaufen \u2014 bitte lege jetzt ein neues fest." })] }), _jsx(NeuesPasswortFormular, { texte: TEXTE, brauchtCode: passwortBrauchtCode, setzen: erneuerePasswort }), _jsxs(Knopf, { art: "text", onClick: () => void abmelden(), children: [_jsx(Icon, { name: "log-out-outline", size: 18 }), " Abmelden"] })] }) }));
}
