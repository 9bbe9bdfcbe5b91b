import { useState } from 'react';
import { GoKopf } from '../../frame/faces/GoKopf';
import { AbwesendTab } from '../../time/absences/AbwesendTab';
import { SchnellAbwesenheit } from '../../time/absences/SchnellAbwesenheit';
import { useAbwesenheiten } from '../../time/absences/useAbwesenheiten';
import { Erfassen } from '../../time/hours/erfassen/Erfassen';
import type { TagAuftrag } from '../../time/hours/formular/TagesFormular';
import { useStunden } from '../../time/hours/store';
import { Uebersicht } from '../../time/hours/uebersicht/Uebersicht';
import { MonatsberichtKnopf } from '../../time/accounts/bericht/MonatsberichtKnopf';
import { KontoUebersicht } from '../../time/accounts/KontoUebersicht';
import '../../time/hours/stunden.css';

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
  const [auftrag, setAuftrag] = useState<TagAuftrag | null>(null);
  const abwesenheiten = useAbwesenheiten('go');
  const stunden = useStunden();
  const bearbeiteTag = (datum: string) => {
    setAuftrag((a) => ({ datum, n: (a?.n ?? 0) + 1 }));
    setTab('erfassen');
  };
  return (
    <>
      <GoKopf
        titel="Stunden"
        onRefresh={() => void Promise.all([abwesenheiten.neuLaden(), stunden.refreshEntries()])}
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
        {tab === 'erfassen' && <Erfassen auftrag={auftrag} abwesend={<SchnellAbwesenheit store={abwesenheiten} />} />}
        {tab === 'uebersicht' && <MonatsberichtKnopf />}
        {tab === 'uebersicht' && (
          <Uebersicht
            onBearbeiteTag={bearbeiteTag}
            konto={<KontoUebersicht abwesenheiten={abwesenheiten.liste} onTag={bearbeiteTag} />}
          />
        )}
        {tab === 'abwesend' && <AbwesendTab store={abwesenheiten} neu={neu} onNeuZu={() => setNeu(false)} />}
      </div>
    </>
  );
}
