import { useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { nurZiffern } from '../../core/accounts';
import { Eingabe, FehlerBox, Feld, Icon, Knopf } from '../../ui';

const CODE_MIN = 6;
const CODE_MAX = 8;

export function ForgotPassword() {
  const { resetPassword, verifyRecoveryCode } = useAuth();
  const navigate = useNavigate();
  const [schritt, setSchritt] = useState<1 | 2>(1);
  const [email, setEmail] = useState('');
  const [code, setCode] = useState('');
  const [fehler, setFehler] = useState<string | null>(null);
  const [hinweis, setHinweis] = useState<string | null>(null);
  const [laeuft, setLaeuft] = useState(false);

  const lauf = async (fn: () => Promise<void>) => {
    if (laeuft) return;
    setLaeuft(true);
    setFehler(null);
    setHinweis(null);
    await fn();
    setLaeuft(false);
  };

  const senden = (e: FormEvent) => {
    e.preventDefault();
    if (!email.trim()) return;
    void lauf(async () => {
      const f = await resetPassword(email.trim());
      if (f) setFehler(f);
      else setSchritt(2);
    });
  };

  const erneutSenden = () =>
    void lauf(async () => {
      const f = await resetPassword(email.trim());
      if (f) setFehler(f);
      else setHinweis('Neuer Code gesendet. Prüfe dein Postfach (auch Spam).');
    });

  const weiter = (e: FormEvent) => {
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
    } else void navigate('/login');
  };

  return (
    <div className="auth-seite">
      <form className="auth-inhalt" onSubmit={schritt === 1 ? senden : weiter}>
        <button type="button" className="zurueck" onClick={zurueck}>
          <Icon name="chevron-back-outline" size={18} /> Zurück
        </button>
        <div className="auth-kopf">
          <h1 className="auth-titel">Passwort zurücksetzen</h1>
          <p className="auth-untertitel">
            {schritt === 1
              ? 'Gib deine E-Mail-Adresse ein — wir senden dir einen Bestätigungscode zum Zurücksetzen deines Passworts.'
              : `Wir haben dir einen Bestätigungscode an ${email.trim()} gesendet.`}
          </p>
        </div>
        {schritt === 1 ? (
          <Feld label="E-Mail">
            <Eingabe
              type="email"
              value={email}
              onChange={(e) => setEmail(e.target.value)}
              placeholder="max@beispiel.de"
              autoComplete="email"
              autoFocus
            />
          </Feld>
        ) : (
          <Feld label="Bestätigungscode">
            <Eingabe
              className="code-eingabe"
              value={code}
              onChange={(e) => setCode(nurZiffern(e.target.value, CODE_MAX))}
              placeholder="12345678"
              inputMode="numeric"
              autoComplete="one-time-code"
              autoFocus
            />
          </Feld>
        )}
        <FehlerBox text={fehler} />
        {hinweis && <div className="erfolg-box">{hinweis}</div>}
        {schritt === 1 ? (
          <Knopf type="submit" breit disabled={laeuft || !email.trim()}>
            Code senden
          </Knopf>
        ) : (
          <>
            <Knopf type="submit" breit disabled={laeuft || code.length < CODE_MIN}>
              Weiter
            </Knopf>
            <Knopf art="text" onClick={erneutSenden} disabled={laeuft}>
              Erneut senden
            </Knopf>
          </>
        )}
      </form>
    </div>
  );
}
