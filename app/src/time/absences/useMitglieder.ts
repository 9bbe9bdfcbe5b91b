// The organisation's people for names, the person choice and the per-person counters.
import { useEffect, useMemo, useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { supabase } from '../../data/backend/supabase';
import type { Row } from '../../data/generated/rows';

export type Mitglied = Pick<Row<'profiles_sichtbar'>, 'id' | 'name' | 'role' | 'daily_hours' | 'work_days' | 'balance_start_date'>;

export function useMitglieder(aktiv = true): { mitglieder: Mitglied[]; namen: Map<string, string> } {
  const orgId = useAuth().organization?.id;
  const [mitglieder, setMitglieder] = useState<Mitglied[]>([]);
  useEffect(() => {
    if (!aktiv || !orgId) return;
    let aktuell = true;
    void supabase
      .from('profiles_sichtbar')
      .select('id, name, role, daily_hours, work_days, balance_start_date')
      .eq('organization_id', orgId)
      .order('name')
      .then(({ data, error }) => {
        if (error) console.error('[absences] Mitglieder nicht geladen:', error.message);
        if (aktuell) setMitglieder((data ?? []) as unknown as Mitglied[]);
      });
    return () => {
      aktuell = false;
    };
  }, [aktiv, orgId]);
  const namen = useMemo(() => new Map(mitglieder.map((m) => [m.id, m.name ?? ''])), [mitglieder]);
  return { mitglieder, namen };
}
