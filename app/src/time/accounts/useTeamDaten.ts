// The office's team figures read everything themselves: the people, every live entry of the
// organisation (only the columns the figures need) and the absences; changes reload them.
// One office view uses it at a time: its channel names are its own.
import { useCallback, useEffect, useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { useTabellenAbo } from '../../data/backend/aenderungen';
import { ladeAlle } from '../../data/backend/ladeAlle';
import { supabase } from '../../data/backend/supabase';
import { ladeAbwesenheiten } from '../absences/operationen';
import type { Abwesenheit } from '../absences/regeln';
import type { KontoEintrag, KontoPerson } from './team';

export interface TeamDaten {
  personen: KontoPerson[];
  eintraege: KontoEintrag[];
  abwesenheiten: Abwesenheit[];
  fehler: string | null;
  neuLaden(): Promise<void>;
}

async function ladePersonen(orgId: string) {
  const { data, error } = await supabase
    .from('profiles_sichtbar')
    .select('id, name, role, daily_hours, work_days, balance_start_date')
    .eq('organization_id', orgId)
    .order('name');
  return { data: (data ?? []) as KontoPerson[], error: error?.message ?? null };
}

function ladeEintraege(orgId: string) {
  return ladeAlle<KontoEintrag>(
    () =>
      supabase
        .from('time_entries')
        .select('id, user_id, date, from_time, to_time, pause_min, site')
        .eq('organization_id', orgId)
        .is('deleted_at', null)
        .order('date')
        .order('id') as never,
  );
}

export function useTeamDaten(aktiv: boolean): TeamDaten {
  const { session, organization } = useAuth();
  const orgId = aktiv ? organization?.id ?? null : null;
  const userId = session?.user.id ?? '';
  const [personen, setPersonen] = useState<KontoPerson[]>([]);
  const [eintraege, setEintraege] = useState<KontoEintrag[]>([]);
  const [abwesenheiten, setAbwesenheiten] = useState<Abwesenheit[]>([]);
  const [fehler, setFehler] = useState<string | null>(null);

  const ladeStunden = useCallback(async () => {
    if (!orgId) return;
    const r = await ladeEintraege(orgId);
    if (r.error) console.error('[Stundenkonto] Einträge nicht geladen:', r.error.message);
    else setEintraege(r.data);
    setFehler(r.error?.message ?? null);
  }, [orgId]);
  const ladeAbw = useCallback(async () => {
    if (!orgId) return;
    const r = await ladeAbwesenheiten(orgId, { userId, darfTypenSehen: true, nurEigene: false });
    if (r.error) console.error('[Stundenkonto] Abwesenheiten nicht geladen:', r.error);
    else setAbwesenheiten(r.data);
  }, [orgId, userId]);
  const neuLaden = useCallback(async () => {
    if (!orgId) return;
    const p = await ladePersonen(orgId);
    if (p.error) console.error('[Stundenkonto] Mitarbeiter nicht geladen:', p.error);
    else setPersonen(p.data);
    await Promise.all([ladeStunden(), ladeAbw()]);
  }, [orgId, ladeStunden, ladeAbw]);

  useEffect(() => void neuLaden(), [neuLaden]);
  useTabellenAbo('konto-entries-rt', 'time_entries', orgId, () => void ladeStunden(), 400);
  useTabellenAbo('konto-absences-rt', 'absences', orgId, () => void ladeAbw(), 400);

  return { personen, eintraege, abwesenheiten, fehler, neuLaden };
}
