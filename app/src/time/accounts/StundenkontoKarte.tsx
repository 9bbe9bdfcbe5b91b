// The "Stundenkonto" card of the Go overview: the person's balance since the account start,
// with its breakdown. Entries and absences are the person's own, handed in by the screen.
import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { toDateStr } from '../../core/calendar';
import { formatHours } from '../../core/timecalc';
import { formatKontoDatum, goKonto, type EintragLike } from '../../core/timeaccount';
import type { AbsenceLike, PersonRegeln } from '../../core/absences';
import { betriebRegeln } from '../absences/regeln';

export function StundenkontoKarte({ eintraege, abwesenheiten, person }: {
  eintraege: readonly EintragLike[];
  abwesenheiten: readonly AbsenceLike[];
  person: (PersonRegeln & { balance_start_date?: string | null }) | null;
}) {
  const { organization } = useAuth();
  const [offen, setOffen] = useState(false);
  const k = goKonto(eintraege, abwesenheiten, betriebRegeln(organization), person, organization?.balance_start_date,
    person?.balance_start_date, toDateStr(new Date()));
  const farbe = k.kontoMin > 0 ? 'var(--success)' : k.kontoMin < 0 ? 'var(--error)' : undefined;
  return (
    <section className="karte" data-testid="stundenkonto-karte">
      <button type="button" className="karte-kopf" onClick={() => setOffen(!offen)} style={{ all: 'unset', cursor: 'pointer', display: 'block' }}>
        <h3 style={{ margin: 0 }}>Stundenkonto</h3>
        <strong style={{ fontSize: 28, color: farbe }} data-testid="stundenkonto-wert">{k.kontoText}</strong>
        {k.hatKonto && <div>zählt ab {formatKontoDatum(k.start)}</div>}
      </button>
      {offen && (
        <dl className="konto-rechenweg">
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
