// Completeness of recorded days for a range: per person filled / due with a bar and either the
// missing days or (week view) one dot per day, and the total. The rule decides which absences
// free or fill a day. With `onErinnern` each person gets a bell and the list "Mehrere erinnern".
import { toDateStr } from '../../core/calendar';
import { vollstaendigkeit, type EintragLike, type Regel, type Tag } from '../../core/timeaccount';
import type { AbsenceLike } from '../../core/absences';
import { Icon, Knopf } from '../../ui';
import { Balken } from './PeriodenKarte';
import { vorauswahl } from './erinnerung';

export interface VollstaendigkeitPerson {
  id: string;
  name: string;
  eintraege: readonly EintragLike[];
  abwesenheiten: readonly AbsenceLike[];
}

const PUNKT: Partial<Record<Tag['art'], [string, string]>> = {
  erfasst: ['Erfasst', 'var(--success)'],
  fehlt: ['Fehlt', 'var(--error)'],
  abwesend: ['Abwesend', 'var(--info)'],
  feiertag: ['Abwesend', 'var(--info)'],
  zukunft: ['Zukunft', 'var(--border)'],
};

function Punkte({ tage }: { tage: readonly Tag[] }) {
  return (
    <span className="konto-punkte">
      {tage.map((t) => {
        const p = PUNKT[t.art];
        return p ? <span key={t.date} title={`${t.date}: ${t.name || p[0]}`} data-art={t.art} style={{ background: p[1] }} /> : null;
      })}
    </span>
  );
}

export function Vollstaendigkeit({ personen, von, bis, workDays, bundesland, regel = 'teamOps', punkte, onErinnern }: {
  personen: readonly VollstaendigkeitPerson[];
  von: string;
  bis: string;
  workDays: readonly number[];
  bundesland: string | null | undefined;
  regel?: Regel;
  /** week view: one dot per day instead of the missing days */
  punkte?: boolean;
  onErinnern?(ids: string[]): void;
}) {
  const heute = toDateStr(new Date());
  const zeilen = personen.map((p) => ({
    p, v: vollstaendigkeit(regel, p.eintraege, p.abwesenheiten, von, bis, workDays, bundesland, heute),
  }));
  const erfasst = zeilen.reduce((s, z) => s + z.v.erfasst, 0);
  const soll = zeilen.reduce((s, z) => s + z.v.soll, 0);
  return (
    <section className="karte konto-karte" data-testid="vollstaendigkeit">
      <div className="konto-leiste">
        <h3 style={{ margin: 0, flex: 1 }}>Vollständigkeit</h3>
        {onErinnern && zeilen.length > 0 && (
          <Knopf art="sekundaer" onClick={() => onErinnern(vorauswahl(zeilen.map((z) => ({ id: z.p.id, prozent: z.v.prozent }))))}>
            Mehrere erinnern
          </Knopf>
        )}
      </div>
      <div data-testid="vollstaendigkeit-gesamt">Gesamt {erfasst}/{soll}</div>
      <ul style={{ listStyle: 'none', padding: 0 }}>
        {zeilen.map(({ p, v }) => (
          <li key={p.id} data-testid="vollstaendigkeit-zeile" data-person={p.id} style={{ padding: '6px 0' }}>
            <div className="konto-zeile">
              <span style={{ flex: 1 }}>{p.name}</span>
              <span data-testid="vollstaendigkeit-zahl">{v.erfasst}/{v.soll}</span>
              {onErinnern && (
                <button type="button" className="rund-knopf" aria-label={`${p.name} erinnern`} onClick={() => onErinnern([p.id])}>
                  <Icon name="notifications-outline" size={16} />
                </button>
              )}
            </div>
            <Balken prozent={v.prozent} />
            {punkte ? <Punkte tage={v.tage} /> : <small data-testid="vollstaendigkeit-fehlt">{v.fehltText}</small>}
          </li>
        ))}
      </ul>
    </section>
  );
}
