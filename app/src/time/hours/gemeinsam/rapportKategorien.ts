// The site-report categories of one project (by position), and creating one on the spot.
import { useCallback, useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { meldeFehler, protokolliereFehler } from '../../../data/backend/fehler';
import { supabase } from '../../../data/backend/supabase';
import { uid } from '../../../projects/store/uid';
import { RAPPORT_FARBEN } from './rapport';

export interface RapportKategorie {
  id: string;
  name: string;
  color: string;
}

export function useRapportKategorien(projectId: string | null): {
  liste: RapportKategorie[];
  erstelle(name: string, color?: string): Promise<RapportKategorie | null>;
} {
  const orgId = useAuth().organization?.id;
  const [liste, setListe] = useState<RapportKategorie[]>([]);
  useEffect(() => {
    setListe([]);
    if (!orgId || !projectId) return;
    let aktuell = true;
    void supabase
      .from('rapport_categories')
      .select('id, name, color')
      .eq('organization_id', orgId)
      .eq('project_id', projectId)
      .order('position')
      .then(({ data, error }) => {
        protokolliereFehler(error, 'Das Laden der Rapport-Kategorien');
        if (aktuell) setListe((data ?? []) as RapportKategorie[]);
      });
    return () => {
      aktuell = false;
    };
  }, [orgId, projectId]);

  const erstelle = useCallback(
    async (name: string, color: string = RAPPORT_FARBEN[0]) => {
      if (!orgId || !projectId || !name.trim()) return null;
      const neu = { id: uid(), name: name.trim(), color };
      const { error } = await supabase
        .from('rapport_categories')
        .insert({ ...neu, organization_id: orgId, project_id: projectId, position: liste.length });
      if (meldeFehler(error, 'Das Anlegen der Kategorie')) return null;
      setListe((l) => [...l, neu]);
      return neu;
    },
    [orgId, projectId, liste.length],
  );
  return { liste, erstelle };
}
