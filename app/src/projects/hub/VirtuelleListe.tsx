import { useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';

export interface ListenEintrag {
  key: string;
  /** Fixed height in pixels. */
  hoehe: number;
  inhalt(): ReactNode;
}

const VORRAT = 400;

/** The first index whose block ends below `y` (binary search over the block starts). */
function ersterAb(anfaenge: readonly number[], hoehen: readonly number[], y: number): number {
  let lo = 0;
  let hi = anfaenge.length;
  while (lo < hi) {
    const mitte = (lo + hi) >> 1;
    if (anfaenge[mitte] + hoehen[mitte] <= y) lo = mitte + 1;
    else hi = mitte;
  }
  return lo;
}

// A scrolling list that draws only the entries near the visible part, so thousands of rows
// cost no more than a screenful.
export function VirtuelleListe({ eintraege, label }: { eintraege: readonly ListenEintrag[]; label: string }) {
  const ref = useRef<HTMLDivElement>(null);
  const [oben, setOben] = useState(0);
  const [sicht, setSicht] = useState(900);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const messen = () => setSicht(el.clientHeight || 900);
    messen();
    const beobachter = new ResizeObserver(messen);
    beobachter.observe(el);
    return () => beobachter.disconnect();
  }, []);
  const { anfaenge, hoehen, gesamt } = useMemo(() => {
    const a: number[] = [];
    const h: number[] = [];
    let y = 0;
    for (const e of eintraege) {
      a.push(y);
      h.push(e.hoehe);
      y += e.hoehe;
    }
    return { anfaenge: a, hoehen: h, gesamt: y };
  }, [eintraege]);
  const von = ersterAb(anfaenge, hoehen, oben - VORRAT);
  const bis = ersterAb(anfaenge, hoehen, oben + sicht + VORRAT);
  const sichtbar = eintraege.slice(von, Math.min(eintraege.length, bis + 1));
  return (
    <div ref={ref} className="virtuelle-liste" role="list" aria-label={label} onScroll={(e) => setOben(e.currentTarget.scrollTop)}>
      <div style={{ height: gesamt, position: 'relative' }}>
        {sichtbar.map((e, i) => (
          <div key={e.key} role="listitem" style={{ position: 'absolute', top: anfaenge[von + i], left: 0, right: 0, height: e.hoehe }}>
            {e.inhalt()}
          </div>
        ))}
      </div>
    </div>
  );
}
