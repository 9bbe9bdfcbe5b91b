import { useEffect, useState, type FormEvent } from 'react';
import { nurZiffern, pruefePasswort } from '../../core/accounts';
import { Eingabe, FehlerBox, Feld, Knopf, PasswortEingabe } from '../../ui';
import { PasswortRegeln } from './PasswortRegeln';

export interface NeuesPasswortTexte {
  neu: string;
  wiederholen: string;
  wiederholenPlatzhalter: string;
  knopf: string;
}

// New password twice with the rule display; with a verified factor on an aal1 session
// also the code, which the server demands before a password is set.
export function NeuesPasswortFormular({
  texte,
  brauchtCode,
  setzen,
}: {
  texte: NeuesPasswortTexte;
  brauchtCode: () => Promise<boolean>;
  setzen: (neu: string, code?: string) => Promise<string | null>;
}) {
  const [neu, setNeu] = useState('');
  const [wiederholung, setWiederholung] = useState('');
  const [code, setCode] = useState('');
  const [mitCode, setMitCode] = useState(false);
  const [fehler, setFehler] = useState<string | null>(null);
  const [laeuft, setLaeuft] = useState(false);

  useEffect(() => {
    let aktiv = true;
    void brauchtCode().then((ja) => aktiv && setMitCode(ja));
    return () => {
      aktiv = false;
    };
  }, [brauchtCode]);

  const absenden = async (e: FormEvent) => {
    e.preventDefault();
    if (laeuft) return;
    const pruefung = pruefePasswort(neu);
    if (!pruefung.erfuellt) return setFehler(pruefung.fehlertext);
    if (neu !== wiederholung) return setFehler('Die Passwörter stimmen nicht überein.');
    setLaeuft(true);
    setFehler(null);
    const f = await setzen(neu, mitCode ? code : undefined);
    setLaeuft(false);
    setFehler(f);
  };

  return (
    <form className="auth-inhalt" onSubmit={absenden} style={{ maxWidth: 'none' }}>
      <Feld label={texte.neu}>
        <PasswortEingabe value={neu} onChange={(e) => setNeu(e.target.value)} autoComplete="new-password" />
      </Feld>
      <PasswortRegeln passwort={neu} />
      <Feld label={texte.wiederholen}>
        <PasswortEingabe
          value={wiederholung}
          onChange={(e) => setWiederholung(e.target.value)}
          placeholder={texte.wiederholenPlatzhalter}
          autoComplete="new-password"
        />
      </Feld>
      {mitCode && <CodeFeld code={code} setCode={setCode} />}
      <FehlerBox text={fehler} />
      <Knopf type="submit" breit disabled={laeuft}>
        {texte.knopf}
      </Knopf>
    </form>
  );
}

// The 6-digit code of an authenticator app.
export function CodeFeld({ code, setCode, label }: { code: string; setCode: (c: string) => void; label?: string }) {
  return (
    <Feld label={label ?? 'Code aus der Authenticator-App'}>
      <Eingabe
        className="code-eingabe"
        value={code}
        onChange={(e) => setCode(nurZiffern(e.target.value, 6))}
        placeholder="000000"
        inputMode="numeric"
        autoComplete="one-time-code"
      />
    </Feld>
  );
}
