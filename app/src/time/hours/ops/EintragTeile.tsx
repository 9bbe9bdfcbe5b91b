// Pieces of one listed entry shared by the table row and the card: project cell with the
// unassigned mark and its proposal, time text, site-report badges and the entry's notes.
import { useRef, type PointerEvent } from 'react';
import type { ProjektVorschlag } from '../../../core/hours';
import { formatHours } from '../../../core/timecalc';
import type { Eintrag } from '../store';
import { BearbeitetVerlauf } from './BearbeitetVerlauf';
import { istUnzugeordnet, istWerkstatt } from '../gemeinsam/orte';
import { dauerKurz, ortText, type Werkstatt } from './eintrag';

export interface ZeilenUmfeld {
  werkstatt: Werkstatt;
  vorschlag(text: string): ProjektVorschlag | null;
  weiseZu(e: Eintrag, v: ProjektVorschlag): void;
}

export function ProjektZelle({ e, u }: { e: Eintrag; u: ZeilenUmfeld }) {
  if (istWerkstatt(e, u.werkstatt)) return <span>{e.site}</span>;
  if (!istUnzugeordnet(e, u.werkstatt)) return <span>{e.site}</span>;
  const v = ortText(e) ? u.vorschlag(ortText(e)) : null;
  return (
    <span className="hl-projekt">
      {ortText(e) && <span>{ortText(e)}</span>}
      <span className="abw-badge beantragt">Nicht zugeordnet</span>
      {v && (
        <button className="hl-vorschlag" onClick={() => u.weiseZu(e, v)}>
          → {v.projectName}
        </button>
      )}
    </span>
  );
}

export function zeitText(e: Eintrag): string {
  const pause = Math.max(0, parseInt(String(e.pauseMin), 10) || 0);
  return `${e.from}–${e.to}${pause > 0 ? ` Pause ${formatHours(pause)}` : ''}`;
}

export function RapportBadges({ e }: { e: Eintrag }) {
  return (
    <span className="hl-chips">
      {(e.rapport ?? []).map((r) => (
        <span key={r.categoryId} className="abw-badge" style={{ borderLeft: `3px solid ${r.categoryColor}` }}>
          {r.categoryName}: {dauerKurz(r.minutes)}
        </span>
      ))}
    </span>
  );
}

export function EintragNotizen({ e }: { e: Eintrag }) {
  const fremd = e.createdBy && e.createdBy !== e.userId;
  if (!e.modifiedAt && !fremd && !e.note && !e.taetigkeit) return null;
  return (
    <div className="hl-notizen">
      <BearbeitetVerlauf eintrag={e} />
      {fremd && <small>Erstellt von {e.createdByName}</small>}
      {e.taetigkeit && <small>{e.taetigkeit}</small>}
      {e.note && <small>{e.note}</small>}
    </div>
  );
}

/** Long press (500 ms) on an element; a short tap stays a tap. */
export function useLangDruck(onLang: () => void) {
  const timer = useRef<number | null>(null);
  const stop = () => {
    if (timer.current !== null) window.clearTimeout(timer.current);
    timer.current = null;
  };
  return {
    onPointerDown: (ev: PointerEvent) => {
      if (ev.button !== 0) return;
      stop();
      timer.current = window.setTimeout(onLang, 500);
    },
    onPointerUp: stop,
    onPointerLeave: stop,
  };
}
