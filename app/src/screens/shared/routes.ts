import type { RouteRow } from '../../frame/routing/tabelle';

// Pages outside the faces: a share link's public project page and the modal slot.
export const SHARED_ROUTES: readonly RouteRow[] = [
  { path: 'shared/:token', titel: 'Projekt' },
  { path: 'modal', titel: '' },
];
