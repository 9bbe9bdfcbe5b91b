const istObjekt = (v) => typeof v === 'object' && v !== null && !Array.isArray(v);
// Deep merge: objects merge key by key, arrays concatenate, undefined fields are ignored,
// anything else in `neu` replaces what was there.
export function tiefZusammenfuehren(alt, neu) {
    if (neu === undefined)
        return alt;
    if (Array.isArray(alt) && Array.isArray(neu))
        return [...alt, ...neu];
    if (istObjekt(alt) && istObjekt(neu)) {
        const ergebnis = { ...alt };
        for (const [k, v] of Object.entries(neu)) {
            if (v === undefined)
                continue;
            ergebnis[k] = k in alt ? tiefZusammenfuehren(alt[k], v) : v;
        }
        return ergebnis;
    }
    return neu;
}
export function erzeugeSpeicher(backing) {
    const s = {
        async getItem(key) {
            return backing().getItem(key);
        },
        async setItem(key, value) {
            backing().setItem(key, value);
        },
        async removeItem(key) {
            backing().removeItem(key);
        },
        async mergeItem(key, value) {
            const alt = backing().getItem(key);
            if (alt === null) {
                backing().setItem(key, value);
                return;
            }
            // Both sides must be JSON; a broken stored value is replaced.
            const neu = JSON.parse(value);
            let altWert;
            try {
                altWert = JSON.parse(alt);
            }
            catch {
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
            const keys = [];
            for (let i = 0; i < b.length; i++) {
                const k = b.key(i);
                if (k !== null)
                    keys.push(k);
            }
            return keys;
        },
        async multiGet(keys) {
            const b = backing();
            return keys.map((k) => [k, b.getItem(k)]);
        },
        async multiSet(pairs) {
            const b = backing();
            for (const [k, v] of pairs)
                b.setItem(k, v);
        },
        async multiRemove(keys) {
            const b = backing();
            for (const k of keys)
                b.removeItem(k);
        },
    };
    return s;
}
// A store that lives only in memory (tests, browsers that refuse storage).
export class MemoryBacking {
    map = new Map();
    getItem(key) {
        return this.map.has(key) ? this.map.get(key) : null;
    }
    setItem(key, value) {
        this.map.set(key, String(value));
    }
    removeItem(key) {
        this.map.delete(key);
    }
    clear() {
        this.map.clear();
    }
    key(index) {
        return [...this.map.keys()][index] ?? null;
    }
    get length() {
        return this.map.size;
    }
}
let fallback = null;
function browserBacking() {
    try {
        if (typeof window !== 'undefined' && window.localStorage)
            return window.localStorage;
    }
    catch {
        // storage disabled by the browser
    }
    fallback ??= new MemoryBacking();
    return fallback;
}
export const speicher = erzeugeSpeicher(browserBacking);
