// Change-feed subscription for stores: one named channel, all events of one table,
// scoped to the organisation; optional debounce of bursts.
import { useEffect, useRef } from 'react';
import { supabase } from './supabase';
export function abonniereTabelle(o) {
    let timer = null;
    let letztes = null;
    const channel = supabase
        .channel(o.kanal)
        .on('postgres_changes', { event: '*', schema: 'public', table: o.tabelle, filter: `organization_id=eq.${o.organisationId}` }, (payload) => {
        if (!o.entprellenMs) {
            o.onChange(payload);
            return;
        }
        letztes = payload;
        if (timer)
            clearTimeout(timer);
        timer = setTimeout(() => {
            timer = null;
            if (letztes)
                o.onChange(letztes);
        }, o.entprellenMs);
    })
        .subscribe();
    return () => {
        if (timer)
            clearTimeout(timer);
        void supabase.removeChannel(channel);
    };
}
// Keeps a subscription while organisation and screen are there; the latest handler is always used.
export function useTabellenAbo(kanal, tabelle, organisationId, onChange, entprellenMs) {
    const handler = useRef(onChange);
    useEffect(() => {
        handler.current = onChange;
    });
    useEffect(() => {
        if (!organisationId)
            return;
        return abonniereTabelle({
            kanal,
            tabelle,
            organisationId,
            entprellenMs,
            onChange: (p) => handler.current(p),
        });
    }, [kanal, tabelle, organisationId, entprellenMs]);
}
