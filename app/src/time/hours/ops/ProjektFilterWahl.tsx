// The list's "Projekt" filter: search, "Alle", "Nicht zugeordnet", the workshop, the range's
// free texts and every project that is not a draft.
import { useState } from 'react';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { Eingabe, Fenster, Icon } from '../../../ui';
import type { Werkstatt } from './eintrag';
import { filterProjekte, projektFilterName, sucheTexte, type ProjektFilter } from './listenFilter';

export function ProjektFilterWahl({
  wert,
  onWert,
  werkstatt,
  texte,
}: {
  wert: ProjektFilter;
  onWert(p: ProjektFilter): void;
  werkstatt: Werkstatt;
  texte: string[];
}) {
  const { projects, getProject } = useProjects();
  const [offen, setOffen] = useState(false);
  const [suche, setSuche] = useState('');
  const waehle = (p: ProjektFilter) => {
    onWert(p);
    setOffen(false);
  };
  const zeile = (key: string, label: string, p: ProjektFilter) => (
    <li key={key}>
      <button onClick={() => waehle(p)} aria-pressed={JSON.stringify(p) === JSON.stringify(wert)}>
        {label}
      </button>
    </li>
  );
  return (
    <>
      <button className="hl-filterknopf" data-testid="projekt-filter" onClick={() => setOffen(true)}>
        <Icon name="briefcase-outline" size={14} /> {projektFilterName(wert, werkstatt, (id) => getProject(id)?.name)}
      </button>
      {offen && (
        <Fenster titel="Projekt" onClose={() => setOffen(false)}>
          <Eingabe placeholder="Suchen…" aria-label="Suchen…" value={suche} onChange={(e) => setSuche(e.target.value)} autoFocus />
          <ul className="hl-wahlliste">
            {zeile('alle', 'Alle', { art: 'alle' })}
            {zeile('nz', 'Nicht zugeordnet', { art: 'nicht_zugeordnet' })}
            {werkstatt && zeile('w', werkstatt, { art: 'werkstatt' })}
          </ul>
          <h3 className="abschnitt-titel">Freitexte</h3>
          <ul className="hl-wahlliste">{sucheTexte(texte, suche).map((t) => zeile(`f:${t}`, t, { art: 'freitext', text: t }))}</ul>
          <h3 className="abschnitt-titel">Projekte</h3>
          <ul className="hl-wahlliste">
            {filterProjekte(projects, suche).map((p) => zeile(`p:${p.id}`, p.name, { art: 'projekt', id: p.id }))}
          </ul>
        </Fenster>
      )}
    </>
  );
}
