import { Fenster } from '../../ui';

export interface MenuePunkt {
  label: string;
  onClick(): void;
}

// The choices of a long press, as a small dialog; "Abbrechen" closes it.
export function Menue({ titel, punkte, onClose }: { titel: string; punkte: readonly MenuePunkt[]; onClose(): void }) {
  return (
    <Fenster titel={titel} onClose={onClose}>
      <div className="menue" role="menu">
        {punkte.map((p) => (
          <button
            key={p.label}
            role="menuitem"
            className="menue-punkt"
            onClick={() => {
              onClose();
              p.onClick();
            }}
          >
            {p.label}
          </button>
        ))}
        <button role="menuitem" className="menue-punkt" onClick={onClose}>
          Abbrechen
        </button>
      </div>
    </Fenster>
  );
}
