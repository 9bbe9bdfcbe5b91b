// The "Stundenkonto" card of the Go overview: the person's balance since the account start,
// with its breakdown (figures from core's goKonto, computed by the screen).
import { useState } from 'react';
import { formatHours } from '../../core/timecalc';
import { formatKontoDatum, type GoKonto } from '../../core/timeaccount';

export function StundenkontoKarte({ konto: k }: { konto: GoKonto }) {
  const [offen, setOffen] = useState(false);
  const farbe = k.kontoMin > 0 ? 'var(--success)' : k.kontoMin < 0 ? 'var(--error)' : undefined;
  return (
    <section className="karte konto-karte" data-testid="stundenkonto-karte">
      <button type="button" className="karte-kopf" onClick={() => setOffen(!offen)} style={{ all: 'unset', cursor: 'pointer', display: 'block' }}>
        <h3 style={{ margin: 0 }}>Stundenkonto</h3>
        <strong style={{ fontSize: 28, color: farbe }} data-testid="stundenkonto-wert">{k.kontoText}</strong>
        {k.hatKonto && <div data-testid="stundenkonto-start">zählt ab {formatKontoDatum(k.start)}</div>}
      </button>
      {offen && (
        <dl className="konto-rechenweg" data-testid="stundenkonto-rechenweg">
          <dt>Ist (erfasst)</dt><dd>{formatHours(k.istMin)}</dd>
          <dt>{k.sollZeile}</dt><dd>{formatHours(k.sollMin)}</dd>
          {k.stichtag && (<><dt>Stichtag gesetzt auf</dt><dd>{formatKontoDatum(k.stichtag)}</dd></>)}
          {k.erster && (<><dt>Erster Eintrag</dt><dd>{formatKontoDatum(k.erster)}</dd></>)}
          <dt>Konto</dt><dd>{k.kontoText}</dd>
        </dl>
      )}
    </section>
  );
}
