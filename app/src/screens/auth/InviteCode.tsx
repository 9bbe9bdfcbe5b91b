import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { Knopf, Spinner } from '../../ui';
import { BetriebBeitreten } from '../../accounts/session/BetriebBeitreten';

// For the admin who just created a business: its code. Without a business: the join form.
export function InviteCode() {
  const { organization, nachbereitungLaeuft } = useAuth();
  if (nachbereitungLaeuft) return <Spinner gross />;
  if (!organization) return <BetriebBeitreten />;
  return <NeuerBetrieb />;
}

function NeuerBetrieb() {
  const { organization } = useAuth();
  const navigate = useNavigate();
  const [kopiert, setKopiert] = useState(false);
  const code = organization?.invite_code || '------';

  useEffect(() => {
    if (!kopiert) return;
    const t = setTimeout(() => setKopiert(false), 2000);
    return () => clearTimeout(t);
  }, [kopiert]);

  const kopieren = () => {
    if (!organization?.invite_code) return;
    void navigator.clipboard?.writeText(organization.invite_code).catch(() => undefined);
    setKopiert(true);
  };

  return (
    <div className="auth-seite">
      <div className="auth-inhalt" style={{ textAlign: 'center' }}>
        <div className="auth-kopf">
          <h1 className="auth-titel">Betrieb angelegt!</h1>
          <p className="auth-untertitel">
            Gib deinen Mitarbeitern diesen Code,
            <br />
            damit sie der App beitreten können.
          </p>
        </div>
        <button className="karte code-karte" onClick={kopieren} style={{ color: 'var(--text)' }}>
          <span className="abschnitt-titel" style={{ margin: 0 }}>
            EINLADUNGSCODE
          </span>
          <span className="code-wert" data-testid="einladungscode">
            {code}
          </span>
          <span style={{ color: kopiert ? 'var(--success)' : 'var(--sub)', fontSize: 13 }}>
            {kopiert ? 'Kopiert!' : 'Tippen zum Kopieren'}
          </span>
        </button>
        <p className="hinweis-text">
          Du findest diesen Code auch später
          <br />
          in den Einstellungen deines Betriebs.
        </p>
        <Knopf breit onClick={() => void navigate('/go')}>
          Zur App →
        </Knopf>
      </div>
    </div>
  );
}
