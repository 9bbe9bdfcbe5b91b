import { lazyScreen, type RouteRow } from '../../frame/routing/tabelle';

// (operations): the screens beside the Operations sidebar, below /operations.
export const OPERATIONS_ROUTES: readonly RouteRow[] = [
  { path: '', titel: 'Dashboard' },
  { path: 'stunden', screen: lazyScreen(() => import('./Stunden'), 'Stunden') },
  { path: 'baustellen', screen: lazyScreen(() => import('./Baustellen'), 'Baustellen') },
  { path: 'baustellen/:id', screen: lazyScreen(() => import('./BaustellenDetail'), 'BaustellenDetail') },
  { path: 'planung', screen: lazyScreen(() => import('./Planung'), 'Planung') },
  { path: 'material', titel: 'Material' },
  { path: 'inventar', titel: 'Inventar' },
  { path: 'aufgaben', titel: 'Aufgaben' },
  { path: 'kalender', titel: 'Kalender' },
  { path: 'kontakte', titel: 'Team & Kontakte' },
  { path: 'kontakte/mitarbeiter/:id', titel: 'Team & Kontakte' },
  { path: 'dokumente', titel: 'Dokumente' },
  { path: 'papierkorb', screen: lazyScreen(() => import('./Papierkorb'), 'Papierkorb') },
  { path: 'einstellungen', screen: lazyScreen(() => import('./Einstellungen'), 'Einstellungen') },
  { path: 'hilfe', titel: 'So funktioniert\nBrixel' },
  { path: 'meinbereich', titel: 'Mein Bereich' },
  { path: 'meinbereich/:id', titel: 'Mein Bereich' },
  { path: 'profil', titel: 'Profil' },
  { path: 'superadmin', titel: 'Cockpit' },
  { path: 'projekt/:id', screen: lazyScreen(() => import('./BaustellenDetail'), 'BaustellenDetail') },
];
