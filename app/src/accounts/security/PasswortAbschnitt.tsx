import './sicherheit.css';
import { useEffect, useState, type FormEvent } from 'react';
import { useAuth } from '../session/AuthProvider';
import { FehlerBox, Feld, Icon, Knopf, PasswortEingabe } from '../../ui';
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
  const [fehler, setFehler] = useState<string | null>(null);
  const [erfolg, setErfolg] = useState<string | null>(null);
  const [laeuft, setLaeuft] = useState(false);

  useEffect(() => {
    if (!offen) return;
    let aktiv = true;
    void passwortBrauchtCode().then((ja) => aktiv && setMitCode(ja));
    return () => {
      aktiv = false;
    };
  }, [offen, passwortBrauchtCode]);

  const aendern = async (e: FormEvent) => {
    e.preventDefault();
    if (laeuft) return;
    setErfolg(null);
    if (!aktuell) return setFehler('Bitte aktuelles Passwort eingeben.');
    if (neu !== wiederholung) return setFehler('Die Passwörter stimmen nicht überein.');
    setLaeuft(true);
    setFehler(null);
    const f = await changePassword(aktuell, neu, mitCode ? code : undefined);
    setLaeuft(false);
    if (f) return setFehler(f);
    setAktuell('');
    setNeu('');
    setWiederholung('');
    setCode('');
    setMitCode(false);
    setErfolg('Passwort erfolgreich geändert!');
  };

  return (
    <div className="feld">
      <button type="button" className="falt-kopf" aria-expanded={offen} onClick={() => setOffen((o) => !o)}>
        <span>Passwort ändern</span>
        <Icon name="chevron-forward-outline" size={16} className={offen ? 'gedreht' : ''} />
      </button>
      {erfolg && <div className="erfolg-box">{erfolg}</div>}
      {offen && (
        <form className="falt-inhalt" onSubmit={aendern} data-testid="passwort-aendern">
          <Feld label="Aktuelles Passwort">
            <PasswortEingabe value={aktuell} onChange={(e) => setAktuell(e.target.value)} autoComplete="current-password" />
          </Feld>
          <Feld label="Neues Passwort">
            <PasswortEingabe value={neu} onChange={(e) => setNeu(e.target.value)} autoComplete="new-password" />
          </Feld>
          <PasswortRegeln passwort={neu} kompakt />
          <Feld label="Neues Passwort bestätigen">
            <PasswortEingabe
              value={wiederholung}
              onChange={(e) => setWiederholung(e.target.value)}
              autoComplete="new-password"
            />
          </Feld>
          {mitCode && <CodeFeld code={code} setCode={setCode} />}
          <FehlerBox text={fehler} />
          <Knopf type="submit" art="sekundaer" breit disabled={laeuft}>
            Passwort ändern
          </Knopf>
        </form>
      )}
    </div>
  );
}
