// The organisation's active hour categories, by position, while they are switched on.
import { useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { supabase } from '../../../data/backend/supabase';

export interface StundenKategorie {
  id: string;
  name: string;
  color: string;
}

export function useStundenKategorien(): StundenKategorie[] {
  const { organization } = useAuth();
  const an = organization?.stunden_categories_enabled === true;
  const orgId = organization?.id;
  const [liste, setListe] = useState<StundenKategorie[]>([]);
  useEffect(() => {
    if (!an || !orgId) return setListe([]);
    let aktuell = true;
    void supabase
      .from('stunden_categories')
      .select('id, name, color')
      .eq('organization_id', orgId)
      .eq('is_active', true)
      .order('position')
      .then(({ data, error }) => {
        if (error) console.warn('[Stunden] Kategorien nicht geladen:', error.message);
        if (aktuell) setListe((data ?? []) as StundenKategorie[]);
      });
    return () => {
      aktuell = false;
    };
  }, [an, orgId]);
  return liste;
}
