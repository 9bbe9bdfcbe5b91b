// The time store: mounted once above both faces, reached through useStunden().
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { isMonthLocked as sperrTest } from '../../../core/closures';
import { useTabellenAbo } from '../../../data/backend/aenderungen';
import { cacheGet, cacheSet } from '../../../data/local/cache';
import { speicher } from '../../../data/local/speicher';
import { beiAbgleich } from '../../../offline/nachAbgleich';
import { erzeugeSchreiber } from './schreiben';
import { baueTage, cacheMitTag, cacheName, eintragAus, tageFuerProjekt } from './tage';
import type { GespeicherterTag, Konflikt, MonatsAbschluss, PapierkorbEintrag, StundenStore, StundenZeile, TeamMitglied } from './typen';
import * as z from './zugriff';

const KEY_TEAM = 'brixel_admin_mode';
const KEY_PERSON = 'brixel_selected_user_id';

const StundenContext = createContext<StundenStore | null>(null);

export function StundenProvider({ children }: { children: ReactNode }) {
  const { session, profile, organization } = useAuth();
  const userId = session?.user.id ?? '';
  const orgId = organization?.id ?? '';
  const istAdmin = profile?.role === 'admin';
  const teamSichtbar = istAdmin || profile?.role === 'polier' || organization?.team_hours_visible === true;
  const monthLockEnabled = organization?.month_lock_enabled === true;

  const [savedDays, setSavedDays] = useState<GespeicherterTag[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [ladeFehler, setLadeFehler] = useState<string | null>(null);
  const [adminMode, setAdminModeState] = useState(false);
  const [selectedUserId, setSelectedState] = useState<string | null>(null);
  const [orgMembers, setOrgMembers] = useState<TeamMitglied[]>([]);
  const [closures, setClosures] = useState<MonatsAbschluss[]>([]);
  const [trashEntries, setTrash] = useState<PapierkorbEintrag[]>([]);
  const [trashLoading, setTrashLoading] = useState(false);
  const tageRef = useRef(savedDays);
  tageRef.current = savedDays;
  const trashRef = useRef(trashEntries);
  trashRef.current = trashEntries;

  // Another account or business starts empty.
  useEffect(() => {
    setSavedDays([]);
    setLoaded(false);
    setTrash([]);
  }, [userId, orgId]);

  const namen = useMemo(() => {
    const n = new Map(orgMembers.map((mg) => [mg.id, mg.name]));
    if (userId && profile?.name) n.set(userId, profile.name);
    return n;
  }, [orgMembers, userId, profile?.name]);
  const namenRef = useRef(namen);
  namenRef.current = namen;

  // The team-view choice survives restarts; without the right it is switched off and forgotten.
  useEffect(() => {
    if (!userId || !profile) return;
    if (!teamSichtbar) {
      setAdminModeState(false);
      setSelectedState(null);
      void speicher.multiRemove([KEY_TEAM, KEY_PERSON]);
      return;
    }
    void speicher.multiGet([KEY_TEAM, KEY_PERSON]).then(([[, team], [, person]]) => {
      setAdminModeState(team === 'true');
      setSelectedState(person || null);
    });
  }, [userId, profile, teamSichtbar]);

  const setAdminMode = useCallback((on: boolean) => {
    setAdminModeState(on);
    void speicher.setItem(KEY_TEAM, JSON.stringify(on));
  }, []);
  const setSelectedUserId = useCallback((id: string | null) => {
    setSelectedState(id);
    void (id ? speicher.setItem(KEY_PERSON, id) : speicher.removeItem(KEY_PERSON));
  }, []);

  useEffect(() => {
    if (!orgId || !teamSichtbar) {
      setOrgMembers([]);
      return;
    }
    void z.ladeMitglieder(orgId).then(setOrgMembers);
  }, [orgId, teamSichtbar]);

  const teamAnsicht = teamSichtbar && adminMode;
  const person = teamAnsicht ? selectedUserId : userId;

  // Loads never overlap; a request during a load runs once more after it.
  const laeuft = useRef<Promise<void> | null>(null);
  const nochmal = useRef(false);
  const ladeEinmal = useCallback(async () => {
    if (!orgId || !userId) return;
    const name = cacheName(teamAnsicht, teamAnsicht ? selectedUserId : null);
    const r = await z.ladeEintraege(orgId, person);
    if (!r.error) {
      setLadeFehler(null);
      void cacheSet(userId, name, r.data);
      setSavedDays(baueTage(r.data, namenRef.current));
    } else {
      console.warn('[Stunden] Laden fehlgeschlagen, weiche auf den Offline-Cache aus:', r.error.message);
      setLadeFehler(r.error.message || 'Die Zeiten konnten nicht geladen werden.');
      const cache = await cacheGet<StundenZeile[]>(userId, name);
      if (cache && cache.data.length > 0) setSavedDays(baueTage(cache.data, namenRef.current));
    }
    setLoaded(true);
  }, [orgId, userId, person, teamAnsicht, selectedUserId]);
  // The loop reads the latest view: a switch during a load runs the new query after it.
  const ladeRef = useRef(ladeEinmal);
  ladeRef.current = ladeEinmal;
  const refreshEntries = useCallback(async () => {
    if (laeuft.current) {
      nochmal.current = true;
      return laeuft.current;
    }
    laeuft.current = (async () => {
      do {
        nochmal.current = false;
        await ladeRef.current();
      } while (nochmal.current);
    })();
    try {
      await laeuft.current;
    } finally {
      laeuft.current = null;
    }
  }, []);

  useEffect(() => {
    void refreshEntries();
  }, [ladeEinmal, refreshEntries]);
  // Names arrive with the member list after the first load.
  useEffect(() => {
    setSavedDays((tage) =>
      tage.map((t) => ({
        ...t,
        entries: t.entries.map((e) => ({
          ...e,
          userName: e.userName || namen.get(e.userId) || '',
          createdByName: namen.get(e.createdBy ?? '') ?? e.createdByName,
          modifiedByName: namen.get(e.modifiedBy ?? '') ?? e.modifiedByName,
        })),
      })),
    );
  }, [namen]);

  const refreshClosures = useCallback(async () => {
    if (orgId) setClosures(await z.fetchClosures(orgId));
  }, [orgId]);
  useEffect(() => {
    void refreshClosures();
  }, [refreshClosures]);

  // After a replay the entries show what the server kept (a refused write leaves the screens).
  useEffect(() => beiAbgleich(refreshEntries), [refreshEntries]);
  useTabellenAbo('time-entries-rt', 'time_entries', orgId || null, () => void refreshEntries());
  useTabellenAbo('month-closures-rt', 'month_closures', orgId || null, () => void refreshClosures());

  const isMonthLocked = useCallback(
    (datum: string, wer?: string) => sperrTest(closures, wer ?? userId, datum, monthLockEnabled),
    [closures, userId, monthLockEnabled],
  );

  const fetchTrash = useCallback(async () => {
    if (!orgId) return;
    setTrashLoading(true);
    const purge = await z.leerePapierkorbRpc(orgId);
    if (purge.error) console.warn('[Stunden] Automatisches Leeren des Papierkorbs fehlgeschlagen:', purge.error.message);
    const r = await z.ladePapierkorb(orgId);
    if (r.error) console.warn('[Stunden] Papierkorb nicht geladen:', r.error.message);
    const loescher = await z.ladeNamen([...new Set(r.data.map((zl) => zl.deleted_by).filter((id): id is string => !!id))]);
    setTrash(
      r.data.map((zl) => ({
        ...eintragAus(zl, namenRef.current),
        deletedAt: zl.deleted_at ?? '',
        deletedBy: zl.deleted_by ?? null,
        deletedByName: loescher.get(zl.deleted_by ?? '') || 'Unbekannt',
      })),
    );
    setTrashLoading(false);
  }, [orgId]);

  const schreiber = useMemo(
    () =>
      erzeugeSchreiber({
        orgId,
        userId,
        userName: profile?.name ?? '',
        tage: () => tageRef.current,
        setzeTage: setSavedDays,
        gesperrt: (datum, wer) => !istAdmin && sperrTest(closures, wer, datum, monthLockEnabled),
        neuLaden: refreshEntries,
        ladeTrash: fetchTrash,
        cacheTag: async (datum, zeilen, dazu = false) => {
          const name = cacheName(false, null);
          const alt = await cacheGet<StundenZeile[]>(userId, name);
          await cacheSet(userId, name, dazu ? [...zeilen, ...(alt?.data ?? [])] : cacheMitTag(alt?.data ?? [], datum, zeilen));
        },
        ausPapierkorb: (id) => {
          const e = trashRef.current.find((t) => t.id === id) ?? null;
          if (e) setTrash((t) => t.filter((x) => x.id !== id));
          return e;
        },
      }),
    [orgId, userId, profile?.name, istAdmin, closures, monthLockEnabled, refreshEntries, fetchTrash],
  );

  const checkConflicts = useCallback(
    async (userIds: string[], datum: string): Promise<Konflikt[]> => {
      const zahl = await z.zaehleEintraege(orgId, userIds, datum);
      return userIds
        .filter((id) => (zahl.get(id) ?? 0) > 0)
        .map((id) => ({ userId: id, name: namenRef.current.get(id) || 'Unbekannt', count: zahl.get(id)! }));
    },
    [orgId],
  );
  const loadDay = useCallback(
    async (datum: string) => {
      const { data, error } = await z.ladeTag(orgId, userId, datum);
      if (!error) return ((data ?? []) as StundenZeile[]).map((zl) => eintragAus(zl, namenRef.current));
      return tageRef.current.find((t) => t.id === datum)?.entries.filter((e) => e.userId === userId) ?? [];
    },
    [orgId, userId],
  );
  const loadChanges = useCallback((wer: string, datum: string) => z.ladeAenderungen(orgId, wer, datum), [orgId]);
  const getSavedDaysForProject = useCallback((projectId: string) => tageFuerProjekt(savedDays, projectId), [savedDays]);

  const value = useMemo<StundenStore>(
    () => ({
      savedDays, loaded, ladeFehler, ...schreiber, getSavedDaysForProject, checkConflicts, loadDay, loadChanges,
      monthLockEnabled, isMonthLocked, closures, refreshClosures, teamSichtbar, adminMode: teamAnsicht,
      setAdminMode, selectedUserId, setSelectedUserId, orgMembers, trashEntries, trashLoading, fetchTrash,
      refreshEntries,
    }),
    [
      savedDays, loaded, ladeFehler, schreiber, getSavedDaysForProject, checkConflicts, loadDay, loadChanges, monthLockEnabled,
      isMonthLocked, closures, refreshClosures, teamSichtbar, teamAnsicht, setAdminMode, selectedUserId,
      setSelectedUserId, orgMembers, trashEntries, trashLoading, fetchTrash, refreshEntries,
    ],
  );
  return <StundenContext.Provider value={value}>{children}</StundenContext.Provider>;
}

export function useStunden(): StundenStore {
  const v = useContext(StundenContext);
  if (!v) throw new Error('useStunden outside StundenProvider');
  return v;
}
