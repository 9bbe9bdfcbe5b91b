import type { RealtimeChannel } from '@supabase/supabase-js';
import type { SeededUser } from './seed';

export interface FeedEvent {
  eventType: string;
  table: string;
  new: Record<string, unknown>;
  old: Record<string, unknown>;
}

export interface Listener {
  events: FeedEvent[];
  channel: RealtimeChannel;
  // Resolves with the first event matching `match`, or rejects after `ms`.
  next: (match: (event: FeedEvent) => boolean, ms?: number) => Promise<FeedEvent>;
}

let channelCount = 0;

// A store-like subscriber: one channel, all events of one table, optional row filter.
export async function listen(user: SeededUser, table: string, filter?: string): Promise<Listener> {
  user.client.realtime.setAuth(user.token);
  const events: FeedEvent[] = [];
  const waiters: Array<{ match: (e: FeedEvent) => boolean; resolve: (e: FeedEvent) => void }> = [];
  const channel = user.client
    .channel(`${table}-rt-${++channelCount}`)
    .on('postgres_changes' as never, { event: '*', schema: 'public', table, ...(filter ? { filter } : {}) },
      (payload: FeedEvent) => {
        events.push(payload);
        for (const waiter of [...waiters]) {
          if (waiter.match(payload)) {
            waiters.splice(waiters.indexOf(waiter), 1);
            waiter.resolve(payload);
          }
        }
      });
  await new Promise<void>((resolve, reject) => {
    channel.subscribe((status: string, error?: Error) => {
      if (status === 'SUBSCRIBED') resolve();
      else if (status !== 'CLOSED') reject(new Error(`${status}: ${error?.message}`));
    });
  });
  const next = (match: (event: FeedEvent) => boolean, ms = 5000) => {
    const seen = events.find(match);
    if (seen) return Promise.resolve(seen);
    return new Promise<FeedEvent>((resolve, reject) => {
      const waiter = { match, resolve: (e: FeedEvent) => { clearTimeout(timer); resolve(e); } };
      const timer = setTimeout(() => {
        waiters.splice(waiters.indexOf(waiter), 1);
        reject(new Error(`no matching event within ${ms} ms; got ${JSON.stringify(events)}`));
      }, ms);
      waiters.push(waiter);
    });
  };
  return { events, channel, next };
}
