import { useAuth } from '../../accounts/session/AuthProvider';
import { NeuesPasswortFormular } from '../../accounts/security/NeuesPasswortFormular';
import { useAbmelden } from '../../accounts/session/abmelden';
import { Icon, Knopf } from '../../ui';

const TEXTE = {
  neu: 'Neues Passwort',
  wiederholen: 'Passwort wiederholen',
  wiederholenPlatzhalter: 'Noch einmal eingeben',
  knopf: 'Passwort speichern',
};

// Forced once the grace period of a weak password has run out; the gate moves on when it is set.
export function PasswortErneuern() {
  const { erneuerePasswort, passwortBrauchtCode } = useAuth();
  const abmelden = useAbmelden();
  return (
    <div className="auth-seite">
      <div className="auth-inhalt">
        <div className="auth-kopf">
          <h1 className="auth-titel">Neues Passwort festlegen</h1>
          <p className="auth-untertitel">
            Dein bisheriges Passwort erfüllt die Sicherheitsregeln nicht mehr. Die Frist zum Ändern ist abgelaufen — bitte
            lege jetzt ein neues fest.
          </p>
        </div>
        <NeuesPasswortFormular texte={TEXTE} brauchtCode={passwortBrauchtCode} setzen={erneuerePasswort} />
        <Knopf art="text" onClick={() => void abmelden()}>
          <Icon name="log-out-outline" size={18} /> Abmelden
        </Knopf>
      </div>
    </div>
  );
}
