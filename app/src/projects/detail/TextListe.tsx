import { useState } from 'react';
import { Eingabe, Icon, Knopf } from '../../ui';

export interface TextEintrag {
  id: string;
  text: string;
  done?: boolean;
  /** A small line below the text (author, date). */
  unter?: string;
}

// A list of short texts (to-dos, notes, hints): add, edit, tick off and remove.
export function TextListe({
  name,
  eintraege,
  platzhalter,
  bearbeitbar,
  onNeu,
  onText,
  onErledigt,
  onLoeschen,
  leer,
}: {
  /** What one entry is called in button labels, e.g. "Aufgabe". */
  name: string;
  eintraege: readonly TextEintrag[];
  platzhalter: string;
  bearbeitbar: boolean;
  onNeu(text: string): void;
  onText(id: string, text: string): void;
  onErledigt?: (id: string, done: boolean) => void;
  onLoeschen(id: string): void;
  leer: string;
}) {
  const [neu, setNeu] = useState('');
  const [bearbeitet, setBearbeitet] = useState<{ id: string; text: string } | null>(null);
  const hinzufuegen = () => {
    if (!neu.trim()) return;
    onNeu(neu.trim());
    setNeu('');
  };
  const fertig = () => {
    if (!bearbeitet) return;
    const alt = eintraege.find((e) => e.id === bearbeitet.id);
    if (bearbeitet.text.trim() && alt && alt.text !== bearbeitet.text.trim()) onText(bearbeitet.id, bearbeitet.text.trim());
    setBearbeitet(null);
  };

  return (
    <div className="abschnitt" data-testid={`liste-${name}`}>
      {bearbeitbar && (
        <div className="neu-zeile">
          <Eingabe
            value={neu}
            placeholder={platzhalter}
            aria-label={platzhalter}
            onChange={(e) => setNeu(e.target.value)}
            onKeyDown={(e) => e.key === 'Enter' && hinzufuegen()}
          />
          <Knopf onClick={hinzufuegen} disabled={!neu.trim()} aria-label={`${name} hinzufügen`}>
            <Icon name="add" size={18} />
          </Knopf>
        </div>
      )}
      {eintraege.length === 0 && <p className="leer">{leer}</p>}
      {eintraege.map((e) => (
        <div key={e.id} className="karte eintrag-zeile" data-testid="eintrag">
          {onErledigt && (
            <button
              className="symbol-knopf"
              role="checkbox"
              aria-checked={!!e.done}
              aria-label={e.text}
              disabled={!bearbeitbar}
              onClick={() => onErledigt(e.id, !e.done)}
            >
              <Icon name={e.done ? 'checkbox-outline' : 'square-outline'} size={20} />
            </button>
          )}
          {bearbeitet?.id === e.id ? (
            <Eingabe
              autoFocus
              value={bearbeitet.text}
              aria-label={`${name} bearbeiten`}
              onChange={(ev) => setBearbeitet({ id: e.id, text: ev.target.value })}
              onBlur={fertig}
              onKeyDown={(ev) => {
                if (ev.key === 'Enter') fertig();
                if (ev.key === 'Escape') setBearbeitet(null);
              }}
            />
          ) : (
            <span className="eintrag-text-block" style={{ textDecoration: e.done ? 'line-through' : undefined }}>
              <span>{e.text}</span>
              {e.unter && <small>{e.unter}</small>}
            </span>
          )}
          {bearbeitbar && bearbeitet?.id !== e.id && (
            <>
              <button className="symbol-knopf" aria-label={`${name} bearbeiten`} onClick={() => setBearbeitet({ id: e.id, text: e.text })}>
                <Icon name="create-outline" size={16} />
              </button>
              <button className="symbol-knopf" aria-label={`${name} löschen`} onClick={() => onLoeschen(e.id)}>
                <Icon name="trash-outline" size={16} />
              </button>
            </>
          )}
        </div>
      ))}
    </div>
  );
}
