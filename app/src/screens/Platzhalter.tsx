import { GoKopf } from '../frame/faces/GoKopf';
import { Icon } from '../ui';

// A screen whose area is not built yet: reachable by its path, clearly marked empty.
export function Platzhalter({ titel, go }: { titel: string; go?: boolean }) {
  const inhalt = (
    <div className="platzhalter" data-testid="platzhalter">
      <span className="platzhalter-marke">
        <Icon name="construct-outline" size={14} /> Noch leer
      </span>
      <p style={{ color: 'var(--sub)', margin: 0 }}>Dieser Bereich wird gerade gebaut.</p>
    </div>
  );
  if (go) {
    return (
      <>
        <GoKopf titel={titel} />
        <div className="go-seite">{inhalt}</div>
      </>
    );
  }
  return (
    <div className="ops-seite">
      {titel && <h1>{titel}</h1>}
      {inhalt}
    </div>
  );
}
