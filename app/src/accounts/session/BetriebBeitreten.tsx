import { useState, type FormEvent } from 'react';
import { useAuth } from './AuthProvider';
import { useAbmelden } from './abmelden';
import { Eingabe, FehlerBox, Feld, Icon, Knopf } from '../../ui';

// Invite-code screen of a user without business (e.g. the code changed before the address
// was confirmed): join with a current code, or sign out.
export function BetriebBeitreten() {
  const { betriebBeitreten } = useAuth();
  const abmelden = useAbmelden();
  const [code, setCode] = useState('');
  const [fehler, setFehler] = useState<string | null>(null);
  const [laeuft, setLaeuft] = useState(false);

  const beitreten = async (e: FormEvent) => {
    e.preventDefault();
    if (code.trim() === '' || laeuft) return;
    setLaeuft(true);
    setFehler(null);
    const f = await betriebBeitreten(code);
    setLaeuft(false);
    setFehler(f);
  };

  return (
    <div className="auth-seite">
      <form className="auth-inhalt" onSubmit={beitreten}>
        <div className="auth-kopf">
          <h1 className="auth-titel">Betrieb beitreten</h1>
          <p className="auth-untertitel">
            Dein Konto gehört noch zu keinem Betrieb. Gib den Einladungscode ein, den du von deinem Chef bekommen hast.
          </p>
        </div>
        <Feld label="Einladungscode">
          <Eingabe
            value={code}
            onChange={(e) => setCode(e.target.value.toUpperCase())}
            placeholder="z. B. A3K9MX"
            autoCapitalize="characters"
            className="code-eingabe"
            maxLength={6}
            autoFocus
          />
        </Feld>
        <FehlerBox text={fehler} />
        <Knopf type="submit" breit disabled={code.trim() === '' || laeuft}>
          Beitreten
        </Knopf>
        <Knopf art="text" onClick={() => void abmelden()}>
          <Icon name="log-out-outline" size={18} /> Abmelden
        </Knopf>
      </form>
    </div>
  );
}
