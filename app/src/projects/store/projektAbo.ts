// The store's change feed: one channel "projects-rt" over the project tables of the organisation.
import { useEffect, useRef } from 'react';
import type { RealtimePostgresChangesPayload } from '@supabase/supabase-js';
import { supabase } from '../../data/backend/supabase';

type Nutzlast = RealtimePostgresChangesPayload<Record<string, unknown>>;

/** Lists whose changes are gathered: a list saved row by row reloads once. */
const GEBUENDELT = [
  'project_materials',
  'project_todos',
  'project_notes',
  'project_hints',
  'project_wood_items',
  'project_folders',
  'project_tags',
  'project_tag_assignments',
];
export const BUENDEL_MS = 400;

export interface AboHandler {
  /** A project row changed; `entfernt` when it was deleted or soft-deleted. */
  projekt(id: string, entfernt: boolean): void;
  /** Something else changed, after a quiet spell of BUENDEL_MS. */
  gebuendelt(): void;
}

export function istEntfernt(p: Nutzlast): boolean {
  if (p.eventType === 'DELETE') return true;
  const neu = p.new as Record<string, unknown> | undefined;
  return !!neu?.deleted_at;
}

export function useProjektAbo(organisationId: string | null | undefined, handler: AboHandler): void {
  const aktuell = useRef(handler);
  useEffect(() => {
    aktuell.current = handler;
  });
  useEffect(() => {
    if (!organisationId) return;
    const filter = `organization_id=eq.${organisationId}`;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const kanal = supabase.channel('projects-rt').on<Record<string, unknown>>(
      'postgres_changes',
      { event: '*', schema: 'public', table: 'projects', filter },
      (p) => {
        const zeile = (p.eventType === 'DELETE' ? p.old : p.new) as { id?: string };
        if (zeile?.id) aktuell.current.projekt(zeile.id, istEntfernt(p));
      },
    );
    for (const table of GEBUENDELT)
      kanal.on<Record<string, unknown>>('postgres_changes', { event: '*', schema: 'public', table, filter }, () => {
        if (timer) clearTimeout(timer);
        timer = setTimeout(() => {
          timer = null;
          aktuell.current.gebuendelt();
        }, BUENDEL_MS);
      });
    kanal.subscribe();
    return () => {
      if (timer) clearTimeout(timer);
      void supabase.removeChannel(kanal);
    };
  }, [organisationId]);
}
