// Month closures of the office: who is listed and the texts.
import type { Row } from '../../data/generated/rows';
import type { Mitglied } from '../absences/useMitglieder';

export type Abschluss = Row<'month_closures'>;

const MONATE = ['Januar', 'Februar', 'März', 'April', 'Mai', 'Juni', 'Juli', 'August', 'September', 'Oktober',
  'November', 'Dezember'];

/** "März 2026" */
export const monatText = (jahr: number, monat: number) => `${MONATE[monat - 1]} ${jahr}`;

/** The month before or after. */
export function verschiebeMonat(jahr: number, monat: number, schritt: number): { jahr: number; monat: number } {
  const n = jahr * 12 + (monat - 1) + schritt;
  return { jahr: Math.floor(n / 12), monat: (n % 12) + 1 };
}

export interface AbschlussZeile {
  person: Mitglied;
  abschluss: Abschluss | null;
}

/** Every member who is no admin (guest workers have no profile), with the month's closure. */
export function abschlussZeilen(mitglieder: readonly Mitglied[], abschluesse: readonly Abschluss[], jahr: number,
  monat: number): AbschlussZeile[] {
  return mitglieder
    .filter((m) => m.role !== 'admin')
    .map((person) => ({
      person,
      abschluss: abschluesse.find((a) => a.user_id === person.id && a.year === jahr && a.month === monat) ?? null,
    }));
}

/** "10.03.2026" of a stored instant, in local time. */
export function abschlussDatum(a: Abschluss): string {
  const d = new Date(a.locked_at ?? '');
  return Number.isNaN(d.getTime()) ? '' : d.toLocaleDateString('de-DE', { day: '2-digit', month: '2-digit', year: 'numeric' });
}
