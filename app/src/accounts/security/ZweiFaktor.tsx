import './sicherheit.css';
import { useCallback, useEffect, useState, type FormEvent } from 'react';
import { useAuth } from '../session/AuthProvider';
import { zweiFaktorText } from '../../core/accounts';
import { fmtDay } from '../../core/format';
import { Eingabe, FehlerBox, Feld, Icon, Knopf } from '../../ui';
import { CodeFeld } from './NeuesPasswortFormular';
import { qrBildAdresse, verifizierteWege, type MfaEntwurf, type MfaWeg } from './zweiterFaktor';

// The drawer's "Zwei-Faktor" row: the number of ways; opens the panel.
export function ZweiFaktorZeile() {
  const { getMfaFactors, hasMfaEnabled } = useAuth();
  const [wege, setWege] = useState<MfaWeg[] | null>(null);
  const [panel, setPanel] = useState(false);

  const laden = useCallback(async () => {
    const r = await getMfaFactors();
    setWege(r.fehler ? null : verifizierteWege(r.wege));
  }, [getMfaFactors]);

  useEffect(() => {
    void laden();
  }, [laden, hasMfaEnabled]);

  return (
    <Feld label="Zwei-Faktor">
      <button type="button" className="lese-wert zeilen-knopf" onClick={() => setPanel(true)} data-testid="zwei-faktor">
        <span>{wege === null ? '' : zweiFaktorText(wege.length)}</span>
        {wege?.length === 1 && <span className="chip chip-warnung">NUR EINER</span>}
        <Icon name="chevron-forward-outline" size={16} />
      </button>
      {panel && (
        <ZweiFaktorPanel
          schliessen={() => {
            setPanel(false);
            void laden();
          }}
        />
      )}
    </Feld>
  );
}

type Schritt =
  | { art: 'liste' }
  | { art: 'bestaetigen'; name: string }
  | { art: 'einrichten'; entwurf: MfaEntwurf; erster: boolean }
  | { art: 'entfernen'; weg: MfaWeg };

