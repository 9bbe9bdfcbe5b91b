// The project store: every project of the organisation with its lists, the user's pins, folders
// and tags; loaded when the account is ready, kept current through the change feed.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { cacheGet, cacheSet } from '../../data/local/cache';
import { beiAbgleich } from '../../offline/nachAbgleich';
import { ausCache, fuerCache } from './abbildung';
import { ladeBestand, type Bestand } from './laden';
import { ordnungOperationen, type OrdnungOperationen } from './ordnungOperationen';
import { projektOperationen, type ProjektOperationen } from './projektOperationen';
import { useProjektAbo } from './projektAbo';
import type { Project } from './typen';
import type { StoreZustand, Wer } from './zustand';

export interface ProjectStore extends Bestand, ProjektOperationen, OrdnungOperationen {
  loaded: boolean;
  ladeFehler: string | null;
  pinnedProjects: Project[];
  isPinned(projectId: string): boolean;
  getProject(id: string): Project | undefined;
  /** Reloads without showing the loading state. */
  refreshProjects(): Promise<void>;
}

const LEER: Bestand = { projects: [], pinnedProjectIds: [], folders: [], tags: [], tagAssignments: [] };
export const LADEFEHLER_TEXT = 'Die Baustellen konnten nicht geladen werden.';

const ProjectContext = createContext<ProjectStore | null>(null);

export function ProjectProvider({ children }: { children: ReactNode }) {
  const { session, profile, organization, loaded: kontoGeladen } = useAuth();
  const [bestand, setBestand] = useState<Bestand>(LEER);
  const [loaded, setLoaded] = useState(false);
  const [ladeFehler, setLadeFehler] = useState<string | null>(null);

  const userId = session?.user.id ?? profile?.id ?? null;
  const orgId = profile?.organization_id ?? null;
  const stand = useRef(bestand);
  stand.current = bestand;
  const wer = useRef<Wer | null>(null);
  wer.current = userId && orgId && profile ? { userId, orgId, profile, organization } : null;

  // Loads run one at a time; a request during a load runs once more after it.
  const laeuft = useRef<Promise<void> | null>(null);
  const nochmal = useRef(false);
  const fuer = useRef<string | null>(null);

  const ladeEinmal = useCallback(async (schluessel: string, orgId: string, userId: string) => {
    try {
      const neu = await ladeBestand(orgId, userId);
      if (fuer.current !== schluessel) return;
      setBestand(neu);
      setLadeFehler(null);
      void cacheSet(userId, 'projects', fuerCache(neu.projects));
    } catch (e) {
      if (fuer.current !== schluessel) return;
      console.error('[Projekte] Laden fehlgeschlagen, weiche auf den Offline-Cache aus:', e);
      setLadeFehler((e instanceof Error && e.message) || LADEFEHLER_TEXT);
      const cache = await cacheGet<Project[]>(userId, 'projects');
      if (fuer.current === schluessel && Array.isArray(cache?.data) && cache.data.length > 0)
        setBestand((alt) => ({ ...alt, projects: ausCache(cache.data) }));
    } finally {
      if (fuer.current === schluessel) setLoaded(true);
    }
  }, []);

  const neuLaden = useCallback(async (): Promise<void> => {
    const w = wer.current;
    if (!w) return;
    if (laeuft.current) {
      nochmal.current = true;
      return laeuft.current;
    }
    const schluessel = fuer.current ?? '';
    laeuft.current = (async () => {
      do {
        nochmal.current = false;
        await ladeEinmal(schluessel, w.orgId, w.userId);
      } while (nochmal.current && fuer.current === schluessel);
    })().finally(() => {
      laeuft.current = null;
    });
    return laeuft.current;
  }, [ladeEinmal]);

  // A new user or organisation starts from nothing.
  useEffect(() => {
    if (!kontoGeladen) return;
    const schluessel = userId && orgId ? `${userId}|${orgId}` : null;
    fuer.current = schluessel;
    laeuft.current = null;
    setBestand(LEER);
    setLadeFehler(null);
    if (!schluessel) {
      setLoaded(true);
      return;
    }
    setLoaded(false);
    void neuLaden();
  }, [kontoGeladen, userId, orgId, neuLaden]);

  // Writes replayed from the offline queue: read what the server now has.
  useEffect(() => beiAbgleich(neuLaden), [neuLaden]);

  useProjektAbo(orgId, {
    projekt: (id, entfernt) => {
      if (entfernt) setBestand((b) => ({ ...b, projects: b.projects.filter((p) => p.id !== id) }));
      else void neuLaden();
    },
    gebuendelt: () => void neuLaden(),
  });

  const ops = useMemo(() => {
    const setze =
      <K extends keyof Bestand>(k: K) =>
      (f: (alt: Bestand[K]) => Bestand[K]) =>
        setBestand((b) => {
          const neu = { ...b, [k]: f(b[k]) };
          stand.current = neu;
          return neu;
        });
    const z: StoreZustand = {
      stand,
      wer,
      setProjects: setze('projects'),
      setPins: setze('pinnedProjectIds'),
      setFolders: setze('folders'),
      setTags: setze('tags'),
      setTagAssignments: setze('tagAssignments'),
      neuLaden,
    };
    return { ...projektOperationen(z), ...ordnungOperationen(z) };
  }, [neuLaden]);

  const value = useMemo<ProjectStore>(() => {
    const nachId = new Map(bestand.projects.map((p) => [p.id, p]));
    const pins = new Set(bestand.pinnedProjectIds);
    return {
      ...bestand,
      ...ops,
      loaded,
      ladeFehler,
      pinnedProjects: bestand.pinnedProjectIds.flatMap((id) => nachId.get(id) ?? []),
      isPinned: (id) => pins.has(id),
      getProject: (id) => nachId.get(id),
      refreshProjects: neuLaden,
    };
  }, [bestand, ops, loaded, ladeFehler, neuLaden]);

  return <ProjectContext.Provider value={value}>{children}</ProjectContext.Provider>;
}

export function useProjects(): ProjectStore {
  const v = useContext(ProjectContext);
  if (!v) throw new Error('useProjects outside ProjectProvider');
  return v;
}
