import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/AuthProvider';
import { PasswortRegeln } from '../../accounts/PasswortRegeln';
import { GEWERKE, geburtstagEingabe, geburtstagIso } from '../../accounts/registrierung';
import { pruefePasswort } from '../../core/accounts';
import { serverSeite, supabase } from '../../data/supabase';
import { Icon } from '../../frame/Icon';
import { Auswahl, Eingabe, FehlerBox, Feld, Knopf, PasswortEingabe } from '../../frame/ui';
// Served by the server, which takes an operator's own pages from its data directory.
const AGB_PFAD = '/rechtliches/agb.html';
const DATENSCHUTZ_PFAD = '/rechtliches/datenschutz.html';
const LEER = {
    name: '',
    geburtstag: '',
    orgName: '',
    trade: '',
    ceo: '',
    address: '',
    zip: '',
    city: '',
    phone: '',
    orgEmail: '',
    email: '',
    passwort: '',
    inviteCode: '',
};
export function Register() {
    const { registerAsAdmin, registerAsMember, resendConfirmation } = useAuth();
    const navigate = useNavigate();
    const [rolle, setRolle] = useState('admin');
    const [f, setF] = useState(LEER);
    const [akzeptiert, setAkzeptiert] = useState(false);
    const [betrieb, setBetrieb] = useState(null);
    const [fehler, setFehler] = useState(null);
    const [laeuft, setLaeuft] = useState(false);
    const [gesendet, setGesendet] = useState(false);
    const [erneut, setErneut] = useState(null);
    const set = (k) => (e) => setF((alt) => ({ ...alt, [k]: e.target.value }));
    const wechsleRolle = (r) => {
        if (r === rolle)
            return;
        setRolle(r);
        setF(LEER);
        setAkzeptiert(false);
        setBetrieb(null);
        setFehler(null);
    };
    const pruefeCode = async (e) => {
        e.preventDefault();
        setFehler(null);
        setLaeuft(true);
        const { data, error } = await supabase.rpc('validate_invite_code', { p_code: f.inviteCode.trim().toUpperCase() });
        setLaeuft(false);
        if (error)
            return setFehler('Fehler bei der Validierung. Versuche es erneut.');
        const antwort = (Array.isArray(data) ? data[0] : data);
        if (!antwort?.valid)
            return setFehler('Ungültiger Einladungscode.');
        setBetrieb(antwort.org_name ?? '');
    };
    const passwortOk = f.passwort !== '' && pruefePasswort(f.passwort).erfuellt;
    const felderOk = rolle === 'admin'
        ? [f.name, f.orgName, f.trade, f.email, f.ceo, f.address, f.zip, f.city, f.phone, f.orgEmail].every((v) => v.trim() !== '') &&
            /^\d{5}$/.test(f.zip.trim())
        : [f.name, f.email].every((v) => v.trim() !== '');
    const bereit = akzeptiert && passwortOk && felderOk && !laeuft;
    const absenden = async (e) => {
        e.preventDefault();
        if (!bereit)
            return;
        setFehler(null);
        setLaeuft(true);
        const gemeinsam = {
            name: f.name,
            email: f.email.trim(),
            password: f.passwort,
            birthday: geburtstagIso(f.geburtstag),
            termsAcceptedAt: new Date().toISOString(),
        };
        const fehlerText = rolle === 'admin'
            ? await registerAsAdmin({
                ...gemeinsam,
                orgName: f.orgName,
                trade: f.trade,
                address: f.address,
                zip: f.zip,
                city: f.city,
                phone: f.phone,
                orgEmail: f.orgEmail,
                ceo: f.ceo,
            })
            : await registerAsMember({ ...gemeinsam, inviteCode: f.inviteCode });
        setLaeuft(false);
        if (fehlerText)
            setFehler(fehlerText);
        else
            setGesendet(true);
    };
    if (gesendet) {
        return (_jsx("div", { className: "auth-seite", children: _jsxs("div", { className: "auth-inhalt", style: { textAlign: 'center' }, children: [_jsxs("div", { className: "auth-kopf", children: [_jsx("h1", { className: "auth-titel", children: "Best\u00E4tigungs-E-Mail gesendet" }), _jsxs("p", { className: "auth-untertitel", children: ["Wir haben eine E-Mail an ", _jsx("b", { style: { color: 'var(--text)' }, children: f.email.trim() }), " gesendet. Klicke auf den Link um dein Konto zu aktivieren."] })] }), erneut && _jsx("div", { className: erneut === 'E-Mail erneut gesendet!' ? 'erfolg-box' : 'fehler-box', children: erneut }), _jsx(Knopf, { art: "sekundaer", breit: true, onClick: async () => {
                            const fe = await resendConfirmation(f.email);
                            setErneut(fe ?? 'E-Mail erneut gesendet!');
                        }, children: "E-Mail erneut senden" }), _jsxs("p", { className: "hinweis-text", children: ["Falsche E-Mail?", ' ', _jsx("button", { className: "link-knopf", onClick: () => {
                                    setGesendet(false);
                                    setErneut(null);
                                }, children: "E-Mail \u00E4ndern" })] }), _jsx(Knopf, { breit: true, onClick: () => void navigate('/login'), children: "Zur\u00FCck zum Login" })] }) }));
    }
    const memberSchritt1 = rolle === 'member' && betrieb === null;
    return (_jsx("div", { className: "auth-seite", children: _jsxs("form", { className: "auth-inhalt", onSubmit: memberSchritt1 ? pruefeCode : absenden, noValidate: true, children: [_jsx("button", { type: "button", className: "zurueck", onClick: () => void navigate('/'), children: _jsx(Icon, { name: "chevron-back-outline", size: 18 }) }), _jsxs("div", { className: "auth-kopf", children: [_jsx("h1", { className: "auth-titel", children: "Konto erstellen" }), _jsx("p", { className: "auth-untertitel", children: "Wer bist du in deinem Betrieb?" })] }), _jsxs("div", { className: "rollen-wahl", role: "group", children: [_jsx("button", { type: "button", "aria-pressed": rolle === 'admin', onClick: () => wechsleRolle('admin'), children: "\uD83D\uDC77 Chef / Admin" }), _jsx("button", { type: "button", "aria-pressed": rolle === 'member', onClick: () => wechsleRolle('member'), children: "\uD83D\uDD28 Mitarbeiter" })] }), memberSchritt1 ? (_jsxs(_Fragment, { children: [_jsx(Feld, { label: "Einladungscode", children: _jsx(Eingabe, { value: f.inviteCode, onChange: (e) => setF((a) => ({ ...a, inviteCode: e.target.value.toUpperCase() })), placeholder: "z. B. A3K9MX", autoCapitalize: "characters", className: "code-eingabe", maxLength: 6 }) }), _jsx(FehlerBox, { text: fehler }), _jsx(Knopf, { type: "submit", breit: true, disabled: f.inviteCode.trim() === '' || laeuft, children: "Weiter" })] })) : (_jsxs(_Fragment, { children: [rolle === 'member' && (_jsxs("div", { className: "erfolg-box", children: ["Betrieb \u201E", betrieb, "\u201C gefunden. Vervollst\u00E4ndige jetzt deine Registrierung.", _jsx("div", { style: { fontWeight: 700, fontSize: 17, marginTop: 4 }, children: betrieb })] })), _jsx(Feld, { label: "Dein Name", children: _jsx(Eingabe, { value: f.name, onChange: set('name'), placeholder: "Max Mustermann", autoComplete: "name" }) }), _jsx(Feld, { label: "Geburtstag (optional)", children: _jsx(Eingabe, { value: f.geburtstag, inputMode: "numeric", placeholder: "TT.MM.JJJJ", onChange: (e) => setF((a) => ({ ...a, geburtstag: geburtstagEingabe(e.target.value, a.geburtstag) })) }) }), rolle === 'admin' && (_jsxs(_Fragment, { children: [_jsx(Feld, { label: "Betriebsname", children: _jsx(Eingabe, { value: f.orgName, onChange: set('orgName'), placeholder: "Mustermann GmbH", autoComplete: "organization" }) }), _jsx(Feld, { label: "Gewerk", children: _jsxs(Auswahl, { value: f.trade, onChange: set('trade'), children: [_jsx("option", { value: "", disabled: true, children: "Gewerk ausw\u00E4hlen..." }), GEWERKE.map((g) => (_jsx("option", { value: g, children: g }, g)))] }) }), _jsx(Feld, { label: "Gesch\u00E4ftsf\u00FChrer / Inhaber", children: _jsx(Eingabe, { value: f.ceo, onChange: set('ceo') }) }), _jsx(Feld, { label: "Stra\u00DFe + Hausnummer", children: _jsx(Eingabe, { value: f.address, onChange: set('address'), autoComplete: "street-address" }) }), _jsxs("div", { className: "zeile-2", children: [_jsx(Feld, { label: "PLZ", children: _jsx(Eingabe, { value: f.zip, inputMode: "numeric", onChange: (e) => setF((a) => ({ ...a, zip: e.target.value.replace(/\D/g, '').slice(0, 5) })), autoComplete: "postal-code" }) }), _jsx(Feld, { label: "Stadt", children: _jsx(Eingabe, { value: f.city, onChange: set('city'), autoComplete: "address-level2" }) })] }), _jsx(Feld, { label: "Telefon", children: _jsx(Eingabe, { value: f.phone, onChange: set('phone'), type: "tel", autoComplete: "tel" }) }), _jsx(Feld, { label: "Firmen-E-Mail", children: _jsx(Eingabe, { value: f.orgEmail, onChange: set('orgEmail'), type: "email" }) })] })), _jsx(Feld, { label: "E-Mail", children: _jsx(Eingabe, { value: f.email, onChange: set('email'), type: "email", autoComplete: "email" }) }), _jsx(Feld, { label: "Passwort", children: _jsx(PasswortEingabe, { value: f.passwort, onChange: set('passwort'), autoComplete: "new-password" }) }), _jsx(PasswortRegeln, { passwort: f.passwort }), _jsxs("label", { className: "haken", children: [_jsx("input", { type: "checkbox", checked: akzeptiert, onChange: (e) => setAkzeptiert(e.target.checked) }), _jsxs("span", { children: ["Ich akzeptiere die", ' ', _jsx("a", { href: serverSeite(AGB_PFAD), target: "_blank", rel: "noreferrer", onClick: (e) => e.stopPropagation(), children: "AGB" }), ' ', "und habe die", ' ', _jsx("a", { href: serverSeite(DATENSCHUTZ_PFAD), target: "_blank", rel: "noreferrer", onClick: (e) => e.stopPropagation(), children: "Datenschutzerkl\u00E4rung" }), ' ', "zur Kenntnis genommen."] })] }), _jsx(FehlerBox, { text: fehler }), _jsx(Knopf, { type: "submit", breit: true, disabled: !bereit, children: rolle === 'admin' ? 'Betrieb erstellen' : 'Beitreten' })] }))] }) }));
}
