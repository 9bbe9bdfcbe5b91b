// The organisation's hour categories (active, by position) and site-report categories, for
// the list's filters and the editing dialog.
import { useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { protokolliereFehler } from '../../../data/backend/fehler';
import { supabase } from '../../../data/backend/supabase';

export interface Kategorie {
  id: string;
  name: string;
  color: string | null;
}

export function useKategorien(): { stunden: Kategorie[]; rapport: Kategorie[] } {
  const orgId = useAuth().organization?.id;
  const [stunden, setStunden] = useState<Kategorie[]>([]);
  const [rapport, setRapport] = useState<Kategorie[]>([]);
  useEffect(() => {
    if (!orgId) return;
    let aktuell = true;
    void Promise.all([
      supabase.from('stunden_categories').select('id, name, color').eq('organization_id', orgId).eq('is_active', true).order('position'),
      supabase.from('rapport_categories').select('id, name, color').eq('organization_id', orgId).order('position'),
    ]).then(([s, r]) => {
      protokolliereFehler(s.error, 'Das Laden der Stunden-Kategorien');
      protokolliereFehler(r.error, 'Das Laden der Rapport-Kategorien');
      if (!aktuell) return;
      setStunden((s.data ?? []) as Kategorie[]);
      setRapport((r.data ?? []) as Kategorie[]);
    });
    return () => {
      aktuell = false;
    };
  }, [orgId]);
  return { stunden, rapport };
}
