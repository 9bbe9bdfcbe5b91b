// Main entries of the Operations sidebar, with their paths and icons.
export type MainGate = 'pinned' | 'polier' | 'admin' | null;

export interface MainEintrag {
  key: string;
  label: string;
  gate: MainGate;
}

export const OPERATIONS_MAIN_CATALOG: readonly MainEintrag[] = [
  { key: 'dashboard', label: 'Dashboard', gate: 'pinned' },
  { key: 'stunden', label: 'Stunden', gate: null },
  { key: 'baustellen', label: 'Projekte', gate: null },
  { key: 'material', label: 'Material', gate: 'polier' },
  { key: 'aufgaben', label: 'Aufgaben', gate: null },
  { key: 'kalender', label: 'Kalender', gate: 'polier' },
  { key: 'kontakte', label: 'Team & Kontakte', gate: 'polier' },
  { key: 'papierkorb', label: 'Papierkorb', gate: 'polier' },
  { key: 'einstellungen', label: 'Einstellungen', gate: 'admin' },
  { key: 'hilfe', label: 'So funktioniert\nBrixel', gate: null },
];

export const MAIN_TAB_HREF: Record<string, string> = {
  dashboard: '/(operations)',
  stunden: '/(operations)/stunden',
  baustellen: '/(operations)/baustellen',
  material: '/(operations)/material',
  inventar: '/(operations)/inventar',
  aufgaben: '/(operations)/aufgaben',
  kalender: '/(operations)/kalender',
  kontakte: '/(operations)/kontakte',
  papierkorb: '/(operations)/papierkorb',
  einstellungen: '/(operations)/einstellungen',
  hilfe: '/(operations)/hilfe',
};

export const MAIN_TAB_IONICON: Record<string, string> = {
  dashboard: 'home-outline',
  stunden: 'time-outline',
  baustellen: 'business-outline',
  material: 'cube-outline',
  inventar: 'construct-outline',
  aufgaben: 'checkbox-outline',
  kalender: 'calendar-outline',
  kontakte: 'people-outline',
  papierkorb: 'trash-outline',
  einstellungen: 'settings-outline',
  hilfe: 'help-circle-outline',
};

// Go tab bar: five tabs in this order.
export const GO_TABS = [
  { key: 'index', label: 'Start', icon: 'home-outline', route: '/(go)' },
  { key: 'stunden', label: 'Stunden', icon: 'time-outline', route: '/(go)/stunden' },
  { key: 'material', label: 'Material', icon: 'cube-outline', route: '/(go)/material' },
  { key: 'unternehmen', label: 'Projekte', icon: 'business-outline', route: '/(go)/unternehmen' },
  { key: 'meinbereich', label: 'Mein Bereich', icon: 'person-circle-outline', route: '/(go)/meinbereich' },
] as const;

// A main entry is active when the path starts with its path; the dashboard only on its own.
export function istAktiv(key: string, segmente: readonly string[]): boolean {
  if (segmente[0] !== '(operations)') return false;
  const zweites = segmente[1];
  if (key === 'dashboard') return zweites === undefined || (zweites === 'index' && segmente.length === 2);
  return zweites === key;
}
