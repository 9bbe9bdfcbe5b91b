import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { useState } from 'react';
import { useAuth } from '../../accounts/AuthProvider';
import { useAbmelden } from '../../frame/abmelden';
import { Icon } from '../../frame/Icon';
import { Eingabe, FehlerBox, Feld, Knopf } from '../../frame/ui';
// Invite-code screen of a user without business (e.g. the code changed before the address
// was confirmed): join with a current code, or sign out.
export function BetriebBeitreten() {
    const { betriebBeitreten } = useAuth();
    const abmelden = useAbmelden();
    const [code, setCode] = useState('');
    const [fehler, setFehler] = useState(null);
    const [laeuft, setLaeuft] = useState(false);
    const beitreten = async (e) => {
        e.preventDefault();
        if (code.trim() === '' || laeuft)
            return;
        setLaeuft(true);
        setFehler(null);
        const f = await betriebBeitreten(code);
        setLaeuft(false);
        setFehler(f);
    };
    return (_jsx("div", { className: "auth-seite", children: _jsxs("form", { className: "auth-inhalt", onSubmit: beitreten, children: [_jsxs("div", { className: "auth-kopf", children: [_jsx("h1", { className: "auth-titel", children: "Betrieb beitreten" }), _jsx("p", { className: "auth-untertitel", children: "Dein Konto geh\u00F6rt noch zu keinem Betrieb. Gib den Einladungscode ein, den du von deinem Chef bekommen hast." })] }), _jsx(Feld, { label: "Einladungscode", children: _jsx(Eingabe, { value: code, onChange: (e) => setCode(e.target.value.toUpperCase()), placeholder: "z. B. A3K9MX", autoCapitalize: "characters", className: "code-eingabe", maxLength: 6, autoFocus: true }) }), _jsx(FehlerBox, { text: fehler }), _jsx(Knopf, { type: "submit", breit: true, disabled: code.trim() === '' || laeuft, children: "Beitreten" }), _jsxs(Knopf, { art: "text", onClick: () => void abmelden(), children: [_jsx(Icon, { name: "log-out-outline", size: 18 }), " Abmelden"] })] }) }));
}
