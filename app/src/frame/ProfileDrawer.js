import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
import { useEffect, useState } from 'react';
import { useAuth } from '../accounts/AuthProvider';
import { PasswortAbschnitt } from '../accounts/PasswortAbschnitt';
import { ZweiFaktorZeile } from '../accounts/ZweiFaktor';
import { darfOperations } from '../accounts/rechte';
import { geburtstagAnzeige, geburtstagEingabe, geburtstagIso, initialen } from '../accounts/registrierung';
import { Alert } from './meldung';
import { frageAbmelden, useAbmelden } from './abmelden';
import { useAppMode, useFensterBreite, useForceOps } from './ForceOpsProvider';
import { Icon } from './Icon';
import { useProfile } from './ProfileProvider';
import { useTheme } from './ThemeProvider';
import { Eingabe, Feld, Knopf } from './ui';
import { EinladungscodeFeld } from './EinladungscodeFeld';
import { ModuleVerwalten } from './ModuleVerwalten';
import { TeamVerwalten } from './TeamVerwalten';
const DARSTELLUNG = [
    ['light', 'Hell'],
    ['system', 'System'],
    ['dark', 'Dunkel'],
];
export function ProfileDrawer() {
    const { drawerOpen } = useProfile();
    if (!drawerOpen)
        return null;
    return _jsx(DrawerInhalt, {});
}
function DrawerInhalt() {
    const { profile, organization, session, updateBirthday } = useAuth();
    const abmelden = useAbmelden();
    const { closeDrawer, updateProfile } = useProfile();
    const { mode, setMode, zoomLevel } = useTheme();
    const appMode = useAppMode();
    const { setForceOpsPhone, setForceGoTablet } = useForceOps();
    const breite = useFensterBreite();
    const [name, setName] = useState(profile?.name ?? '');
    const [jobTitle, setJobTitle] = useState(profile?.job_title ?? '');
    const [geburtstag, setGeburtstag] = useState(geburtstagAnzeige(profile?.birthday));
    useEffect(() => {
        const onKey = (e) => {
            if (e.key === 'Escape')
                void speichernUndSchliessen();
        };
        window.addEventListener('keydown', onKey);
        return () => window.removeEventListener('keydown', onKey);
    });
    const speichern = async () => {
        try {
            if (name.trim() !== (profile?.name ?? '') || jobTitle.trim() !== (profile?.job_title ?? '')) {
                await updateProfile(name, jobTitle);
            }
            const iso = geburtstag.trim() === '' ? null : geburtstagIso(geburtstag);
            if ((geburtstag.trim() === '' || iso) && iso !== (profile?.birthday ?? null)) {
                const fehler = await updateBirthday(iso);
                if (fehler)
                    Alert.alert('Fehler', fehler);
            }
        }
        catch (e) {
            Alert.alert('Fehler', e instanceof Error ? e.message : String(e));
        }
    };
    const speichernUndSchliessen = async () => {
        closeDrawer();
        await speichern();
    };
    const waehleVersion = (ops) => {
        if (appMode.isTablet)
            setForceGoTablet(!ops);
        else
            setForceOpsPhone(ops);
        void speichernUndSchliessen();
    };
    // Window points; the page zoom scales CSS pixels, so convert back.
    const breiteSchublade = Math.min(breite * 0.62, breite - 40) / zoomLevel;
    return (_jsxs(_Fragment, { children: [_jsx("div", { className: "ueberlagerung", onClick: () => void speichernUndSchliessen() }), _jsxs("aside", { className: "schublade", style: { width: breiteSchublade }, "aria-label": "Profil", "data-testid": "profil-schublade", children: [_jsxs("div", { className: "schublade-kopf", children: [_jsx("span", { className: "initialen", children: initialen(profile?.name) }), _jsx("p", { className: "abschnitt-titel", children: "PROFIL" }), _jsx("button", { className: "rund-knopf", onClick: () => void speichernUndSchliessen(), "aria-label": "Schlie\u00DFen", children: _jsx(Icon, { name: "close-outline" }) })] }), _jsx(Feld, { label: "Name", children: _jsx(Eingabe, { value: name, onChange: (e) => setName(e.target.value), placeholder: "Vor- und Nachname" }) }), _jsx(Feld, { label: "Berufsbezeichnung", children: _jsx(Eingabe, { value: jobTitle, onChange: (e) => setJobTitle(e.target.value), placeholder: "z. B. Maurer, Zimmerer" }) }), _jsx(Feld, { label: "Firma", children: _jsx("div", { className: "lese-wert", children: organization?.name || 'Noch kein Betrieb' }) }), _jsx(Feld, { label: "Geburtstag (optional)", children: _jsx(Eingabe, { value: geburtstag, inputMode: "numeric", placeholder: "TT.MM.JJJJ", onChange: (e) => setGeburtstag((alt) => geburtstagEingabe(e.target.value, alt)) }) }), _jsx(Feld, { label: "E-Mail", children: _jsx("div", { className: "lese-wert", children: session?.user.email || 'Keine E-Mail' }) }), _jsx(PasswortAbschnitt, {}), _jsx(ZweiFaktorZeile, {}), darfOperations(profile, organization) && (_jsx(Feld, { label: "Version", children: _jsxs("div", { className: "segmente", role: "group", children: [_jsxs("button", { className: "version", "aria-pressed": !appMode.isOperationsUI, onClick: () => waehleVersion(false), children: [_jsxs("span", { children: [_jsx(Icon, { name: "phone-portrait-outline", size: 16 }), " Go"] }), _jsx("small", { children: "Einfach" })] }), _jsxs("button", { className: "version", "aria-pressed": appMode.isOperationsUI, onClick: () => waehleVersion(true), children: [_jsxs("span", { children: [_jsx(Icon, { name: "tablet-landscape-outline", size: 16 }), " Ops"] }), _jsx("small", { children: "Vollst\u00E4ndig" })] })] }) })), _jsx(EinladungscodeFeld, {}), _jsx(ModuleVerwalten, {}), _jsx(TeamVerwalten, {}), _jsx(Feld, { label: "Darstellung", children: _jsx("div", { className: "segmente", role: "group", children: DARSTELLUNG.map(([m, label]) => (_jsx("button", { "aria-pressed": mode === m, onClick: () => setMode(m), children: label }, m))) }) }), _jsx(Knopf, { onClick: () => void speichernUndSchliessen(), breit: true, children: "Speichern" }), _jsxs(Knopf, { art: "gefahr", breit: true, onClick: () => frageAbmelden(abmelden), children: [_jsx(Icon, { name: "log-out-outline", size: 18 }), " Abmelden"] })] })] }));
}
