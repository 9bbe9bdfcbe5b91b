import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
import './sicherheit.css';
import { useCallback, useEffect, useState } from 'react';
import { useAuth } from './AuthProvider';
import { zweiFaktorText } from '../core/accounts';
import { fmtDay } from '../core/format';
import { Icon } from '../frame/Icon';
import { Eingabe, FehlerBox, Feld, Knopf } from '../frame/ui';
import { CodeFeld } from './NeuesPasswortFormular';
import { qrBildAdresse, verifizierteWege } from './zweiterFaktor';
// The drawer's "Zwei-Faktor" row: the number of ways; opens the panel.
export function ZweiFaktorZeile() {
    const { getMfaFactors, hasMfaEnabled } = useAuth();
    const [wege, setWege] = useState(null);
    const [panel, setPanel] = useState(false);
    const laden = useCallback(async () => {
        const r = await getMfaFactors();
        setWege(r.fehler ? null : verifizierteWege(r.wege));
    }, [getMfaFactors]);
    useEffect(() => {
        void laden();
    }, [laden, hasMfaEnabled]);
    return (_jsxs(Feld, { label: "Zwei-Faktor", children: [_jsxs("button", { type: "button", className: "lese-wert zeilen-knopf", onClick: () => setPanel(true), "data-testid": "zwei-faktor", children: [_jsx("span", { children: wege === null ? '' : zweiFaktorText(wege.length) }), wege?.length === 1 && _jsx("span", { className: "chip chip-warnung", children: "NUR EINER" }), _jsx(Icon, { name: "chevron-forward-outline", size: 16 })] }), panel && (_jsx(ZweiFaktorPanel, { schliessen: () => {
                    setPanel(false);
                    void laden();
                } }))] }));
}
function ZweiFaktorPanel({ schliessen }) {
    const auth = useAuth();
    const [wege, setWege] = useState([]);
    const [schritt, setSchritt] = useState({ art: 'liste' });
    const [name, setName] = useState('');
    const [code, setCode] = useState('');
    const [fehler, setFehler] = useState(null);
    const [erfolg, setErfolg] = useState(null);
    const [laeuft, setLaeuft] = useState(false);
    const laden = useCallback(async () => {
        const r = await auth.getMfaFactors();
        setWege(verifizierteWege(r.wege));
        if (r.fehler)
            setFehler(r.fehler);
    }, [auth.getMfaFactors]); // eslint-disable-line react-hooks/exhaustive-deps
    useEffect(() => {
        void laden();
    }, [laden]);
    const lauf = async (fn) => {
        if (laeuft)
            return;
        setLaeuft(true);
        setFehler(null);
        await fn();
        setLaeuft(false);
    };
    const zurListe = () => {
        setSchritt({ art: 'liste' });
        setCode('');
        setFehler(null);
    };
    const einrichten = async (wegName) => {
        const r = await auth.enrollMfa(wegName);
        if ('error' in r)
            return setFehler(r.error);
        setCode('');
        setSchritt({ art: 'einrichten', entwurf: r, erster: wege.length === 0 });
    };
    const hinzufuegen = (e) => {
        e.preventDefault();
        setErfolg(null);
        // With a way already there, a code from it comes first.
        if (wege.length > 0) {
            setCode('');
            setSchritt({ art: 'bestaetigen', name });
        }
        else
            void lauf(() => einrichten(name));
    };
    const absenden = (e) => {
        e.preventDefault();
        if (code.length !== 6)
            return;
        void lauf(async () => {
            if (schritt.art === 'bestaetigen') {
                const f = await auth.verifyMfa(code);
                if (f)
                    return setFehler(f);
                await einrichten(schritt.name);
            }
            else if (schritt.art === 'einrichten') {
                const f = await auth.confirmMfaEnrollment(schritt.entwurf.factorId, code);
                if (f)
                    return setFehler(f);
                setErfolg(schritt.erster ? 'MFA aktiviert.' : 'Weiterer Weg eingetragen.');
                setName('');
                zurListe();
                await laden();
            }
            else if (schritt.art === 'entfernen') {
                const f = await auth.unenrollMfa(schritt.weg.id, code);
                if (f)
                    return setFehler(f);
                zurListe();
                await laden();
            }
        });
    };
    const schliessenUndAufraeumen = () => {
        // An enrolment left unconfirmed is of no use; drop it.
        if (schritt.art === 'einrichten')
            void auth.verwerfeMfaEntwuerfe();
        schliessen();
    };
    const qr = schritt.art === 'einrichten' ? qrBildAdresse(schritt.entwurf.qrCode) : null;
    return (_jsx("div", { className: "panel-ueberlagerung", onClick: schliessenUndAufraeumen, children: _jsxs("section", { className: "panel karte", role: "dialog", "aria-label": "Zwei-Faktor", onClick: (e) => e.stopPropagation(), "data-testid": "zwei-faktor-panel", children: [_jsxs("div", { className: "schublade-kopf", children: [_jsx(Icon, { name: "shield-outline" }), _jsx("p", { className: "abschnitt-titel", children: "ZWEI-FAKTOR" }), _jsx("button", { className: "rund-knopf", onClick: schliessenUndAufraeumen, "aria-label": "Schlie\u00DFen", children: _jsx(Icon, { name: "close-outline" }) })] }), schritt.art === 'liste' && (_jsxs(_Fragment, { children: [_jsx("p", { className: "hinweis-links", children: zweiFaktorText(wege.length) }), wege.length === 1 && (_jsxs("div", { className: "warn-box", children: [_jsx("span", { className: "chip chip-warnung", children: "NUR EINER" }), " Geht das Ger\u00E4t mit deinem einzigen Weg verloren, kommst du nicht mehr in dein Konto. Trage am besten einen zweiten Weg ein."] })), _jsx("ul", { className: "wege-liste", children: wege.map((w) => (_jsxs("li", { children: [_jsxs("div", { children: [_jsx("b", { children: w.name }), _jsxs("small", { children: ["eingetragen am ", fmtDay(w.erstelltAm)] })] }), _jsx(Knopf, { art: "text", "aria-label": `${w.name} entfernen`, onClick: () => {
                                            setErfolg(null);
                                            setCode('');
                                            setSchritt({ art: 'entfernen', weg: w });
                                        }, children: _jsx(Icon, { name: "trash-outline", size: 18 }) })] }, w.id))) }), erfolg && _jsx("div", { className: "erfolg-box", children: erfolg }), _jsxs("form", { className: "falt-inhalt", onSubmit: hinzufuegen, children: [_jsx(Feld, { label: "Name des neuen Wegs", children: _jsx(Eingabe, { value: name, onChange: (e) => setName(e.target.value), placeholder: "z. B. Handy", maxLength: 80 }) }), _jsx(Knopf, { type: "submit", art: "sekundaer", breit: true, disabled: laeuft, children: wege.length > 0 ? 'Weiteren Weg hinzufügen' : 'Zwei-Faktor einrichten' })] })] })), schritt.art !== 'liste' && (_jsxs("form", { className: "falt-inhalt", onSubmit: absenden, children: [schritt.art === 'bestaetigen' && (_jsx("p", { className: "hinweis-links", children: "Zuerst best\u00E4tigen: Gib einen Code aus einem deiner eingetragenen Wege ein." })), schritt.art === 'einrichten' && (_jsxs(_Fragment, { children: [qr ? (_jsx("img", { className: "qr-bild", src: qr, alt: "QR-Code f\u00FCr die Authenticator-App" })) : (_jsx("p", { className: "hinweis-links", children: "Der QR-Code l\u00E4sst sich hier nicht anzeigen. Trage den Schl\u00FCssel unten von Hand ein \u2014 das f\u00FChrt zum selben Ergebnis." })), _jsx(Feld, { label: "Schl\u00FCssel", children: _jsx("code", { className: "schluessel", "data-testid": "mfa-schluessel", children: schritt.entwurf.secret }) }), _jsx("div", { className: "warn-box", children: "Diesen Schl\u00FCssel siehst du nur jetzt. Danach l\u00E4sst er sich nicht mehr anzeigen." })] })), schritt.art === 'entfernen' && (_jsxs(_Fragment, { children: [_jsxs("p", { className: "hinweis-links", children: ["\u201E", schritt.weg.name, "\u201C entfernen: Best\u00E4tige mit einem Code aus einem deiner Wege."] }), wege.length === 1 && (_jsx("div", { className: "warn-box", children: "\u26A0\uFE0F Das ist dein letzter Weg. Danach ist die Zwei-Faktor-Anmeldung aus." }))] })), _jsx(CodeFeld, { code: code, setCode: setCode }), _jsx(FehlerBox, { text: fehler }), _jsx(Knopf, { type: "submit", breit: true, art: schritt.art === 'entfernen' ? 'gefahr' : 'primaer', disabled: laeuft || code.length !== 6, children: schritt.art === 'bestaetigen' ? 'Zuerst bestätigen' : schritt.art === 'einrichten' ? 'Bestätigen' : 'Weg entfernen' }), _jsx(Knopf, { art: "text", onClick: () => {
                                if (schritt.art === 'einrichten')
                                    void auth.verwerfeMfaEntwuerfe();
                                zurListe();
                            }, children: "Abbrechen" })] })), schritt.art === 'liste' && _jsx(FehlerBox, { text: fehler })] }) }));
}
