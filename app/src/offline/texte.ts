// Texts of the sync banner, the conflict screen and the "Nicht übertragen" notice.

const mehrzahl = (n: number, eins: string, mehrere: string) => `${n} ${n === 1 ? eins : mehrere}`;

export type BannerArt = 'konflikt' | 'sync' | 'ausstehend' | 'offline';

export interface BannerLage {
  online: boolean;
  syncing: boolean;
  pending: number;
  konflikte: number;
}

/** What the banner shows, first match wins; null when it is hidden. */
export function bannerText(l: BannerLage): { art: BannerArt; text: string } | null {
  if (l.konflikte > 0)
    return { art: 'konflikt', text: `✖ ${mehrzahl(l.konflikte, 'Änderung wurde', 'Änderungen wurden')} nicht übertragen — tippen` };
  if (l.online && l.syncing && l.pending > 0)
    return { art: 'sync', text: `↻ ${mehrzahl(l.pending, 'Änderung wird', 'Änderungen werden')} synchronisiert...` };
  if (l.online && l.pending > 0)
    return { art: 'ausstehend', text: `⚠ ${mehrzahl(l.pending, 'Änderung', 'Änderungen')} ausstehend — wird bei Verbindung übertragen` };
  if (!l.online) return { art: 'offline', text: '⚠ Offline — Daten werden lokal gespeichert' };
  return null;
}

/** The reason of a conflict in words the user understands. */
export function konfliktGrund(message: string): string {
  const m = message.toLowerCase();
  if (m.includes('row-level security') || m.includes('permission'))
    return 'Fehlende Berechtigung — dir fehlt das Recht für diese Änderung. Frag deinen Chef.';
  if (m.includes('violates') || m.includes('constraint'))
    return 'Die Daten passen nicht zu den Regeln der Datenbank (z. B. Pflichtfeld leer oder doppelter Eintrag).';
  if (m.includes('not found') || m.includes('does not exist'))
    return 'Der Eintrag, auf den sich die Änderung bezieht, gibt es nicht mehr — vielleicht hat ihn jemand gelöscht.';
  return message;
}

export const NICHT_UEBERTRAGEN = 'Nicht übertragen';

export const nichtUebertragenText = (n: number) =>
  `${mehrzahl(n, 'Änderung konnte', 'Änderungen konnten')} nicht gespeichert werden.` +
  ' Sie sind nicht verloren — tippe oben auf den roten Balken, um sie anzusehen und erneut zu versuchen.';

export const erneutGescheitertText = (n: number) =>
  `${mehrzahl(n, 'Änderung ist', 'Änderungen sind')} erneut gescheitert. Der Grund steht jeweils darunter.`;

export const nochOffenText = (n: number) =>
  `${mehrzahl(n, 'Änderung wartet', 'Änderungen warten')} noch auf die Verbindung. Sie werden übertragen, sobald du online bist.`;

export const alleWiederholenText = (n: number) => `Alle erneut versuchen (${n})`;

/** Day.month.year hours:minutes, two digits each, four-digit year (local time). */
export function zeitText(ms: number): string {
  const d = new Date(ms);
  const zz = (n: number) => String(n).padStart(2, '0');
  return `${zz(d.getDate())}.${zz(d.getMonth() + 1)}.${d.getFullYear()} ${zz(d.getHours())}:${zz(d.getMinutes())}`;
}
