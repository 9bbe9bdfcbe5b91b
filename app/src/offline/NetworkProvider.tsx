// The sync driver: knows the network state and the user's queue and conflict counts, and
// replays when the network returns, the window becomes active, after new entries (400 ms
// quiet) and every 15 s while something waits. Shows the sync banner and the conflict window.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useAuth } from '../accounts/session/AuthProvider';
import { Alert } from '../frame/dialog/meldung';
import { clearExpiredDrafts } from './entwuerfe';
import { KonflikteFenster } from './KonflikteFenster';
import { meldeAbgleich } from './nachAbgleich';
import { isOnline, resetOnlineProbe } from './netzstatus';
import { SyncBanner } from './SyncBanner';
import { NICHT_UEBERTRAGEN, nichtUebertragenText } from './texte';
import {
  beiAenderung,
  beiEinreihung,
  getConflictCount,
  getQueueLength,
  processMutationQueue,
  wiederholeKonflikte,
} from './warteschlange';

export interface NetworkState {
  online: boolean;
  pendingMutations: number;
  syncing: boolean;
  konflikte: number;
  /** The signed-in user whose queue this is; null before the session is ready. */
  user: string | null;
  triggerSync(): Promise<void>;
  refreshKonflikte(): Promise<void>;
  konflikteWiederholen(): Promise<void>;
}

const NetworkContext = createContext<NetworkState | null>(null);

const ZUSAMMENFASSEN_MS = 400;
const TAKT_MS = 15_000;

let entwuerfeAufgeraeumt = false;

export function NetworkProvider({ children }: { children: ReactNode }) {
  const { session, loaded } = useAuth();
  const user = loaded && session ? session.user.id : null;
  const userRef = useRef(user);
  userRef.current = user;

  const [online, setOnline] = useState(isOnline);
  const [pendingMutations, setPending] = useState(0);
  const [konflikte, setKonflikte] = useState(0);
  const [syncing, setSyncing] = useState(false);
  const [fensterOffen, setFensterOffen] = useState(false);
  const laeuft = useRef(false);
  const nochmal = useRef(false);
  const gemerkteKonflikte = useRef(0);

  const zaehle = useCallback(async () => {
    const u = userRef.current;
    if (!u) {
      setPending(0);
      setKonflikte(0);
      return 0;
    }
    try {
      const [p, k] = await Promise.all([getQueueLength(u), getConflictCount(u)]);
      if (userRef.current !== u) return 0;
      setPending(p);
      setKonflikte(k);
      return k;
    } catch (e) {
      console.error('[Queue] Warteschlange nicht lesbar:', e);
      return gemerkteKonflikte.current;
    }
  }, []);

  const sync = useCallback(async () => {
    // Never two at once; a request during a sync runs once more after it.
    if (laeuft.current) {
      nochmal.current = true;
      return;
    }
    laeuft.current = true;
    setSyncing(true);
    try {
      do {
        nochmal.current = false;
        const u = userRef.current;
        if (!u || !isOnline()) break;
        const r = await processMutationQueue(u, () => isOnline() && userRef.current === u);
        // Also after refusals: the screens show what the server kept.
        if (r.processed + r.failed > 0) await meldeAbgleich();
        const k = await zaehle();
        if (r.failed > 0 && k > gemerkteKonflikte.current) Alert.alert(NICHT_UEBERTRAGEN, nichtUebertragenText(r.failed));
        gemerkteKonflikte.current = k;
      } while (nochmal.current);
    } catch (e) {
      console.error('[Queue] Abgleich fehlgeschlagen:', e);
    } finally {
      laeuft.current = false;
      setSyncing(false);
      await zaehle();
    }
  }, [zaehle]);

  const triggerSync = useCallback(async () => {
    resetOnlineProbe();
    const o = isOnline();
    setOnline(o);
    if (o) await sync();
  }, [sync]);

  // A new user starts from their own counts and replays what waits for them.
  useEffect(() => {
    gemerkteKonflikte.current = 0;
    void zaehle().then((k) => {
      gemerkteKonflikte.current = k;
      if (user) void triggerSync();
    });
  }, [user, zaehle, triggerSync]);

  useEffect(() => {
    if (entwuerfeAufgeraeumt) return;
    entwuerfeAufgeraeumt = true;
    void clearExpiredDrafts();
  }, []);

  useEffect(() => {
    const an = () => {
      resetOnlineProbe();
      setOnline(true);
      void sync();
    };
    const aus = () => {
      resetOnlineProbe();
      setOnline(false);
    };
    const aktiv = () => {
      if (document.visibilityState === 'visible') void triggerSync();
    };
    let zeitgeber: ReturnType<typeof setTimeout> | undefined;
    const neu = (u: string, laenge: number) => {
      if (u !== userRef.current) return;
      setPending(laenge);
      clearTimeout(zeitgeber);
      zeitgeber = setTimeout(() => void triggerSync(), ZUSAMMENFASSEN_MS);
    };
    const anderswo = (u: string) => {
      if (u === userRef.current) void zaehle();
    };
    window.addEventListener('online', an);
    window.addEventListener('offline', aus);
    document.addEventListener('visibilitychange', aktiv);
    const ab1 = beiEinreihung(neu);
    const ab2 = beiAenderung(anderswo);
    return () => {
      window.removeEventListener('online', an);
      window.removeEventListener('offline', aus);
      document.removeEventListener('visibilitychange', aktiv);
      ab1();
      ab2();
      clearTimeout(zeitgeber);
    };
  }, [sync, triggerSync, zaehle]);

  // While something waits: every 15 s a replay when online, else fresh counts.
  useEffect(() => {
    if (pendingMutations === 0) return;
    const takt = setInterval(() => {
      resetOnlineProbe();
      const o = isOnline();
      setOnline(o);
      void (o ? sync() : zaehle());
    }, TAKT_MS);
    return () => clearInterval(takt);
  }, [pendingMutations, sync, zaehle]);

  const konflikteWiederholen = useCallback(async () => {
    const u = userRef.current;
    if (!u) return;
    const n = await wiederholeKonflikte(u);
    await zaehle();
    if (n > 0) await triggerSync();
  }, [zaehle, triggerSync]);

  const refreshKonflikte = useCallback(async () => {
    await zaehle();
  }, [zaehle]);

  const value = useMemo<NetworkState>(
    () => ({ online, pendingMutations, syncing, konflikte, user, triggerSync, refreshKonflikte, konflikteWiederholen }),
    [online, pendingMutations, syncing, konflikte, user, triggerSync, refreshKonflikte, konflikteWiederholen],
  );

  return (
    <NetworkContext.Provider value={value}>
      {user && <SyncBanner onOpen={() => setFensterOffen(true)} />}
      {children}
      {user && fensterOffen && <KonflikteFenster onClose={() => setFensterOffen(false)} />}
    </NetworkContext.Provider>
  );
}

export function useNetwork(): NetworkState {
  const v = useContext(NetworkContext);
  if (!v) throw new Error('useNetwork outside NetworkProvider');
  return v;
}
