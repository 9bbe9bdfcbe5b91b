// Period figures of the Go overview: range choice with arrows, Ist / Soll / difference, the month
// lines of a quarter or year, and the completeness of the range with its calendar.
import { useEffect, useState } from 'react';
import { formatHours } from '../../core/timecalc';
import { MONTH_NAMES_DE, parseDateStr } from '../../core/calendar';
import { differenzText, periodenZahlen, vollstaendigkeit, type EintragLike, type Tag } from '../../core/timeaccount';
import type { AbsenceLike } from '../../core/absences';
import { speicher } from '../../data/local/speicher';
import { Eingabe, Icon, Knopf } from '../../ui';
import {
  PERIODE_ARTEN,
  PERIODE_SCHLUESSEL,
  jahresMonat,
  lesePeriode,
  monateIn,
  periode,
  speicherText,
  verschiebePeriode,
  type Periode,
  type PeriodeWahl,
} from './periode';

export interface Rechengrundlage {
  /** account start of the own account, null without one */
  start: string | null;
  /** the person's work days and daily target for Soll */
  sollTage: readonly number[];
  tagesMinuten: number;
  /** the organisation's work days for completeness and the simple yearly target */
  betriebsTage: readonly number[];
  bundesland: string | null | undefined;
  heute: string;
}

const balkenFarbe = (prozent: number) =>
  prozent >= 100 ? 'var(--success)' : prozent >= 80 ? 'var(--warning)' : 'var(--error)';

export function Balken({ prozent }: { prozent: number }) {
  return (
    <div className="konto-balken">
      <div style={{ width: `${prozent}%`, background: balkenFarbe(prozent) }} />
    </div>
  );
}

/** The range choice, remembered on the device. */
export function usePeriodenWahl(heute: string): [PeriodeWahl, (w: PeriodeWahl) => void] {
  const [wahl, setWahl] = useState<PeriodeWahl>(() => lesePeriode(null, heute));
  useEffect(() => {
    void speicher.getItem(PERIODE_SCHLUESSEL).then((t) => setWahl(lesePeriode(t, heute)));
  }, [heute]);
  const aendern = (w: PeriodeWahl) => {
    setWahl(w);
    void speicher.setItem(PERIODE_SCHLUESSEL, speicherText(w));
  };
  return [wahl, aendern];
}

const TAG_TEXT: Record<Tag['art'], string> = {
  erfasst: 'Erfasst', fehlt: 'Fehlt', abwesend: '', feiertag: '', zukunft: '', frei: '',
};

/** The days of a range as a week grid; a tap on a working day opens it for recording. */
function Kalender({ tage, onTag }: { tage: readonly Tag[]; onTag(datum: string): void }) {
  const erster = parseDateStr(tage[0]?.date ?? '');
  const luecke = erster ? (erster.getDay() + 6) % 7 : 0;
  return (
    <div className="konto-kalender" data-testid="vollstaendigkeit-kalender">
      {Array.from({ length: luecke }, (_, i) => <span key={`l${i}`} />)}
      {tage.map((t) => (
        <button
          key={t.date}
          type="button"
          className={t.art}
          data-art={t.art}
          aria-label={`${t.date} ${t.name || TAG_TEXT[t.art]}`}
          disabled={t.art === 'frei'}
          onClick={() => onTag(t.date)}
        >
          {Number(t.date.slice(8))}
          <small>{t.name || TAG_TEXT[t.art]}</small>
        </button>
      ))}
    </div>
  );
}

/** Range kinds, arrows and the custom dates. */
export function PeriodenLeiste({ wahl, setWahl, arten = PERIODE_ARTEN }: {
  wahl: PeriodeWahl;
  setWahl(w: PeriodeWahl): void;
  arten?: typeof PERIODE_ARTEN;
}) {
  return (
    <>
      <div className="segmente konto-arten" role="tablist" aria-label="Zeitraum">
        {arten.map(({ art, label }) => (
          <button key={art} role="tab" aria-pressed={wahl.range === art} aria-selected={wahl.range === art}
            onClick={() => setWahl({ ...wahl, range: art })}>
            {label}
          </button>
        ))}
      </div>
      <div className="konto-leiste">
        <Knopf art="sekundaer" aria-label="Zurück" onClick={() => setWahl(verschiebePeriode(wahl, -1))}>
          <Icon name="chevron-back-outline" size={18} />
        </Knopf>
        <strong data-testid="periode-label">{periode(wahl).label}</strong>
        <Knopf art="sekundaer" aria-label="Weiter" onClick={() => setWahl(verschiebePeriode(wahl, 1))}>
          <Icon name="chevron-forward-outline" size={18} />
        </Knopf>
      </div>
      {wahl.range === 'benutzerdefiniert' && (
        <div className="konto-leiste">
          <Eingabe type="date" aria-label="Von" value={wahl.customFrom} onChange={(e) => e.target.value && setWahl({ ...wahl, customFrom: e.target.value })} />
          <Eingabe type="date" aria-label="Bis" value={wahl.customTo} onChange={(e) => e.target.value && setWahl({ ...wahl, customTo: e.target.value })} />
        </div>
      )}
    </>
  );
}

