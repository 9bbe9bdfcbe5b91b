import { useNavigate } from 'react-router';
import { Knopf } from '../../ui';

export function Welcome() {
  const navigate = useNavigate();
  return (
    <div className="auth-seite">
      <div className="auth-inhalt" style={{ alignItems: 'stretch', textAlign: 'center', gap: 28 }}>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 10, marginTop: 40 }}>
          <div className="marke marke-gross">BRIXEL</div>
          <p style={{ margin: 0, fontSize: 18, fontWeight: 600 }}>Die App fürs Handwerk</p>
          <p className="auth-untertitel">
            Projekte, Stunden &amp; Team
            <br />— alles in einer App.
          </p>
        </div>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
          <Knopf breit onClick={() => void navigate('/register')}>
            Neu registrieren
          </Knopf>
          <Knopf art="sekundaer" breit onClick={() => void navigate('/login')}>
            Anmelden
          </Knopf>
        </div>
        <p className="hinweis-text">Daten verschlüsselt gespeichert · DSGVO-konform</p>
      </div>
    </div>
  );
}
