// A day's finished stamps with their times, booked pause and net time; a tap opens the editor.
import { useState } from 'react';
import { entryEnd, listPauseText, reviewTotals, stampNetMinutes } from '../../../core/stamp';
import { formatHours } from '../../../core/timecalc';
import { ListenBearbeiten } from './StempelBearbeiten';
import type { Stempel } from './stempel';

export function StempelListe({ titel, liste, onAendern }: { titel: string; liste: Stempel[]; onAendern(l: Stempel[]): void }) {
  const [offen, setOffen] = useState<number | null>(null);
  const summe = reviewTotals(liste).totalMinutes;
  return (
    <section className="karte st-karte" data-testid="stempel-liste" aria-label={titel}>
      <h3>{titel}</h3>
      <ul className="st-stempel">
        {liste.map((st, i) => (
          <li key={st.id}>
            <button onClick={() => setOffen(i)} data-testid="stempel-zeile">
              <span>{st.site || 'Ohne Projekt'}</span>
              <small>
                {st.roundedFrom} – {entryEnd(st)}
                {listPauseText(st.pauseMin)}
              </small>
              <strong>{formatHours(stampNetMinutes(st) ?? 0)}</strong>
            </button>
          </li>
        ))}
      </ul>
      <p className="st-sub">Gesamt: {formatHours(summe)}</p>
      {offen !== null && <ListenBearbeiten liste={liste} index={offen} onAendern={onAendern} onClose={() => setOffen(null)} />}
    </section>
  );
}
