// Change-feed subscription for stores: one named channel, all events of one table,
// scoped to the organisation; optional debounce of bursts.
import { useEffect, useRef } from 'react';
import type { RealtimePostgresChangesPayload } from '@supabase/supabase-js';
import { supabase } from './supabase';

export interface AboOptionen<T extends Record<string, unknown>> {
  kanal: string;
  tabelle: string;
  organisationId: string;
  onChange: (payload: RealtimePostgresChangesPayload<T>) => void;
  entprellenMs?: number;
}

let weitere = 0;

// The client hands out the existing channel for a name it already has, and a channel takes no
// callbacks once subscribed (and removing it would end the other's feed): a second subscriber
// of the same name gets a name of its own.
function freierKanal(name: string): string {
  const belegt = supabase.getChannels().some((c) => c.topic === `realtime:${name}`);
  return belegt ? `${name}-${++weitere}` : name;
}

export function abonniereTabelle<T extends Record<string, unknown>>(o: AboOptionen<T>): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let letztes: RealtimePostgresChangesPayload<T> | null = null;
  const channel = supabase
    .channel(freierKanal(o.kanal))
    .on<T>(
      'postgres_changes',
      { event: '*', schema: 'public', table: o.tabelle, filter: `organization_id=eq.${o.organisationId}` },
      (payload) => {
        if (!o.entprellenMs) {
          o.onChange(payload);
          return;
        }
        letztes = payload;
        if (timer) clearTimeout(timer);
        timer = setTimeout(() => {
          timer = null;
          if (letztes) o.onChange(letztes);
        }, o.entprellenMs);
      },
    )
    .subscribe();
  return () => {
    if (timer) clearTimeout(timer);
    void supabase.removeChannel(channel);
  };
}

// Keeps a subscription while organisation and screen are there; the latest handler is always used.
export function useTabellenAbo<T extends Record<string, unknown>>(
  kanal: string,
  tabelle: string,
  organisationId: string | null | undefined,
  onChange: (payload: RealtimePostgresChangesPayload<T>) => void,
  entprellenMs?: number,
): void {
  const handler = useRef(onChange);
  useEffect(() => {
    handler.current = onChange;
  });
  useEffect(() => {
    if (!organisationId) return;
    return abonniereTabelle<T>({
      kanal,
      tabelle,
      organisationId,
      entprellenMs,
      onChange: (p) => handler.current(p),
    });
  }, [kanal, tabelle, organisationId, entprellenMs]);
}
