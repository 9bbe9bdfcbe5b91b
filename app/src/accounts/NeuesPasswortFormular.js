import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { useEffect, useState } from 'react';
import { nurZiffern, pruefePasswort } from '../core/accounts';
import { Eingabe, FehlerBox, Feld, Knopf, PasswortEingabe } from '../frame/ui';
import { PasswortRegeln } from './PasswortRegeln';
// New password twice with the rule display; with a verified factor on an aal1 session
// also the code, which the server demands before a password is set.
export function NeuesPasswortFormular({ texte, brauchtCode, setzen, }) {
    const [neu, setNeu] = useState('');
    const [wiederholung, setWiederholung] = useState('');
    const [code, setCode] = useState('');
    const [mitCode, setMitCode] = useState(false);
    const [fehler, setFehler] = useState(null);
    const [laeuft, setLaeuft] = useState(false);
    useEffect(() => {
        let aktiv = true;
        void brauchtCode().then((ja) => aktiv && setMitCode(ja));
        return () => {
            aktiv = false;
        };
    }, [brauchtCode]);
    const absenden = async (e) => {
        e.preventDefault();
        if (laeuft)
            return;
        const pruefung = pruefePasswort(neu);
        if (!pruefung.erfuellt)
            return setFehler(pruefung.fehlertext);
        if (neu !== wiederholung)
            return setFehler('Die Passwörter stimmen nicht überein.');
        setLaeuft(true);
        setFehler(null);
        const f = await setzen(neu, mitCode ? code : undefined);
        setLaeuft(false);
        setFehler(f);
    };
    return (_jsxs("form", { className: "auth-inhalt", onSubmit: absenden, style: { maxWidth: 'none' }, children: [_jsx(Feld, { label: texte.neu, children: _jsx(PasswortEingabe, { value: neu, onChange: (e) => setNeu(e.target.value), autoComplete: "new-password" }) }), _jsx(PasswortRegeln, { passwort: neu }), _jsx(Feld, { label: texte.wiederholen, children: _jsx(PasswortEingabe, { value: wiederholung, onChange: (e) => setWiederholung(e.target.value), placeholder: texte.wiederholenPlatzhalter, autoComplete: "new-password" }) }), mitCode && _jsx(CodeFeld, { code: code, setCode: setCode }), _jsx(FehlerBox, { text: fehler }), _jsx(Knopf, { type: "submit", breit: true, disabled: laeuft, children: texte.knopf })] }));
}
// The 6-digit code of an authenticator app.
export function CodeFeld({ code, setCode, label }) {
    return (_jsx(Feld, { label: label ?? 'Code aus der Authenticator-App', children: _jsx(Eingabe, { className: "code-eingabe", value: code, onChange: (e) => setCode(nurZiffern(e.target.value, 6)), placeholder: "000000", inputMode: "numeric", autoComplete: "one-time-code" }) }));
}
