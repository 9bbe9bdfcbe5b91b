import { useNavigate } from 'react-router';
import { Icon } from '../ui';

// Auth screens of a later area: reachable, clearly marked empty.
export function AuthPlatzhalter({ titel }: { titel: string }) {
  const navigate = useNavigate();
  return (
    <div className="auth-seite">
      <div className="auth-inhalt">
        <button type="button" className="zurueck" onClick={() => void navigate('/')}>
          <Icon name="chevron-back-outline" size={18} />
        </button>
        <h1 className="auth-titel">{titel}</h1>
        <span className="platzhalter-marke" style={{ alignSelf: 'flex-start' }} data-testid="platzhalter">
          <Icon name="construct-outline" size={14} /> Noch leer
        </span>
      </div>
    </div>
  );
}
