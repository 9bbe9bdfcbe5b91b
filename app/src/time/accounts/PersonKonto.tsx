// One person's "Stundenkonto": the account with its working ("Rechenweg"), the corrections with
// their history and the account start.
import { useCallback, useEffect, useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import type { AbsenceLike } from '../../core/absences';
import { toDateStr } from '../../core/calendar';
import { formatHours } from '../../core/timecalc';
import {
  berechneKennzahlen,
  fmtDelta,
  formatKontoDatum,
  kontoText,
  tagesStundenText,
  typeLabel,
  type EintragLike,
} from '../../core/timeaccount';
import { Knopf } from '../../ui';
import { betriebRegeln } from '../absences/regeln';
import { KorrekturenDialog } from './KorrekturenDialog';
import { StichtagKarte } from './StichtagKarte';
import { fetchBalanceHistory, summen, type Korrektur } from './korrekturen';
import { personRegeln, type KontoPerson } from './team';

export function PersonKonto({ person, eintraege, abwesenheiten, onGeaendert }: {
  person: KontoPerson;
  eintraege: readonly EintragLike[];
  abwesenheiten: readonly AbsenceLike[];
  onGeaendert(): void;
}) {
  const { organization } = useAuth();
  const [korrekturen, setKorrekturen] = useState<Korrektur[]>([]);
  const [dialog, setDialog] = useState(false);
  const laden = useCallback(() => void fetchBalanceHistory(person.id).then(setKorrekturen), [person.id]);
  useEffect(laden, [laden]);

  const betrieb = betriebRegeln(organization);
  const regeln = personRegeln(person);
  const heute = toDateStr(new Date());
  const summe = summen(korrekturen);
  const k = berechneKennzahlen(eintraege, abwesenheiten, summe, betrieb, regeln, organization?.balance_start_date,
    person.balance_start_date, heute);
  const erster = eintraege.reduce((min, e) => (min === '' || e.date < min ? e.date : min), '');
  const stunden = tagesStundenText(betrieb, regeln);
  const korrekturMin = k.kontoMin - (k.istMin - k.sollMin);

  return (
    <div data-testid="person-konto">
      <section className="karte konto-karte">
        <div className="konto-leiste">
          <h3 style={{ margin: 0, flex: 1 }}>Stundenkonto: {person.name}</h3>
          <Knopf art="sekundaer" onClick={() => setDialog(true)}>Salden anpassen</Knopf>
        </div>
        <h4>Rechenweg</h4>
        <div className="konto-zeile"><span>Ist — alle erfassten Nettozeiten</span><span data-testid="rechenweg-ist">{formatHours(k.istMin)}</span></div>
        <div className="konto-zeile">
          <span>{k.kontoStart ? `Soll — Werktage ab ${formatKontoDatum(k.kontoStart)} × ${stunden} h` : `Soll — Werktage ab erstem Eintrag × ${stunden} h`}</span>
          <span data-testid="rechenweg-soll">{formatHours(k.sollMin)}</span>
        </div>
        {korrekturMin !== 0 && (
          <div className="konto-zeile"><span>Manuelle Korrekturen</span><span data-testid="rechenweg-korrekturen">{kontoText(korrekturMin)}</span></div>
        )}
        <div className="konto-zeile"><strong>Stundenkonto</strong><strong data-testid="rechenweg-konto">{kontoText(k.kontoMin)}</strong></div>
        <p style={{ color: 'var(--sub)' }}>
          Jeder Werktag zählt ins Soll — auch einer ohne Eintrag. Ein vergessener Tag erscheint deshalb als Minus. Bezahlte
          Abwesenheiten (Urlaub, Krank, SKUG) mindern das Soll.
        </p>
      </section>
      <section className="karte konto-karte">
        <h3>Verlauf der Korrekturen</h3>
        {korrekturen.length === 0 ? <p>Noch keine Anpassungen.</p> : (
          <ul style={{ listStyle: 'none', padding: 0 }} data-testid="korrektur-verlauf">
            {korrekturen.map((z) => (
              <li key={z.id} className="konto-zeile">
                <span>{formatKontoDatum(z.adjusted_at ?? '')}</span>
                <span>{typeLabel(z.type ?? '')}</span>
                <span style={{ flex: 1 }}>{z.reason || 'ohne Begründung'}</span>
                <strong>{fmtDelta(z.delta ?? 0, z.type ?? '')}</strong>
              </li>
            ))}
          </ul>
        )}
      </section>
      <StichtagKarte person={person} start={k.kontoStart} erster={erster} ausgeblendet={k.ausgeblendeteEintraege} onGeaendert={onGeaendert} />
      {dialog && (
        <KorrekturenDialog
          userId={person.id}
          onClose={() => {
            setDialog(false);
            laden();
          }}
        />
      )}
    </div>
  );
}