function ZweiFaktorPanel({ schliessen }: { schliessen: () => void }) {
  const auth = useAuth();
  const [wege, setWege] = useState<MfaWeg[]>([]);
  const [schritt, setSchritt] = useState<Schritt>({ art: 'liste' });
  const [name, setName] = useState('');
  const [code, setCode] = useState('');
  const [fehler, setFehler] = useState<string | null>(null);
  const [erfolg, setErfolg] = useState<string | null>(null);
  const [laeuft, setLaeuft] = useState(false);

  const laden = useCallback(async () => {
    const r = await auth.getMfaFactors();
    setWege(verifizierteWege(r.wege));
    if (r.fehler) setFehler(r.fehler);
  }, [auth.getMfaFactors]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    void laden();
  }, [laden]);

  const lauf = async (fn: () => Promise<void>) => {
    if (laeuft) return;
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

  const einrichten = async (wegName: string) => {
    const r = await auth.enrollMfa(wegName);
    if ('error' in r) return setFehler(r.error);
    setCode('');
    setSchritt({ art: 'einrichten', entwurf: r, erster: wege.length === 0 });
  };

  const hinzufuegen = (e: FormEvent) => {
    e.preventDefault();
    setErfolg(null);
    // With a way already there, a code from it comes first.
    if (wege.length > 0) {
      setCode('');
      setSchritt({ art: 'bestaetigen', name });
    } else void lauf(() => einrichten(name));
  };

  const absenden = (e: FormEvent) => {
    e.preventDefault();
    if (code.length !== 6) return;
    void lauf(async () => {
      if (schritt.art === 'bestaetigen') {
        const f = await auth.verifyMfa(code);
        if (f) return setFehler(f);
        await einrichten(schritt.name);
      } else if (schritt.art === 'einrichten') {
        const f = await auth.confirmMfaEnrollment(schritt.entwurf.factorId, code);
        if (f) return setFehler(f);
        setErfolg(schritt.erster ? 'MFA aktiviert.' : 'Weiterer Weg eingetragen.');
        setName('');
        zurListe();
        await laden();
      } else if (schritt.art === 'entfernen') {
        const f = await auth.unenrollMfa(schritt.weg.id, code);
        if (f) return setFehler(f);
        zurListe();
        await laden();
      }
    });
  };

  const schliessenUndAufraeumen = () => {
    // An enrolment left unconfirmed is of no use; drop it.
    if (schritt.art === 'einrichten') void auth.verwerfeMfaEntwuerfe();
    schliessen();
  };

  const qr = schritt.art === 'einrichten' ? qrBildAdresse(schritt.entwurf.qrCode) : null;

  return (
    <div className="panel-ueberlagerung" onClick={schliessenUndAufraeumen}>
      <section
        className="panel karte"
        role="dialog"
        aria-label="Zwei-Faktor"
        onClick={(e) => e.stopPropagation()}
        data-testid="zwei-faktor-panel"
      >
        <div className="schublade-kopf">
          <Icon name="shield-outline" />
          <p className="abschnitt-titel">ZWEI-FAKTOR</p>
          <button className="rund-knopf" onClick={schliessenUndAufraeumen} aria-label="Schließen">
            <Icon name="close-outline" />
          </button>
        </div>

        {schritt.art === 'liste' && (
          <>
            <p className="hinweis-links">{zweiFaktorText(wege.length)}</p>
            {wege.length === 1 && (
              <div className="warn-box">
                <span className="chip chip-warnung">NUR EINER</span> Geht das Gerät mit deinem einzigen Weg verloren,
                kommst du nicht mehr in dein Konto. Trage am besten einen zweiten Weg ein.
              </div>
            )}
            <ul className="wege-liste">
              {wege.map((w) => (
                <li key={w.id}>
                  <div>
                    <b>{w.name}</b>
                    <small>eingetragen am {fmtDay(w.erstelltAm)}</small>
                  </div>
                  <Knopf
                    art="text"
                    aria-label={`${w.name} entfernen`}
                    onClick={() => {
                      setErfolg(null);
                      setCode('');
                      setSchritt({ art: 'entfernen', weg: w });
                    }}
                  >
                    <Icon name="trash-outline" size={18} />
                  </Knopf>
                </li>
              ))}
            </ul>
            {erfolg && <div className="erfolg-box">{erfolg}</div>}
            <form className="falt-inhalt" onSubmit={hinzufuegen}>
              <Feld label="Name des neuen Wegs">
                <Eingabe value={name} onChange={(e) => setName(e.target.value)} placeholder="z. B. Handy" maxLength={80} />
              </Feld>
              <Knopf type="submit" art="sekundaer" breit disabled={laeuft}>
                {wege.length > 0 ? 'Weiteren Weg hinzufügen' : 'Zwei-Faktor einrichten'}
              </Knopf>
            </form>
          </>
        )}

        {schritt.art !== 'liste' && (
          <form className="falt-inhalt" onSubmit={absenden}>
            {schritt.art === 'bestaetigen' && (
              <p className="hinweis-links">Zuerst bestätigen: Gib einen Code aus einem deiner eingetragenen Wege ein.</p>
            )}
            {schritt.art === 'einrichten' && (
              <>
                {qr ? (
                  <img className="qr-bild" src={qr} alt="QR-Code für die Authenticator-App" />
                ) : (
                  <p className="hinweis-links">
                    Der QR-Code lässt sich hier nicht anzeigen. Trage den Schlüssel unten von Hand ein — das führt zum
                    selben Ergebnis.
                  </p>
                )}
                <Feld label="Schlüssel">
                  <code className="schluessel" data-testid="mfa-schluessel">
                    {schritt.entwurf.secret}
                  </code>
                </Feld>
                <div className="warn-box">Diesen Schlüssel siehst du nur jetzt. Danach lässt er sich nicht mehr anzeigen.</div>
              </>
            )}
            {schritt.art === 'entfernen' && (
              <>
                <p className="hinweis-links">
                  „{schritt.weg.name}“ entfernen: Bestätige mit einem Code aus einem deiner Wege.
                </p>
                {wege.length === 1 && (
                  <div className="warn-box">⚠️ Das ist dein letzter Weg. Danach ist die Zwei-Faktor-Anmeldung aus.</div>
                )}
              </>
            )}
            <CodeFeld code={code} setCode={setCode} />
            <FehlerBox text={fehler} />
            <Knopf type="submit" breit art={schritt.art === 'entfernen' ? 'gefahr' : 'primaer'} disabled={laeuft || code.length !== 6}>
              {schritt.art === 'bestaetigen' ? 'Zuerst bestätigen' : schritt.art === 'einrichten' ? 'Bestätigen' : 'Weg entfernen'}
            </Knopf>
            <Knopf
              art="text"
              onClick={() => {
                if (schritt.art === 'einrichten') void auth.verwerfeMfaEntwuerfe();
                zurListe();
              }}
            >
              Abbrechen
            </Knopf>
          </form>
        )}
        {schritt.art === 'liste' && <FehlerBox text={fehler} />}
      </section>
    </div>
  );
}
