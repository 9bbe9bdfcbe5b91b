import { lazyScreen, type RouteRow } from '../../frame/routing/tabelle';

// (go): the screens under the Go tab bar, below /go.
export const GO_ROUTES: readonly RouteRow[] = [
  { path: '', screen: lazyScreen(() => import('./GoStart'), 'GoStart') },
  { path: 'stunden', screen: lazyScreen(() => import('./Stunden'), 'Stunden') },
  { path: 'material', titel: 'Material' },
  { path: 'unternehmen', screen: lazyScreen(() => import('./Unternehmen'), 'Unternehmen') },
  { path: 'unternehmen/:id', screen: lazyScreen(() => import('./UnternehmenDetail'), 'UnternehmenDetail') },
  { path: 'meinbereich', titel: 'Mein Bereich' },
  { path: 'meinbereich/:id', titel: 'Mein Bereich' },
  { path: 'papierkorb', screen: lazyScreen(() => import('./Papierkorb'), 'Papierkorb') },
  { path: 'superadmin', titel: 'Cockpit' },
];
