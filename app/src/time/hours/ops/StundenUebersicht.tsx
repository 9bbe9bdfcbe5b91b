// Operations "Übersicht": the views "Liste", "Erfassen" and "Vollständigkeit" (the last two for
// admins and poliers). The screen hands in the crew form and the completeness view.
import { useAuth } from '../../../accounts/session/AuthProvider';
import type { ReactNode } from 'react';
import { StundenListe } from './StundenListe';

export type UebersichtAnsicht = 'liste' | 'erfassen' | 'vollstaendigkeit';

const ANSICHTEN: readonly [UebersichtAnsicht, string][] = [
  ['liste', 'Liste'],
  ['erfassen', 'Erfassen'],
  ['vollstaendigkeit', 'Vollständigkeit'],
];

export function StundenUebersicht({
  ansicht,
  setAnsicht,
  erfassen,
  vollstaendigkeit,
}: {
  ansicht: UebersichtAnsicht;
  setAnsicht(a: UebersichtAnsicht): void;
  erfassen: ReactNode;
  vollstaendigkeit: ReactNode;
}) {
  const role = useAuth().profile?.role;
  const chefOderPolier = role === 'admin' || role === 'polier';
  const aktiv = chefOderPolier ? ansicht : 'liste';
  return (
    <div data-testid="stunden-uebersicht">
      {chefOderPolier && (
        <div className="segmente" role="tablist" aria-label="Ansicht" style={{ maxWidth: 420, margin: '12px 0' }}>
          {ANSICHTEN.map(([k, label]) => (
            <button key={k} role="tab" aria-selected={aktiv === k} aria-pressed={aktiv === k} onClick={() => setAnsicht(k)}>
              {label}
            </button>
          ))}
        </div>
      )}
      {aktiv === 'liste' && <StundenListe onErfassen={chefOderPolier ? () => setAnsicht('erfassen') : undefined} />}
      {aktiv === 'erfassen' && erfassen}
      {aktiv === 'vollstaendigkeit' && vollstaendigkeit}
    </div>
  );
}
