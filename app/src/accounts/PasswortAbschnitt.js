import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import './sicherheit.css';
import { useEffect, useState } from 'react';
import { useAuth } from './AuthProvider';
import { Icon } from '../frame/Icon';
import { FehlerBox, Feld, Knopf, PasswortEingabe } from '../frame/ui';
import { CodeFeld } from './NeuesPasswortFormular';
import { nimmPasswortFormWunsch } from './passwoerter';
import { PasswortRegeln } from './PasswortRegeln';
// "Passwort ändern" in the profile drawer. With a verified factor the server wants an aal2
// session for a new password, so the form asks for a code whenever the session is still aal1.
export function PasswortAbschnitt() {
    const { changePassword, passwortBrauchtCode } = useAuth();
    const [offen, setOffen] = useState(nimmPasswortFormWunsch);
    const [aktuell, setAktuell] = useState('');
    const [neu, setNeu] = useState('');
    const [wiederholung, setWiederholung] = useState('');
    const [code, setCode] = useState('');
    const [mitCode, setMitCode] = useState(false);
    const [fehler, setFehler] = useState(null);
    const [erfolg, setErfolg] = useState(null);
    const [laeuft, setLaeuft] = useState(false);
    useEffect(() => {
        if (!offen)
            return;
        let aktiv = true;
        void passwortBrauchtCode().then((ja) => aktiv && setMitCode(ja));
        return () => {
            aktiv = false;
        };
    }, [offen, passwortBrauchtCode]);
    const aendern = async (e) => {
        e.preventDefault();
        if (laeuft)
            return;
        setErfolg(null);
        if (!aktuell)
            return setFehler('Bitte aktuelles Passwort eingeben.');
        if (neu !== wiederholung)
            return setFehler('Die Passwörter stimmen nicht überein.');
        setLaeuft(true);
        setFehler(null);
        const f = await changePassword(aktuell, neu, mitCode ? code : undefined);
        setLaeuft(false);
        if (f)
            return setFehler(f);
        setAktuell('');
        setNeu('');
        setWiederholung('');
        setCode('');
        setMitCode(false);
        setErfolg('Passwort erfolgreich geändert!');
    };
    return (_jsxs("div", { className: "feld", children: [_jsxs("button", { type: "button", className: "falt-kopf", "aria-expanded": offen, onClick: () => setOffen((o) => !o), children: [_jsx("span", { children: "Passwort \u00E4ndern" }), _jsx(Icon, { name: "chevron-forward-outline", size: 16, className: offen ? 'gedreht' : '' })] }), erfolg && _jsx("div", { className: "erfolg-box", children: erfolg }), offen && (_jsxs("form", { className: "falt-inhalt", onSubmit: aendern, "data-testid": "passwort-aendern", children: [_jsx(Feld, { label: "Aktuelles Passwort", children: _jsx(PasswortEingabe, { value: aktuell, onChange: (e) => setAktuell(e.target.value), autoComplete: "current-password" }) }), _jsx(Feld, { label: "Neues Passwort", children: _jsx(PasswortEingabe, { value: neu, onChange: (e) => setNeu(e.target.value), autoComplete: "new-password" }) }), _jsx(PasswortRegeln, { passwort: neu, kompakt: true }), _jsx(Feld, { label: "Neues Passwort best\u00E4tigen", children: _jsx(PasswortEingabe, { value: wiederholung, onChange: (e) => setWiederholung(e.target.value), autoComplete: "new-password" }) }), mitCode && _jsx(CodeFeld, { code: code, setCode: setCode }), _jsx(FehlerBox, { text: fehler }), _jsx(Knopf, { type: "submit", art: "sekundaer", breit: true, disabled: laeuft, children: "Passwort \u00E4ndern" })] }))] }));
}
