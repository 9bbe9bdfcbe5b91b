// "Für Kolonne übertragen": the colleagues and guest workers who get the same entries.
import { useState } from 'react';
import { Knopf } from '../../../ui';
import { useStunden } from '../store';

export function Kolonne({ ohne, gewaehlt, onChange }: { ohne: string; gewaehlt: string[]; onChange(ids: string[]): void }) {
  const { orgMembers } = useStunden();
  const [offen, setOffen] = useState(false);
  const andere = orgMembers.filter((m) => m.id !== ohne);
  if (andere.length === 0) return null;
  return (
    <section className="st-kolonne" aria-label="Für Kolonne übertragen">
      <Knopf art="sekundaer" aria-expanded={offen} onClick={() => setOffen(!offen)}>
        Für Kolonne übertragen
      </Knopf>
      {offen && (
        <>
          <div className="st-knoepfe">
            <Knopf art="text" onClick={() => onChange(andere.map((m) => m.id))}>
              Alle auswählen
            </Knopf>
            <Knopf art="text" onClick={() => onChange([])}>
              Keine auswählen
            </Knopf>
          </div>
          <ul className="st-wahl">
            {andere.map((m) => {
              const an = gewaehlt.includes(m.id);
              return (
                <li key={m.id}>
                  <button aria-pressed={an} onClick={() => onChange(an ? gewaehlt.filter((x) => x !== m.id) : [...gewaehlt, m.id])}>
                    <span>{m.name}</span>
                    {m.gast && <small>Gast</small>}
                  </button>
                </li>
              );
            })}
          </ul>
        </>
      )}
    </section>
  );
}
