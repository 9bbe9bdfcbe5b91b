import { useState, type FormEvent } from 'react';
import { Link, useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { useAbmelden } from '../../accounts/session/abmelden';
import { Eingabe, FehlerBox, Feld, Icon, Knopf, PasswortEingabe } from '../../ui';

export function Login() {
  const { signIn, mfaPending, verifyMfa } = useAuth();
  const navigate = useNavigate();
  const abmelden = useAbmelden();
  const [email, setEmail] = useState('');
  const [passwort, setPasswort] = useState('');
  const [code, setCode] = useState('');
  const [fehler, setFehler] = useState<string | null>(null);
  const [laeuft, setLaeuft] = useState(false);

  const anmelden = async (e: FormEvent) => {
    e.preventDefault();
    if (!email.trim() || !passwort || laeuft) return;
    setLaeuft(true);
    setFehler(null);
    const f = await signIn(email.trim(), passwort);
    setLaeuft(false);
    setFehler(f);
  };

  const verifizieren = async (e: FormEvent) => {
    e.preventDefault();
    if (code.length !== 6 || laeuft) return;
    setLaeuft(true);
    setFehler(null);
    const f = await verifyMfa(code);
    setLaeuft(false);
    setFehler(f);
  };

  if (mfaPending) {
    return (
      <div className="auth-seite">
        <form className="auth-inhalt" onSubmit={verifizieren}>
          <div className="auth-kopf">
            <h1 className="auth-titel">Zwei-Faktor-Authentifizierung</h1>
            <p className="auth-untertitel">
              Gib den 6-stelligen Code aus einer deiner Authenticator-Apps ein. Es ist gleich, welche — jeder gültige Code
              wird angenommen.
            </p>
          </div>
          <Eingabe
            className="code-eingabe"
            value={code}
            onChange={(e) => setCode(e.target.value.replace(/\D/g, '').slice(0, 6))}
            placeholder="000000"
            inputMode="numeric"
            autoComplete="one-time-code"
            autoFocus
          />
          <FehlerBox text={fehler} />
          <Knopf type="submit" breit disabled={code.length !== 6 || laeuft}>
            Verifizieren
          </Knopf>
          <p className="hinweis-text">Gerät verloren oder mit einem anderen Konto anmelden?</p>
          <Knopf art="text" onClick={() => void abmelden()}>
            <Icon name="log-out-outline" size={18} /> Abmelden
          </Knopf>
        </form>
      </div>
    );
  }

  return (
    <div className="auth-seite">
      <form className="auth-inhalt" onSubmit={anmelden}>
        <button type="button" className="zurueck" onClick={() => void navigate('/')}>
          <Icon name="chevron-back-outline" size={18} />
        </button>
        <div className="auth-kopf">
          <h1 className="auth-titel">Willkommen zurück</h1>
          <p className="auth-untertitel">Mit deinem Brixel-Konto anmelden</p>
        </div>
        <Feld label="E-Mail Adresse">
          <Eingabe
            type="email"
            value={email}
            onChange={(e) => setEmail(e.target.value)}
            placeholder="max@beispiel.de"
            autoComplete="email"
          />
        </Feld>
        <Feld label="Passwort">
          <PasswortEingabe value={passwort} onChange={(e) => setPasswort(e.target.value)} autoComplete="current-password" />
        </Feld>
        <Link to="/forgot-password" style={{ alignSelf: 'flex-end', fontSize: 14, color: 'var(--sub)' }}>
          Passwort vergessen?
        </Link>
        <FehlerBox text={fehler} />
        <Knopf type="submit" breit disabled={laeuft}>
          Anmelden
        </Knopf>
        <p className="hinweis-text">
          Noch kein Konto?{' '}
          <Link to="/register" className="link-knopf">
            Registrieren
          </Link>
        </p>
      </form>
    </div>
  );
}
