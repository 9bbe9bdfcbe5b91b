// Form helpers of the registration and profile screens.
export const GEWERKE = [
  'Zimmerei',
  'Schreinerei',
  'Dachdeckerei',
  'Malerbetrieb',
  'Elektro',
  'Sanitär / Heizung',
  'Trockenbau',
  'Fliesenleger',
  'Maurer',
  'Gerüstbau',
  'Garten- / Landschaftsbau',
  'Metallbau',
  'Sonstiges',
] as const;

// "TT.MM.JJJJ" while typing: digits and points only, at most 10 characters, a point
// added after the day and after the month (not while deleting).
export function geburtstagEingabe(neu: string, alt: string): string {
  let t = neu.replace(/[^\d.]/g, '');
  if (t.length > alt.length) {
    if (/^\d{2}$/.test(t) || /^\d{1,2}\.\d{2}$/.test(t)) t += '.';
  }
  return t.slice(0, 10);
}

// "TT.MM.JJJJ" -> "YYYY-MM-DD" when the text has three parts; otherwise null.
export function geburtstagIso(text: string): string | null {
  const teile = text.trim().split('.');
  if (teile.length !== 3 || teile.some((t) => t === '')) return null;
  const [tag, monat, jahr] = teile;
  return `${jahr}-${monat.padStart(2, '0')}-${tag.padStart(2, '0')}`;
}

// "YYYY-MM-DD" -> "TT.MM.JJJJ" for the input field.
export function geburtstagAnzeige(iso: string | null | undefined): string {
  if (!iso) return '';
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(iso);
  return m ? `${m[3]}.${m[2]}.${m[1]}` : '';
}

export function initialen(name: string | null | undefined): string {
  const worte = (name ?? '').trim().split(/\s+/).filter(Boolean).slice(0, 2);
  return worte.map((w) => w[0]!.toUpperCase()).join('') || '?';
}

// Guard order of the organisation setting writes; the server's policies enforce the same.
export function pruefeOrgSchreibrecht(
  lage: { angemeldet: boolean; organisation: boolean; admin: boolean; besitzer: boolean },
  adminText: string,
  nurBesitzer = false,
): string | null {
  if (!lage.angemeldet) return 'Nicht eingeloggt';
  if (!lage.organisation) return 'Keine Organisation';
  if (nurBesitzer) return lage.besitzer ? null : 'Nur der Besitzer kann diese Einstellung ändern';
  if (!lage.admin) return adminText;
  return null;
}
