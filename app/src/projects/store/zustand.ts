// What the store's operations see of the provider: the current lists, who writes, the setters.
import type { MutableRefObject } from 'react';
import type { Organization, Profile } from '../../accounts/types';
import type { Bestand } from './laden';
import type { Project } from './typen';

export interface Wer {
  userId: string;
  orgId: string;
  profile: Profile;
  organization: Organization | null;
}

export type Setzer<K extends keyof Bestand> = (f: (alt: Bestand[K]) => Bestand[K]) => void;

export interface StoreZustand {
  stand: MutableRefObject<Bestand>;
  /** Null while nobody with an organisation is signed in. */
  wer: MutableRefObject<Wer | null>;
  setProjects: Setzer<'projects'>;
  setPins: Setzer<'pinnedProjectIds'>;
  setFolders: Setzer<'folders'>;
  setTags: Setzer<'tags'>;
  setTagAssignments: Setzer<'tagAssignments'>;
  /** Silent reload of everything. */
  neuLaden(): Promise<void>;
}

/** Applies `f` to one project of the list. */
export const mitProjekt = (id: string, f: (p: Project) => Project) => (alt: Project[]) =>
  alt.map((p) => (p.id === id ? f(p) : p));
