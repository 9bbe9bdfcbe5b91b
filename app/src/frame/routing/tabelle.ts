import { lazy, type ComponentType, type LazyExoticComponent } from 'react';

export type Bildschirm = LazyExoticComponent<ComponentType>;

// One screen path of a route group, relative to the group ('' is its index screen): either the
// screen, or, while its area is not built yet, the group's "Noch leer" page with this title.
export type RouteRow = { path: string } & ({ screen: Bildschirm; titel?: never } | { titel: string; screen?: never });

// A screen whose module is fetched the first time its path is shown.
export function lazyScreen<K extends string>(lade: () => Promise<Record<K, ComponentType>>, name: K): Bildschirm {
  return lazy(async () => ({ default: (await lade())[name] }));
}
