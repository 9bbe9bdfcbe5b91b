// A person's cut-off ("persönlicher Stichtag"): what the account counts from, and writing it
// (admins only; the server refuses everybody else).
import { formatKontoDatum } from '../../core/timeaccount';
import { protokolliereFehler, zeigeFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';

export interface StartLage {
  /** account start ("YYYY-MM-DD") or "" */
  start: string;
  orgCutoff: string | null | undefined;
  personCutoff: string | null | undefined;
  /** the person's earliest entry or "" */
  erster: string;
}

/** The line that explains where the account starts. */
export function startText(l: StartLage): string {
  if (!l.start) return 'Noch kein Eintrag erfasst — es gibt noch kein Stundenkonto';
  const ab = formatKontoDatum(l.start);
  const quelle = l.personCutoff && l.start === l.personCutoff.slice(0, 10) ? ' — persönlicher Stichtag'
    : l.orgCutoff && l.start === l.orgCutoff.slice(0, 10) ? ' — betriebsweiter Konto-Nullpunkt' : null;
  if (quelle === null) return `Kein eigener Stichtag — es zählt ab dem ersten Eintrag am ${ab}`;
  return `Zählt ab ${ab}${quelle}${l.erster ? `. Erster Eintrag war am ${formatKontoDatum(l.erster)}` : ''}`;
}

/** How many entries before the start no longer count. */
export const ausgeblendetText = (n: number) =>
  n === 0 ? 'Es gibt keine Einträge vor diesem Tag.'
    : n === 1 ? '1 Eintrag davor zählt nicht mehr (bleibt sichtbar).'
      : `${n} Einträge davor zählen nicht mehr (bleiben sichtbar).`;

/** The organisation's cut-off beside a personal one: the later date wins. */
export const betriebsText = (orgCutoff: string) =>
  `Betriebsweit zählt das Konto ab ${formatKontoDatum(orgCutoff)}. Es gilt immer das spätere Datum.`;

/** The date picker's first value: the current cut-off, else the first of this month. */
export const vorschlag = (personCutoff: string | null | undefined, heute: string) =>
  personCutoff ? personCutoff.slice(0, 10) : `${heute.slice(0, 8)}01`;

/** Writes the person's cut-off (null removes it); false after the failure was shown. */
export async function setzeStichtag(userId: string, datum: string | null): Promise<boolean> {
  const { data, error } = await supabase.from('profiles').update({ balance_start_date: datum }).eq('id', userId).select('id');
  // A refused row comes back as no row at all.
  const fehler = error ?? (data?.length ? null : { message: 'Der Stundenkonto-Start wurde nicht gespeichert.' });
  if (!protokolliereFehler(fehler, 'Der Stundenkonto-Start')) return true;
  zeigeFehler(fehler!.message);
  return false;
}
