import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { PasswortAbschnitt } from '../../accounts/security/PasswortAbschnitt';
import { ZweiFaktorZeile } from '../../accounts/security/ZweiFaktor';
import { darfOperations } from '../../accounts/rights/rechte';
import { geburtstagAnzeige, geburtstagEingabe, geburtstagIso, initialen } from '../../accounts/session/registrierung';
import { Alert } from '../dialog/meldung';
import { frageAbmelden, useAbmelden } from '../../accounts/session/abmelden';
import { useAppMode, useFensterBreite, useForceOps } from '../faces/ForceOpsProvider';
import { Eingabe, Feld, Icon, Knopf } from '../../ui';
import { useProfile } from './ProfileProvider';
import { useTheme } from '../theme/ThemeProvider';
import type { ThemeMode } from '../theme/theme';
import { EinladungscodeFeld } from '../../accounts/members/EinladungscodeFeld';
import { ModuleVerwalten } from '../../accounts/rights/ModuleVerwalten';
import { TeamVerwalten } from '../../accounts/members/TeamVerwalten';
import { BundeslandWahl } from '../../accounts/settings/BundeslandWahl';
import { PushSchalter } from '../notifications/PushSchalter';
import { HilfeSupport } from '../support/HilfeSupport';

const DARSTELLUNG: Array<[ThemeMode, string]> = [
  ['light', 'Hell'],
  ['system', 'System'],
  ['dark', 'Dunkel'],
];

export function ProfileDrawer() {
  const { drawerOpen } = useProfile();
  if (!drawerOpen) return null;
  return <DrawerInhalt />;
}

function DrawerInhalt() {
  const { profile, organization, session, updateBirthday, updateBundesland } = useAuth();
  const abmelden = useAbmelden();
  const { closeDrawer, updateProfile } = useProfile();
  const { mode, setMode, zoomLevel } = useTheme();
  const appMode = useAppMode();
  const navigate = useNavigate();
  const { setForceOpsPhone, setForceGoTablet } = useForceOps();
  const breite = useFensterBreite();
  const [hilfeOffen, setHilfeOffen] = useState(false);

  const [name, setName] = useState(profile?.name ?? '');
  const [jobTitle, setJobTitle] = useState(profile?.job_title ?? '');
  const [geburtstag, setGeburtstag] = useState(geburtstagAnzeige(profile?.birthday));
  const [bundesland, setBundesland] = useState(organization?.bundesland ?? '');
  const bundeslandWaehlbar = appMode.isOperationsUI && profile?.role === 'admin' && !!organization;

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') void speichernUndSchliessen();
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
        if (fehler) Alert.alert('Fehler', fehler);
      }
      if (bundeslandWaehlbar && bundesland && bundesland !== (organization?.bundesland ?? '')) {
        const fehler = await updateBundesland(bundesland);
        if (fehler) Alert.alert('Fehler', fehler);
      }
    } catch (e) {
      Alert.alert('Fehler', e instanceof Error ? e.message : String(e));
    }
  };

  const speichernUndSchliessen = async () => {
    closeDrawer();
    await speichern();
  };

  const waehleVersion = (ops: boolean) => {
    if (appMode.isTablet) setForceGoTablet(!ops);
    else setForceOpsPhone(ops);
    void speichernUndSchliessen();
  };

  // Window points; the page zoom scales CSS pixels, so convert back.
  const breiteSchublade = Math.min(breite * 0.62, breite - 40) / zoomLevel;

  return (
    <>
      <div className="ueberlagerung" onClick={() => void speichernUndSchliessen()} />
      <aside className="schublade" style={{ width: breiteSchublade }} aria-label="Profil" data-testid="profil-schublade">
        <div className="schublade-kopf">
          <span className="initialen">{initialen(profile?.name)}</span>
          <p className="abschnitt-titel">PROFIL</p>
          <button className="rund-knopf" onClick={() => void speichernUndSchliessen()} aria-label="Schließen">
            <Icon name="close-outline" />
          </button>
        </div>
        <Feld label="Name">
          <Eingabe value={name} onChange={(e) => setName(e.target.value)} placeholder="Vor- und Nachname" />
        </Feld>
        <Feld label="Berufsbezeichnung">
          <Eingabe value={jobTitle} onChange={(e) => setJobTitle(e.target.value)} placeholder="z. B. Maurer, Zimmerer" />
        </Feld>
        <Feld label="Firma">
          <div className="lese-wert">{organization?.name || 'Noch kein Betrieb'}</div>
        </Feld>
        <Feld label="Geburtstag (optional)">
          <Eingabe
            value={geburtstag}
            inputMode="numeric"
            placeholder="TT.MM.JJJJ"
            onChange={(e) => setGeburtstag((alt) => geburtstagEingabe(e.target.value, alt))}
          />
        </Feld>
        <Feld label="E-Mail">
          <div className="lese-wert">{session?.user.email || 'Keine E-Mail'}</div>
        </Feld>
        <PasswortAbschnitt />
        <ZweiFaktorZeile />
        {darfOperations(profile, organization) && (
          <Feld label="Version">
            <div className="segmente" role="group">
              <button className="version" aria-pressed={!appMode.isOperationsUI} onClick={() => waehleVersion(false)}>
                <span>
                  <Icon name="phone-portrait-outline" size={16} /> Go
                </span>
                <small>Einfach</small>
              </button>
              <button className="version" aria-pressed={appMode.isOperationsUI} onClick={() => waehleVersion(true)}>
                <span>
                  <Icon name="tablet-landscape-outline" size={16} /> Ops
                </span>
                <small>Vollständig</small>
              </button>
            </div>
          </Feld>
        )}
        {bundeslandWaehlbar && (
          <Feld label="Bundesland (Feiertage)">
            <BundeslandWahl wert={bundesland} leer="Bundesland wählen..." onChange={setBundesland} />
          </Feld>
        )}
        <EinladungscodeFeld />
        <ModuleVerwalten />
        <TeamVerwalten />
        <PushSchalter />
        <Feld label="Darstellung">
          <div className="segmente" role="group">
            {DARSTELLUNG.map(([m, label]) => (
              <button key={m} aria-pressed={mode === m} onClick={() => setMode(m)}>
                {label}
              </button>
            ))}
          </div>
        </Feld>
        <Knopf
          art="sekundaer"
          breit
          onClick={() => {
            closeDrawer();
            void navigate(appMode.isOperationsUI ? '/operations/papierkorb' : '/go/papierkorb');
          }}
        >
          <Icon name="trash-outline" size={18} /> Papierkorb
        </Knopf>
        <Knopf art="sekundaer" breit onClick={() => setHilfeOffen(true)}>
          <Icon name="help-circle-outline" size={18} /> Hilfe & Support
        </Knopf>
        <Knopf onClick={() => void speichernUndSchliessen()} breit>
          Speichern
        </Knopf>
        <Knopf art="gefahr" breit onClick={() => frageAbmelden(abmelden)}>
          <Icon name="log-out-outline" size={18} /> Abmelden
        </Knopf>
      </aside>
      {hilfeOffen && <HilfeSupport onClose={() => setHilfeOffen(false)} />}
    </>
  );
}
