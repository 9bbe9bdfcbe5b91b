// The result box "Ergebnis" with its four collapsible breakdowns.
import { formatHours } from '../../../core/timecalc';
import { tageText, type Aufteilung, type Ergebnis } from './ergebnis';

function Aufklapp({ titel, zeilen, offen }: { titel: string; zeilen: Aufteilung[]; offen?: boolean }) {
  if (!zeilen.length) return null;
  return (
    <details open={offen} className="hl-aufteilung" data-testid={`aufteilung-${titel}`}>
      <summary>{titel}</summary>
      <ul>
        {zeilen.map((z) => (
          <li key={z.key}>
            {z.farbe && <span className="abw-punkt" style={{ background: z.farbe }} />}
            <span className="hl-wachsen">{z.label}</span>
            <b>{formatHours(z.minuten)}</b>
            <small>{z.anteil ?? (z.tage !== undefined ? tageText(z.tage) : '')}</small>
          </li>
        ))}
      </ul>
    </details>
  );
}

export function ErgebnisBox({ e }: { e: Ergebnis | null }) {
  if (!e) return null;
  return (
    <section className="karte hl-ergebnis" data-testid="ergebnis">
      <h3>Ergebnis</h3>
      <div className="hl-ergebnis-zeile">
        {e.zeile.map((t, i) => (i === 0 ? <b key={i}>{t}</b> : <span key={i}>{t}</span>))}
      </div>
      <Aufklapp titel="Nach Mitarbeiter" zeilen={e.nachMitarbeiter} offen />
      <Aufklapp titel="Nach Projekt" zeilen={e.nachProjekt} />
      <Aufklapp titel="Nach Rapport" zeilen={e.nachRapport} />
      <Aufklapp titel="Nach Tätigkeit" zeilen={e.nachTaetigkeit} />
    </section>
  );
}