/** The year's month lines: Ist up to today, days with entries and the simple target. */
export function JahresZeilen({ eintraege, p, betriebsTage, tagesMinuten, heute, proPerson }: {
  eintraege: readonly (EintragLike & { user_id?: string })[];
  p: Periode;
  betriebsTage: readonly number[];
  tagesMinuten: number;
  heute: string;
  proPerson?: boolean;
}) {
  return (
    <ul style={{ listStyle: 'none', padding: 0 }} data-testid="jahr-monate">
      {monateIn(p).map((m) => {
        const j = jahresMonat(eintraege, m, betriebsTage, tagesMinuten, heute, proPerson);
        return (
          <li key={m.monat} className="konto-zeile">
            <span>{MONTH_NAMES_DE[m.monat - 1]}</span>
            <span>{formatHours(j.istMin)}</span>
            <span>{j.tage} {j.tage === 1 ? 'Tag' : 'Tage'}</span>
            <span>Soll {formatHours(j.sollMin)}</span>
          </li>
        );
      })}
    </ul>
  );
}

export function PeriodenKarte({ wahl, eintraege, abwesenheiten, basis, abgeschlossen, onTag }: {
  wahl: PeriodeWahl;
  /** the closed months of the range ("März 2026") */
  abgeschlossen: readonly string[];
  eintraege: readonly EintragLike[];
  abwesenheiten: readonly AbsenceLike[];
  basis: Rechengrundlage;
  onTag(datum: string): void;
}) {
  const { heute } = basis;
  const p = periode(wahl);
  const zahlenBis = (von: string, bis: string) =>
    periodenZahlen(eintraege, abwesenheiten, von, bis, basis.start, basis.sollTage, basis.bundesland, basis.tagesMinuten, heute);
  const voll = (von: string, bis: string) =>
    vollstaendigkeit('eigene', eintraege, abwesenheiten, von, bis, basis.betriebsTage, basis.bundesland, heute);
  const zahlen = zahlenBis(p.von, p.bis);
  const v = voll(p.von, p.bis);

  return (
    <section className="karte konto-karte" data-testid="perioden-karte">
      {abgeschlossen.map((m) => (
        <div key={m} className="konto-zeile" data-testid="periode-abgeschlossen" style={{ color: 'var(--sub)' }}>
          <span><Icon name="lock-closed-outline" size={14} /> {m} ist abgeschlossen – schreibgeschützt.</span>
        </div>
      ))}
      <div className="konto-zahlen">
        <div><small>Ist</small><strong data-testid="periode-ist">{formatHours(zahlen.istMin)}</strong></div>
        <div><small>Soll</small><strong data-testid="periode-soll">{formatHours(zahlen.sollMin)}</strong></div>
        <div><small>Differenz</small><strong data-testid="periode-diff">{zahlen.diffText}</strong></div>
      </div>

      {wahl.range === 'quartal' && (
        <ul style={{ listStyle: 'none', padding: 0 }} data-testid="quartal-monate">
          {monateIn(p).map((m) => {
            const name = MONTH_NAMES_DE[m.monat - 1];
            if (m.von > heute)
              return <li key={m.monat} className="konto-zeile"><span>{name}</span><span>—</span><small>Noch keine Einträge</small></li>;
            const ist = zahlenBis(m.von, m.bis < heute ? m.bis : heute).istMin;
            const soll = zahlenBis(m.von, m.bis).sollMin;
            return (
              <li key={m.monat} className="konto-zeile">
                <span>{name}</span>
                <span>{formatHours(ist)} / {formatHours(soll)}</span>
                <span>{differenzText(ist - soll)}</span>
                <span>{voll(m.von, m.bis).prozent} %</span>
              </li>
            );
          })}
        </ul>
      )}
      {wahl.range === 'jahr' && (
        <JahresZeilen eintraege={eintraege} p={p} betriebsTage={basis.betriebsTage} tagesMinuten={basis.tagesMinuten} heute={heute} />
      )}

      <h4 style={{ margin: '10px 0 4px' }}>Vollständigkeit</h4>
      <div className="konto-zeile">
        <span data-testid="periode-vollstaendig">{v.erfasst}/{v.soll} Tage</span>
        <strong>{v.prozent} %</strong>
      </div>
      <Balken prozent={v.prozent} />
      {(wahl.range === 'woche' || wahl.range === 'monat' || wahl.range === 'benutzerdefiniert') && (
        <Kalender tage={v.tage} onTag={onTag} />
      )}
    </section>
  );
}
