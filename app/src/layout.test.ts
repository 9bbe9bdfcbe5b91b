import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, posix, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, test } from 'vitest';

const SRC = dirname(fileURLToPath(import.meta.url));

function dateien(ordner: string): string[] {
  return readdirSync(ordner, { withFileTypes: true }).flatMap((e) => {
    const pfad = join(ordner, e.name);
    return e.isDirectory() ? dateien(pfad) : [relative(SRC, pfad).split(sep).join('/')];
  });
}

// Module names (paths without their script extension, as imports name them) and folders that
// Windows and macOS take for one and the same: there './RouteGate' may load routeGate.ts.
function gleichBisAufGrossschreibung(pfade: readonly string[]): string[][] {
  const gruppen = new Map<string, Set<string>>();
  for (const pfad of pfade) {
    const teile = pfad.replace(/\.(tsx?|jsx?|mjs|cjs)$/, '').split('/');
    for (let i = 1; i <= teile.length; i++) {
      const p = teile.slice(0, i).join('/');
      const gruppe = gruppen.get(p.toLowerCase()) ?? new Set<string>();
      gruppen.set(p.toLowerCase(), gruppe.add(p));
    }
  }
  return [...gruppen.values()].filter((g) => g.size > 1).map((g) => [...g].sort());
}

describe('source tree', () => {
  test.each([
    ['modules beside each other', ['frame/routeGate.ts', 'frame/RouteGate.tsx'], [['frame/RouteGate', 'frame/routeGate']]],
    ['folders', ['Frame/a.ts', 'frame/b.ts'], [['Frame', 'frame']]],
    ['nothing when names differ by more than case', ['frame/routeEntscheidung.ts', 'frame/RouteGate.tsx', 'ui/ui.css', 'ui/UI.tsx'], []],
  ])('the case check finds %s', (_name, pfade, erwartet) => {
    expect(gleichBisAufGrossschreibung(pfade)).toEqual(erwartet);
  });

  test('no two paths differ only by case', () => {
    expect(gleichBisAufGrossschreibung(dateien(SRC))).toEqual([]);
  });

  // Vite resolves .js before .ts, so a compiled copy would be built in place of its source.
  test('no compiled JavaScript beside its TypeScript source', () => {
    const alle = new Set(dateien(SRC));
    const kopien = [...alle].filter((d) => d.endsWith('.js') && ['.ts', '.tsx'].some((e) => alle.has(d.slice(0, -3) + e)));
    expect(kopien).toEqual([]);
  });

  test('the widget kit imports nothing from the rest of the app', () => {
    const fremd: string[] = [];
    for (const datei of dateien(join(SRC, 'ui')).filter((d) => /\.tsx?$/.test(d))) {
      const text = readFileSync(join(SRC, datei), 'utf8');
      for (const [, ziel] of text.matchAll(/(?:from|import)\s*\(?\s*'([^']+)'/g)) {
        const erlaubt = ziel.startsWith('.')
          ? posix.join(posix.dirname(datei), ziel).startsWith('ui/')
          : /^(react|react-dom|ionicons)(\/|$)/.test(ziel);
        if (!erlaubt) fremd.push(`${datei}: ${ziel}`);
      }
    }
    expect(fremd).toEqual([]);
  });
});
