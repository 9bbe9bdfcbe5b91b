import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { useState } from 'react';
import { Link, useNavigate } from 'react-router';
import { useAuth } from '../../accounts/AuthProvider';
import { useAbmelden } from '../../frame/abmelden';
import { Icon } from '../../frame/Icon';
import { Eingabe, FehlerBox, Feld, Knopf, PasswortEingabe } from '../../frame/ui';
export function Login() {
    const { signIn, mfaPending, verifyMfa } = useAuth();
    const navigate = useNavigate();
    const abmelden = useAbmelden();
    const [email, setEmail] = useState('');
    const [passwort, setPasswort] = useState('');
    const [code, setCode] = useState('');
    const [fehler, setFehler] = useState(null);
    const [laeuft, setLaeuft] = useState(false);
    const anmelden = async (e) => {
        e.preventDefault();
        if (!email.trim() || !passwort || laeuft)
            return;
        setLaeuft(true);
        setFehler(null);
        const f = await signIn(email.trim(), passwort);
        setLaeuft(false);
        setFehler(f);
    };
    const verifizieren = async (e) => {
        e.preventDefault();
        if (code.length !== 6 || laeuft)
            return;
        setLaeuft(true);
        setFehler(null);
        const f = await verifyMfa(code);
        setLaeuft(false);
        setFehler(f);
    };
    if (mfaPending) {
        return (_jsx("div", { className: "auth-seite", children: _jsxs("form", { className: "auth-inhalt", onSubmit: verifizieren, children: [_jsxs("div", { className: "auth-kopf", children: [_jsx("h1", { className: "auth-titel", children: "Zwei-Faktor-Authentifizierung" }), _jsx("p", { className: "auth-untertitel", children: "Gib den 6-stelligen Code aus einer deiner Authenticator-Apps ein. Es ist gleich, welche \u2014 jeder g\u00FCltige Code wird angenommen." })] }), _jsx(Eingabe, { className: "code-eingabe", value: code, onChange: (e) => setCode(e.target.value.replace(/\D/g, '').slice(0, 6)), placeholder: "000000", inputMode: "numeric", autoComplete: "one-time-code", autoFocus: true }), _jsx(FehlerBox, { text: fehler }), _jsx(Knopf, { type: "submit", breit: true, disabled: code.length !== 6 || laeuft, children: "Verifizieren" }), _jsx("p", { className: "hinweis-text", children: "Ger\u00E4t verloren oder mit einem anderen Konto anmelden?" }), _jsxs(Knopf, { art: "text", onClick: () => void abmelden(), children: [_jsx(Icon, { name: "log-out-outline", size: 18 }), " Abmelden"] })] }) }));
    }
    return (_jsx("div", { className: "auth-seite", children: _jsxs("form", { className: "auth-inhalt", onSubmit: anmelden, children: [_jsx("button", { type: "button", className: "zurueck", onClick: () => void navigate('/'), children: _jsx(Icon, { name: "chevron-back-outline", size: 18 }) }), _jsxs("div", { className: "auth-kopf", children: [_jsx("h1", { className: "auth-titel", children: "Willkommen zur\u00FCck" }), _jsx("p", { className: "auth-untertitel", children: "Mit deinem Brixel-Konto anmelden" })] }), _jsx(Feld, { label: "E-Mail Adresse", children: _jsx(Eingabe, { type: "email", value: email, onChange: (e) => setEmail(e.target.value), placeholder: "max@beispiel.de", autoComplete: "email" }) }), _jsx(Feld, { label: "Passwort", children: _jsx(PasswortEingabe, { value: passwort, onChange: (e) => setPasswort(e.target.value), autoComplete: "current-password" }) }), _jsx(Link, { to: "/forgot-password", style: { alignSelf: 'flex-end', fontSize: 14, color: 'var(--sub)' }, children: "Passwort vergessen?" }), _jsx(FehlerBox, { text: fehler }), _jsx(Knopf, { type: "submit", breit: true, disabled: laeuft, children: "Anmelden" }), _jsxs("p", { className: "hinweis-text", children: ["Noch kein Konto?", ' ', _jsx(Link, { to: "/register", className: "link-knopf", children: "Registrieren" })] })] }) }));
}
