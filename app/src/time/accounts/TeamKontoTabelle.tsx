// The team's account table for a range: per person Soll, Ist and the difference, and the
// difference from 1 January to today. Each row may offer the corrections and open the person.
import type { ReactNode } from 'react';
import type { Organization } from '../../accounts/types';
import type { AbsenceLike } from '../../core/absences';
import { formatHours } from '../../core/timecalc';
import { kontoText, teamKontoZeile, type EintragLike } from '../../core/timeaccount';
import { betriebRegeln } from '../absences/regeln';
import { personRegeln, type KontoPerson } from './team';

const farbe = (min: number) => (min > 0 ? 'var(--success)' : min < 0 ? 'var(--error)' : undefined);

export function TeamKontoTabelle({ personen, eintraege, abwesenheiten, von, bis, organization, heute, aktion, onWaehle }: {
  personen: readonly KontoPerson[];
  /** every entry of each person (the account starts with the first) */
  eintraege: ReadonlyMap<string, readonly EintragLike[]>;
  abwesenheiten: ReadonlyMap<string, readonly AbsenceLike[]>;
  von: string;
  bis: string;
  organization: Organization | null;
  heute: string;
  aktion?(p: KontoPerson): ReactNode;
  onWaehle?(p: KontoPerson): void;
}) {
  const betrieb = betriebRegeln(organization);
  return (
    <table className="konto-tabelle" data-testid="team-konto">
      <thead>
        <tr>
          <th>MITARBEITER</th>
          <th className="zahl">Soll</th>
          <th className="zahl">Ist</th>
          <th className="zahl">Konto</th>
          {aktion && <th />}
        </tr>
      </thead>
      <tbody>
        {personen.map((p) => {
          const z = teamKontoZeile(eintraege.get(p.id) ?? [], abwesenheiten.get(p.id) ?? [], von, bis, betrieb,
            personRegeln(p), organization?.balance_start_date, p.balance_start_date, heute);
          return (
            <tr key={p.id} data-testid="team-konto-zeile" data-person={p.id}>
              <td>
                {onWaehle ? (
                  <button type="button" className="knopf knopf-text" onClick={() => onWaehle(p)}>{p.name}</button>
                ) : (
                  p.name
                )}
              </td>
              <td className="zahl" data-testid="konto-soll">{formatHours(z.sollMin)}</td>
              <td className="zahl" data-testid="konto-ist">{formatHours(z.istMin)}</td>
              <td className="zahl">
                <strong style={{ color: farbe(z.diffMin) }} data-testid="konto-diff">{kontoText(z.diffMin)}</strong>
                <div><small data-testid="konto-jahr">seit 1.1.: {kontoText(z.jahresDiffMin)}</small></div>
              </td>
              {aktion && <td className="zahl">{aktion(p)}</td>}
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
