import { useEffect, type ReactNode } from 'react';
import { Icon } from './Icon';
import { Knopf } from './Knopf';

export interface FensterAktion {
  text: string;
  onClick(): void;
  disabled?: boolean;
}

// A dialog window over the screen; Escape and the close button call onClose. With an action
// its foot offers "Abbrechen" and that action.
export function Fenster({
  titel,
  onClose,
  children,
  aktion,
  breit,
}: {
  titel: string;
  onClose(): void;
  children: ReactNode;
  aktion?: FensterAktion;
  breit?: boolean;
}) {
  useEffect(() => {
    const taste = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', taste);
    return () => window.removeEventListener('keydown', taste);
  }, [onClose]);
  return (
    <div className="fenster-flaeche" role="presentation" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <div className={`fenster${breit ? ' fenster-breit' : ''}`} role="dialog" aria-modal="true" aria-label={titel}>
        <div className="fenster-kopf">
          <h2>{titel}</h2>
          <button className="rund-knopf" onClick={onClose} aria-label="Schließen" style={{ width: 34, height: 34 }}>
            <Icon name="close-outline" size={18} />
          </button>
        </div>
        <div className="fenster-inhalt">{children}</div>
        {aktion && (
          <div className="fenster-fuss">
            <Knopf art="sekundaer" onClick={onClose}>
              Abbrechen
            </Knopf>
            <Knopf onClick={aktion.onClick} disabled={aktion.disabled}>
              {aktion.text}
            </Knopf>
          </div>
        )}
      </div>
    </div>
  );
}
