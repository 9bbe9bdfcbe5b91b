import { useState } from 'react';
import { GoKopf } from '../../frame/faces/GoKopf';
import { Platzhalter } from '../Platzhalter';
import { AbwesendTab } from '../../time/absences/AbwesendTab';
import { SchnellAbwesenheit } from '../../time/absences/SchnellAbwesenheit';
import { useAbwesenheiten } from '../../time/absences/useAbwesenheiten';

type Tab = 'erfassen' | 'uebersicht' | 'abwesend';
const TABS: Array<[Tab, string]> = [
  ['erfassen', 'Erfassen'],
  ['uebersicht', 'Übersicht'],
  ['abwesend', 'Abwesend'],
];

// Go "Stunden": recording, the overview and the own absences.
export function Stunden() {
  const [tab, setTab] = useState<Tab>('erfassen');
  const [neu, setNeu] = useState(false);
  const abwesenheiten = useAbwesenheiten('go');
  return (
    <>
      <GoKopf
        titel="Stunden"
        onRefresh={() => void abwesenheiten.neuLaden()}
        onAdd={tab === 'abwesend' ? () => setNeu(true) : undefined}
      />
      <div className="go-seite">
        <div className="segmente" role="tablist" aria-label="Stunden">
          {TABS.map(([key, label]) => (
            <button key={key} role="tab" aria-selected={tab === key} aria-pressed={tab === key} onClick={() => setTab(key)}>
              {label}
            </button>
          ))}
        </div>
        {/* The stamp clock and the day and crew forms join the quick absence here. */}
        {tab === 'erfassen' && <SchnellAbwesenheit store={abwesenheiten} />}
        {tab === 'uebersicht' && <Platzhalter titel="" />}
        {tab === 'abwesend' && <AbwesendTab store={abwesenheiten} neu={neu} onNeuZu={() => setNeu(false)} />}
      </div>
    </>
  );
}
