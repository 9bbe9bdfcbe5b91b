// The monthly report's parts from the rows read: figures (core), change blocks, head and texts.
import type { Organization } from '../../../accounts/types';
import { toDateStr } from '../../../core/calendar';
import type { AenderungsBlock, MonatsberichtKopf } from '../../../core/documents';
import { aenderungsZeilen, monatsbericht, type AenderungsWerte, type EintragLike, type Monatsbericht } from '../../../core/timeaccount';
import { betriebRegeln, type Abwesenheit } from '../../absences/regeln';
import type { Abschluss } from '../abschlussListe';

export interface BerichtPerson {
  id: string;
  name: string | null;
  daily_hours: number | null;
  work_days: number[] | null;
  balance_start_date: string | null;
}

/** A row of `time_entry_changes` as the report reads it (`entry_id` may be null). */
export interface AenderungsZeile {
  id: string;
  entry_id: string | null;
  changed_by: string | null;
  old_values: AenderungsWerte | null;
  new_values: AenderungsWerte | null;
  created_at: string;
}

export interface BerichtDaten {
  jahr: number;
  monat: number;
  eintraege: EintragLike[];
  abwesenheiten: Abwesenheit[];
  ersterEintrag: string | null;
  /** Newest first. */
  aenderungen: AenderungsZeile[];
  person: BerichtPerson;
  abschluss: Abschluss | null;
  /** Names of changers and the closer by id. */
  namen: ReadonlyMap<string, string>;
}

/** Local "YYYY-MM-DDTHH:MM" of an instant; "" when unreadable. */
export function lokalerZeitpunkt(iso: string | null | undefined): string {
  const d = new Date(iso ?? '');
  if (Number.isNaN(d.getTime())) return '';
  const zwei = (n: number) => String(n).padStart(2, '0');
  return `${toDateStr(d)}T${zwei(d.getHours())}:${zwei(d.getMinutes())}`;
}

export function berichtZahlen(d: BerichtDaten, org: Organization | null | undefined, heute: string): Monatsbericht {
  return monatsbericht(d.eintraege, d.abwesenheiten, d.jahr, d.monat, betriebRegeln(org), d.person,
    org?.balance_start_date, d.person.balance_start_date, d.ersterEintrag, heute);
}

/** One block per change row that touched a shown field; crew summaries and the like drop out. */
export function aenderungsBloecke(d: BerichtDaten): AenderungsBlock[] {
  return d.aenderungen
    .map((a) => ({
      zeitpunkt: lokalerZeitpunkt(a.created_at),
      bearbeiter: (a.changed_by && d.namen.get(a.changed_by)) || '',
      zeilen: aenderungsZeilen(a.old_values, a.new_values),
    }))
    .filter((b) => b.zeilen.length > 0);
}

export function berichtKopf(d: BerichtDaten, org: Organization | null | undefined): MonatsberichtKopf {
  const am = lokalerZeitpunkt(d.abschluss?.locked_at);
  return {
    year: d.jahr,
    month: d.monat,
    person: d.person.name ?? '',
    organisation: org?.name ?? '',
    abgeschlossenAm: d.abschluss ? am.slice(0, 10) : '',
    abgeschlossenVon: (d.abschluss?.locked_by && d.namen.get(d.abschluss.locked_by)) || '',
  };
}
