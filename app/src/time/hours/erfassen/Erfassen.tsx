// Go "Erfassen": stamping or recording afterwards ("Eigene", "Kolonne", "Abwesend").
import { useEffect, useState, type ReactNode } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { TagesFormular, type TagAuftrag } from '../formular/TagesFormular';
import { KolonnenFormular } from '../kolonne/KolonnenFormular';
import { Stempeluhr } from '../stempeln/Stempeluhr';
import { useStunden } from '../store';
import { getInputMode, setInputMode, type Eingabeart } from './eingabeart';

type Wahl = 'eigene' | 'kolonne' | 'abwesend';

function Segmente<T extends string>({ label, wert, optionen, onChange }: { label: string; wert: T; optionen: [T, string][]; onChange(w: T): void }) {
  return (
    <div className="segmente" role="group" aria-label={label}>
      {optionen.map(([k, text]) => (
        <button key={k} aria-pressed={wert === k} onClick={() => onChange(k)}>
          {text}
        </button>
      ))}
    </div>
  );
}

export function Erfassen({ auftrag, abwesend }: { auftrag: TagAuftrag | null; abwesend: ReactNode }) {
  const { organization } = useAuth();
  const { teamSichtbar } = useStunden();
  const [art, setArt] = useState<Eingabeart>(getInputMode);
  const waehleArt = (neu: Eingabeart) => {
    setInputMode(neu);
    setArt(neu);
  };
  const [wahl, setWahl] = useState<Wahl>('eigene');
  const kolonne = organization?.kolonne_enabled !== false && teamSichtbar;
  useEffect(() => {
    if (!auftrag) return;
    setArt('nacherfassung');
    setWahl('eigene');
  }, [auftrag]);
  const wahlen: [Wahl, string][] = [['eigene', 'Eigene'], ...(kolonne ? [['kolonne', 'Kolonne'] as [Wahl, string]] : []), ['abwesend', 'Abwesend']];
  return (
    <div className="st-erfassen">
      <Segmente<Eingabeart> label="Erfassungsart" wert={art} optionen={[['stempeln', 'Stempeln'], ['nacherfassung', 'Nacherfassung']]} onChange={waehleArt} />
      {art === 'stempeln' && <Stempeluhr />}
      {art === 'nacherfassung' && (
        <>
          <Segmente<Wahl> label="Nacherfassung" wert={wahl} optionen={wahlen} onChange={setWahl} />
          {wahl === 'eigene' && <TagesFormular auftrag={auftrag} />}
          {wahl === 'kolonne' && kolonne && <KolonnenFormular />}
          {wahl === 'abwesend' && abwesend}
        </>
      )}
    </div>
  );
}
