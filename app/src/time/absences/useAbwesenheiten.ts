// The absence list of one face: loaded through the visibility view, kept current by the change feed.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { useTabellenAbo } from '../../data/backend/aenderungen';
import { ladeAbwesenheiten, uebernimmLokaleAbwesenheiten } from './operationen';
import { wendeAenderungAn, type Abwesenheit, type Sicht } from './regeln';

export type Gesicht = 'go' | 'ops';

export interface AbwesenheitenStore {
  liste: Abwesenheit[];
  laedt: boolean;
  fehler: string | null;
  sicht: Sicht;
  neuLaden(): Promise<void>;
  /** Puts a row just written into the list before the change feed brings it. */
  uebernehme(zeile: Abwesenheit): void;
  entferne(id: string): void;
}

/** Admins and poliers see every type and the whole team. */
export function useAbwesenheitsRechte() {
  const { profile, organization } = useAuth();
  const leitet = profile?.role === 'admin' || profile?.role === 'polier';
  return { darfTypenSehen: leitet, darfTeamSehen: leitet || organization?.team_hours_visible === true };
}

export function useAbwesenheiten(gesicht: Gesicht): AbwesenheitenStore {
  const { session, profile, organization } = useAuth();
  const { darfTypenSehen, darfTeamSehen } = useAbwesenheitsRechte();
  const userId = session?.user.id ?? '';
  const orgId = organization?.id ?? null;
  const role = profile?.role;
  const sicht = useMemo<Sicht>(
    () => ({ userId, darfTypenSehen, nurEigene: gesicht === 'go' && !darfTeamSehen }),
    [userId, darfTypenSehen, darfTeamSehen, gesicht],
  );
  const [liste, setListe] = useState<Abwesenheit[]>([]);
  const [laedt, setLaedt] = useState(true);
  const [fehler, setFehler] = useState<string | null>(null);
  const uebernommen = useRef(false);

  const neuLaden = useCallback(async () => {
    if (!orgId || !userId) return;
    if (gesicht === 'go' && !uebernommen.current) {
      uebernommen.current = true;
      await uebernimmLokaleAbwesenheiten(userId, orgId, role);
    }
    const r = await ladeAbwesenheiten(orgId, sicht);
    if (r.error) console.error('[absences] Laden fehlgeschlagen:', r.error);
    else setListe(r.data);
    setFehler(r.error);
    setLaedt(false);
  }, [orgId, userId, role, sicht, gesicht]);

  useEffect(() => {
    void neuLaden();
  }, [neuLaden]);

  // The office list is read again whenever the screen gains focus.
  useEffect(() => {
    if (gesicht !== 'ops') return;
    const beiFokus = () => void neuLaden();
    window.addEventListener('focus', beiFokus);
    return () => window.removeEventListener('focus', beiFokus);
  }, [gesicht, neuLaden]);

  // Go applies only the user's own rows; the office all rows, masked where the viewer may not see types.
  const feedSicht = useMemo<Sicht>(() => ({ ...sicht, nurEigene: gesicht === 'go' }), [sicht, gesicht]);
  useTabellenAbo<Record<string, unknown>>(
    gesicht === 'go' ? 'absences-rt-go' : 'absences-rt-ops-st',
    'absences',
    orgId,
    (p) => setListe((alt) => wendeAenderungAn(alt, p, feedSicht)),
  );

  const uebernehme = useCallback(
    (zeile: Abwesenheit) =>
      setListe((alt) => (alt.some((a) => a.id === zeile.id) ? alt.map((a) => (a.id === zeile.id ? zeile : a)) : [zeile, ...alt])),
    [],
  );
  const entferne = useCallback((id: string) => setListe((alt) => alt.filter((a) => a.id !== id)), []);

  return { liste, laedt, fehler, sicht, neuLaden, uebernehme, entferne };
}
