// Offline cache of loaded lists and last-sync marks in the local key-value store.
import { speicher, type Speicher } from './speicher';

export interface CacheEintrag<T = unknown> {
  data: T;
  ts: number;
}

const cacheKey = (userId: string, name: string) => `brixel_cache:${userId}:${name}`;

export function erzeugeCache(s: Speicher) {
  return {
    async cacheSet(userId: string, name: string, data: unknown): Promise<void> {
      try {
        await s.setItem(cacheKey(userId, name), JSON.stringify({ ts: Date.now(), data }));
      } catch {
        // a full or refused store keeps nothing
      }
    },
    async cacheGet<T = unknown>(userId: string, name: string): Promise<CacheEintrag<T> | null> {
      try {
        const raw = await s.getItem(cacheKey(userId, name));
        if (raw === null) return null;
        const parsed = JSON.parse(raw) as Partial<CacheEintrag<T>> | null;
        if (!parsed || typeof parsed !== 'object' || typeof parsed.ts !== 'number' || !('data' in parsed)) return null;
        return { data: parsed.data as T, ts: parsed.ts };
      } catch {
        return null;
      }
    },
    async cacheClearAll(userId: string): Promise<void> {
      try {
        const prefix = `brixel_cache:${userId}:`;
        const keys = (await s.getAllKeys()).filter((k) => k.startsWith(prefix));
        await s.multiRemove(keys);
      } catch {
        // nothing to undo
      }
    },
    async getLastSyncTimestamp(name: string): Promise<number | null> {
      try {
        const raw = await s.getItem(`brixel_last_sync:${name}`);
        if (raw === null) return null;
        const ms = Number(raw);
        return Number.isFinite(ms) ? ms : null;
      } catch {
        return null;
      }
    },
    async setLastSyncTimestamp(name: string): Promise<void> {
      try {
        await s.setItem(`brixel_last_sync:${name}`, String(Date.now()));
      } catch {
        // best effort
      }
    },
  };
}

export const { cacheSet, cacheGet, cacheClearAll, getLastSyncTimestamp, setLastSyncTimestamp } =
  erzeugeCache(speicher);
