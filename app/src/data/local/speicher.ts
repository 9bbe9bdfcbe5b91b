// The local key-value store: the browser's persistent storage behind an asynchronous interface.
export interface SyncBacking {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
  clear(): void;
  key(index: number): string | null;
  readonly length: number;
}

export interface Speicher {
  getItem(key: string): Promise<string | null>;
  setItem(key: string, value: string): Promise<void>;
  removeItem(key: string): Promise<void>;
  mergeItem(key: string, value: string): Promise<void>;
  clear(): Promise<void>;
  getAllKeys(): Promise<string[]>;
  multiGet(keys: readonly string[]): Promise<Array<[string, string | null]>>;
  multiSet(pairs: ReadonlyArray<readonly [string, string]>): Promise<void>;
  multiRemove(keys: readonly string[]): Promise<void>;
}

type Json = unknown;

const istObjekt = (v: Json): v is Record<string, Json> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

// Deep merge: objects merge key by key, arrays concatenate, undefined fields are ignored,
// anything else in `neu` replaces what was there.
export function tiefZusammenfuehren(alt: Json, neu: Json): Json {
  if (neu === undefined) return alt;
  if (Array.isArray(alt) && Array.isArray(neu)) return [...alt, ...neu];
  if (istObjekt(alt) && istObjekt(neu)) {
    const ergebnis: Record<string, Json> = { ...alt };
    for (const [k, v] of Object.entries(neu)) {
      if (v === undefined) continue;
      ergebnis[k] = k in alt ? tiefZusammenfuehren(alt[k], v) : v;
    }
    return ergebnis;
  }
  return neu;
}

export function erzeugeSpeicher(backing: () => SyncBacking): Speicher {
  const s = {
    async getItem(key: string) {
      return backing().getItem(key);
    },
    async setItem(key: string, value: string) {
      backing().setItem(key, value);
    },
    async removeItem(key: string) {
      backing().removeItem(key);
    },
    async mergeItem(key: string, value: string) {
      const alt = backing().getItem(key);
      if (alt === null) {
        backing().setItem(key, value);
        return;
      }
      // Both sides must be JSON; a broken stored value is replaced.
      const neu = JSON.parse(value) as Json;
      let altWert: Json;
      try {
        altWert = JSON.parse(alt) as Json;
      } catch {
        backing().setItem(key, value);
        return;
      }
      backing().setItem(key, JSON.stringify(tiefZusammenfuehren(altWert, neu)));
    },
    async clear() {
      backing().clear();
    },
    async getAllKeys() {
      const b = backing();
      const keys: string[] = [];
      for (let i = 0; i < b.length; i++) {
        const k = b.key(i);
        if (k !== null) keys.push(k);
      }
      return keys;
    },
    async multiGet(keys: readonly string[]) {
      const b = backing();
      return keys.map((k) => [k, b.getItem(k)] as [string, string | null]);
    },
    async multiSet(pairs: ReadonlyArray<readonly [string, string]>) {
      const b = backing();
      for (const [k, v] of pairs) b.setItem(k, v);
    },
    async multiRemove(keys: readonly string[]) {
      const b = backing();
      for (const k of keys) b.removeItem(k);
    },
  };
  return s;
}

// A store that lives only in memory (tests, browsers that refuse storage).
export class MemoryBacking implements SyncBacking {
  private readonly map = new Map<string, string>();
  getItem(key: string) {
    return this.map.has(key) ? this.map.get(key)! : null;
  }
  setItem(key: string, value: string) {
    this.map.set(key, String(value));
  }
  removeItem(key: string) {
    this.map.delete(key);
  }
  clear() {
    this.map.clear();
  }
  key(index: number) {
    return [...this.map.keys()][index] ?? null;
  }
  get length() {
    return this.map.size;
  }
}

let fallback: MemoryBacking | null = null;
function browserBacking(): SyncBacking {
  try {
    if (typeof window !== 'undefined' && window.localStorage) return window.localStorage;
  } catch {
    // storage disabled by the browser
  }
  fallback ??= new MemoryBacking();
  return fallback;
}

export const speicher: Speicher = erzeugeSpeicher(browserBacking);
