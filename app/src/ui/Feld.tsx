import { createContext, useContext, useId, useState, type InputHTMLAttributes, type ReactNode, type SelectHTMLAttributes } from 'react';
import { Icon } from './Icon';

// The field's id, so the label names exactly its input (and not buttons beside it).
const FeldId = createContext<string | undefined>(undefined);

export function Feld({ label, children }: { label: string; children: ReactNode }) {
  const id = useId();
  return (
    <div className="feld">
      <label className="feld-label" htmlFor={id}>
        {label}
      </label>
      <FeldId.Provider value={id}>{children}</FeldId.Provider>
    </div>
  );
}

export function Eingabe(props: InputHTMLAttributes<HTMLInputElement>) {
  const id = useContext(FeldId);
  return <input id={id} {...props} className={`eingabe${props.className ? ` ${props.className}` : ''}`} />;
}

export function Auswahl(props: SelectHTMLAttributes<HTMLSelectElement>) {
  const id = useContext(FeldId);
  return <select id={id} {...props} className="eingabe" />;
}

export function PasswortEingabe(props: InputHTMLAttributes<HTMLInputElement>) {
  const [sichtbar, setSichtbar] = useState(false);
  const id = useContext(FeldId);
  return (
    <div className="eingabe-mit-knopf">
      <input id={id} {...props} type={sichtbar ? 'text' : 'password'} className="eingabe" />
      <button
        type="button"
        onClick={() => setSichtbar((v) => !v)}
        aria-label={sichtbar ? 'Passwort verbergen' : 'Passwort zeigen'}
      >
        <Icon name={sichtbar ? 'eye-off-outline' : 'eye-outline'} />
      </button>
    </div>
  );
}
