// Change-feed listeners that turn colleagues' changes into local notifications. Each runs at
// most once; the frame starts and stops them with the session.
import type { RealtimeChannel } from '@supabase/supabase-js';
import { activityNotification } from '../../core/notifications';
import { supabase } from '../../data/backend/supabase';
import type { Row } from '../../data/generated/rows';
import { fireLocalNotification } from './lokal';

let activityKanal: RealtimeChannel | null = null;

type Aktivitaet = Row<'activity_log'>;

/** A colleague's reported problem, released or completed project ("activity-push"). */
export function setupActivityListeners(organizationId: string, userId: string): void {
  if (activityKanal) return;
  activityKanal = supabase
    .channel('activity-push')
    .on<Aktivitaet>(
      'postgres_changes',
      { event: 'INSERT', schema: 'public', table: 'activity_log', filter: `organization_id=eq.${organizationId}` },
      ({ new: entry }) => {
        if (entry.user_id === userId) return;
        const meta = entry.metadata && typeof entry.metadata === 'object' ? (entry.metadata as Record<string, unknown>) : {};
        const protocolType = typeof meta.protocol_type === 'string' ? meta.protocol_type : '';
        const text = activityNotification(entry.event_type ?? '', protocolType, entry.user_name, entry.project_name);
        if (text) fireLocalNotification(text.title, text.body);
      },
    )
    .subscribe();
}

export function teardownActivityListeners(): void {
  if (!activityKanal) return;
  void supabase.removeChannel(activityKanal);
  activityKanal = null;
}
