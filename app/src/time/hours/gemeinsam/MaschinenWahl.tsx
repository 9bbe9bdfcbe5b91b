// Machines of one entry: the organisation's active machines; one with options is picked
// through one of its options.
import { useState } from 'react';
import type { MaschinenEintrag } from '../store';
import { maschinenOptionen, maschinenText, useMaschinen, waehleMaschine } from './maschinen';

export function MaschinenWahl({ wert, onChange }: { wert: MaschinenEintrag[]; onChange(liste: MaschinenEintrag[]): void }) {
  const maschinen = useMaschinen();
  const [offen, setOffen] = useState<string | null>(null);
  if (maschinen.length === 0) return null;
  const offene = maschinen.find((m) => m.id === offen);
  return (
    <div className="st-maschinen" data-testid="maschinen-wahl">
      <strong>Maschinen</strong>
      <div className="st-chips" role="group" aria-label="Maschinen">
        {maschinen.map((m) => {
          const gewaehlt = wert.find((e) => e.machineId === m.id);
          return (
            <button
              key={m.id}
              aria-pressed={!!gewaehlt}
              aria-expanded={maschinenOptionen(m).length > 0 ? offen === m.id : undefined}
              onClick={() => (maschinenOptionen(m).length > 0 ? setOffen(offen === m.id ? null : m.id) : onChange(waehleMaschine(wert, m, null)))}
            >
              {gewaehlt ? maschinenText(gewaehlt) : m.name}
            </button>
          );
        })}
      </div>
      {offene && (
        <div className="st-chips" role="group" aria-label={`Optionen ${offene.name}`}>
          {maschinenOptionen(offene).map((o) => (
            <button
              key={o}
              aria-pressed={wert.some((e) => e.machineId === offene.id && e.option === o)}
              onClick={() => {
                onChange(waehleMaschine(wert, offene, o));
                setOffen(null);
              }}
            >
              {o}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
