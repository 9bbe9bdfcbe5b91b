import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/AuthProvider';
import { nurZiffern } from '../../core/accounts';
import { Icon } from '../../frame/Icon';
import { Eingabe, FehlerBox, Feld, Knopf } from '../../frame/ui';
const CODE_MIN = 6;
const CODE_MAX = 8;
export function ForgotPassword() {
    const { resetPassword, verifyRecoveryCode } = useAuth();
    const navigate = useNavigate();
    const [schritt, setSchritt] = useState(1);
    const [email, setEmail] = useState('');
    const [code, setCode] = useState('');
    const [fehler, setFehler] = useState(null);
    const [hinweis, setHinweis] = useState(null);
    const [laeuft, setLaeuft] = useState(false);
    const lauf = async (fn) => {
        if (laeuft)
            return;
        setLaeuft(true);
        setFehler(null);
        setHinweis(null);
        await fn();
        setLaeuft(false);
    };
    const senden = (e) => {
        e.preventDefault();
        if (!email.trim())
            return;
        void lauf(async () => {
            const f = await resetPassword(email.trim());
            if (f)
                setFehler(f);
            else
                setSchritt(2);
        });
    };
    const erneutSenden = () => void lauf(async () => {
        const f = await resetPassword(email.trim());
        if (f)
            setFehler(f);
        else
            setHinweis('Neuer Code gesendet. Prüfe dein Postfach (auch Spam).');
    });
    const weiter = (e) => {
        e.preventDefault();
        if (code.length < CODE_MIN) {
            setFehler('Bitte gib den vollständigen Code aus der E-Mail ein.');
            return;
        }
        // A verified code sets passwordRecovery; the gate then opens reset-password.
        void lauf(async () => setFehler(await verifyRecoveryCode(email.trim(), code)));
    };
    const zurueck = () => {
        setFehler(null);
        setHinweis(null);
        if (schritt === 2) {
            setSchritt(1);
            setCode('');
        }
        else
            void navigate('/login');
    };
    return (_jsx("div", { className: "auth-seite", children: _jsxs("form", { className: "auth-inhalt", onSubmit: schritt === 1 ? senden : weiter, children: [_jsxs("button", { type: "button", className: "zurueck", onClick: zurueck, children: [_jsx(Icon, { name: "chevron-back-outline", size: 18 }), " Zur\u00FCck"] }), _jsxs("div", { className: "auth-kopf", children: [_jsx("h1", { className: "auth-titel", children: "Passwort zur\u00FCcksetzen" }), _jsx("p", { className: "auth-untertitel", children: schritt === 1
                                ? 'Gib deine E-Mail-Adresse ein — wir senden dir einen Bestätigungscode zum Zurücksetzen deines Passworts.'
                                : `Wir haben dir einen Bestätigungscode an ${email.trim()} gesendet.` })] }), schritt === 1 ? (_jsx(Feld, { label: "E-Mail", children: _jsx(Eingabe, { type: "email", value: email, onChange: (e) => setEmail(e.target.value), placeholder: "max@beispiel.de", autoComplete: "email", autoFocus: true }) })) : (_jsx(Feld, { label: "Best\u00E4tigungscode", children: _jsx(Eingabe, { className: "code-eingabe", value: code, onChange: (e) => setCode(nurZiffern(e.target.value, CODE_MAX)), placeholder: "12345678", inputMode: "numeric", autoComplete: "one-time-code", autoFocus: true }) })), _jsx(FehlerBox, { text: fehler }), hinweis && _jsx("div", { className: "erfolg-box", children: hinweis }), schritt === 1 ? (_jsx(Knopf, { type: "submit", breit: true, disabled: laeuft || !email.trim(), children: "Code senden" })) : (_jsxs(_Fragment, { children: [_jsx(Knopf, { type: "submit", breit: true, disabled: laeuft || code.length < CODE_MIN, children: "Weiter" }), _jsx(Knopf, { art: "text", onClick: erneutSenden, disabled: laeuft, children: "Erneut senden" })] }))] }) }));
}
