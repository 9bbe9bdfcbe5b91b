// The organisation's activity log. The server records who wrote an entry, when, for which
// business and the project's name; what the client says about these is replaced.
import { protokolliereFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import type { Json, Row } from '../../data/generated/rows';

export type ActivityEntry = Row<'activity_log'>;

/** Fire and forget: the result is ignored. */
export function logActivity(
  organizationId: string,
  userId: string,
  userName: string,
  projectId: string | null,
  projectName: string,
  eventType: string,
  metadata: Record<string, Json> = {},
): void {
  void supabase
    .from('activity_log')
    .insert({
      organization_id: organizationId, user_id: userId, user_name: userName, project_id: projectId,
      project_name: projectName, event_type: eventType, metadata,
    })
    .then(({ error }) => {
      if (error) console.warn('[Aktivität]', error.message);
    });
}

/** Newest first. */
export async function fetchActivityFeed(organizationId: string, limit = 20, offset = 0): Promise<ActivityEntry[]> {
  const { data, error } = await supabase
    .from('activity_log')
    .select('*')
    .eq('organization_id', organizationId)
    .order('created_at', { ascending: false })
    .order('id', { ascending: false })
    .range(offset, offset + limit - 1);
  if (protokolliereFehler(error, 'Das Laden der Aktivitäten')) return [];
  return (data ?? []) as ActivityEntry[];
}
