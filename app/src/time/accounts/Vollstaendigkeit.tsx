// Completeness of recorded days for a range: per person filled / due with a bar and the
// missing days, and the total. The rule decides which absences free or fill a day.
import { toDateStr } from '../../core/calendar';
import { vollstaendigkeit, type EintragLike, type Regel } from '../../core/timeaccount';
import type { AbsenceLike } from '../../core/absences';

export interface VollstaendigkeitPerson {
  id: string;
  name: string;
  eintraege: readonly EintragLike[];
  abwesenheiten: readonly AbsenceLike[];
}

const balkenFarbe = (prozent: number) =>
  prozent >= 100 ? 'var(--success)' : prozent >= 80 ? 'var(--warning)' : 'var(--error)';

export function Vollstaendigkeit({ personen, von, bis, workDays, bundesland, regel = 'teamOps' }: {
  personen: readonly VollstaendigkeitPerson[];
  von: string;
  bis: string;
  workDays: readonly number[];
  bundesland: string | null | undefined;
  regel?: Regel;
}) {
  const heute = toDateStr(new Date());
  const zeilen = personen.map((p) => ({
    p, v: vollstaendigkeit(regel, p.eintraege, p.abwesenheiten, von, bis, workDays, bundesland, heute),
  }));
  const erfasst = zeilen.reduce((s, z) => s + z.v.erfasst, 0);
  const soll = zeilen.reduce((s, z) => s + z.v.soll, 0);
  return (
    <section className="karte" data-testid="vollstaendigkeit">
      <h3>Vollständigkeit</h3>
      <div data-testid="vollstaendigkeit-gesamt">Gesamt {erfasst}/{soll}</div>
      <ul style={{ listStyle: 'none', padding: 0 }}>
        {zeilen.map(({ p, v }) => (
          <li key={p.id} data-testid="vollstaendigkeit-zeile" style={{ padding: '6px 0' }}>
            <div style={{ display: 'flex', justifyContent: 'space-between' }}>
              <span>{p.name}</span>
              <span>{v.erfasst}/{v.soll}</span>
            </div>
            <div style={{ height: 6, background: 'var(--border)', borderRadius: 3 }}>
              <div style={{ width: `${v.prozent}%`, height: 6, borderRadius: 3, background: balkenFarbe(v.prozent) }} />
            </div>
            <small>{v.fehltText}</small>
          </li>
        ))}
      </ul>
    </section>
  );
}
