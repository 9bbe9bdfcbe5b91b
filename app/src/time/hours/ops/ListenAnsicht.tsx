// The listed days: a table on wide windows, one card per entry on narrow ones; each day ends
// with its total. Entries carry their menu and, while selecting, a check box.
import { formatDateShort, weekdayShort } from '../../../core/calendar';
import { formatHours } from '../../../core/timecalc';
import type { Eintrag } from '../store';
import { allgemeinMinuten } from './eintrag';
import { EintragMenue, type MenueAktionen } from './EintragMenue';
import { EintragNotizen, ProjektZelle, RapportBadges, useLangDruck, zeitText, type ZeilenUmfeld } from './EintragTeile';
import type { ListenTagZeilen, ListenZeile } from './listenFilter';

export interface Auswahl {
  an: boolean;
  ids: ReadonlySet<string>;
}

export interface ListenProps {
  tage: ListenTagZeilen<Eintrag>[];
  team: boolean;
  breit: boolean;
  umfeld: ZeilenUmfeld;
  aktionen: MenueAktionen;
  darfMenue(e: Eintrag): boolean;
  darfAuswaehlen: boolean;
  auswahl: Auswahl;
  waehle(e: Eintrag): void;
}

const tagDatum = (datum: string) => new Date(`${datum}T00:00:00`);
const kurzDatum = (datum: string) => `${formatDateShort(tagDatum(datum))} ${weekdayShort(tagDatum(datum))}`;

function Markierung({ e, p }: { e: Eintrag; p: ListenProps }) {
  if (p.auswahl.an) {
    return <input type="checkbox" aria-label="Auswählen" checked={p.auswahl.ids.has(e.id)} onChange={() => p.waehle(e)} />;
  }
  return p.darfAuswaehlen ? (
    <button className="hl-auswaehlen" onClick={() => p.waehle(e)}>
      Auswählen
    </button>
  ) : null;
}

function Zeile({ z, datum, p }: { z: ListenZeile<Eintrag>; datum: string; p: ListenProps }) {
  const e = z.eintrag;
  const lang = useLangDruck(() => !p.auswahl.an && p.waehle(e));
  const allgemein = allgemeinMinuten(e);
  const menue = p.darfMenue(e) && !p.auswahl.an && <EintragMenue eintrag={e} aktionen={p.aktionen} />;
  if (!p.breit) {
    return (
      <li className="karte hl-karte" data-testid="eintrag" {...lang}>
        <div className="hl-karte-kopf">
          <Markierung e={e} p={p} />
          <b className="hl-wachsen">
            <ProjektZelle e={e} u={p.umfeld} />
          </b>
          <b>{formatHours(z.netto)}</b>
          {menue}
        </div>
        <div className="hl-sub">
          {kurzDatum(datum)} · {zeitText(e)}
          {p.team && ` · ${e.userName}`}
        </div>
        <RapportBadges e={e} />
        <EintragNotizen e={e} />
      </li>
    );
  }
  return (
    <tr data-testid="eintrag" {...lang}>
      <td>
        <Markierung e={e} p={p} /> {kurzDatum(datum)}
      </td>
      {p.team && <td>{e.userName}</td>}
      <td>
        <ProjektZelle e={e} u={p.umfeld} />
        <EintragNotizen e={e} />
      </td>
      <td>{zeitText(e)}</td>
      <td>{allgemein === null ? '—' : formatHours(allgemein)}</td>
      <td>
        <RapportBadges e={e} />
      </td>
      <td>
        <b>{formatHours(z.netto)}</b>
      </td>
      <td>{menue}</td>
    </tr>
  );
}

const tagesSumme = (t: ListenTagZeilen) => `${formatDateShort(tagDatum(t.datum))} Gesamt ${formatHours(t.summe)}`;

export function ListenAnsicht(p: ListenProps) {
  if (!p.tage.length) return <div className="leer">Keine Einträge im Zeitraum</div>;
  if (!p.breit) {
    return (
      <div className="hl-karten">
        {p.tage.map((t) => (
          <ul key={t.datum} className="hl-tag">
            {t.zeilen.map((z) => (
              <Zeile key={z.eintrag.id} z={z} datum={t.datum} p={p} />
            ))}
            <li className="hl-tagessumme" data-testid="tagessumme">
              {tagesSumme(t)}
            </li>
          </ul>
        ))}
      </div>
    );
  }
  const spalten = p.team ? 8 : 7;
  return (
    <table className="hl-tabelle">
      <thead>
        <tr>
          <th>Datum</th>
          {p.team && <th>MA</th>}
          <th>Projekt</th>
          <th>Zeit</th>
          <th>Allgemein</th>
          <th>Rapport</th>
          <th>Gesamt</th>
          <th aria-label="Menü" />
        </tr>
      </thead>
      {p.tage.map((t) => (
        <tbody key={t.datum}>
          {t.zeilen.map((z) => (
            <Zeile key={z.eintrag.id} z={z} datum={t.datum} p={p} />
          ))}
          <tr className="hl-tagessumme" data-testid="tagessumme">
            <td colSpan={spalten}>{tagesSumme(t)}</td>
          </tr>
        </tbody>
      ))}
    </table>
  );
}
