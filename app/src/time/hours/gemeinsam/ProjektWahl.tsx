// The project picker of the hours forms: no project, the workshop, the active projects.
import { useMemo, useState } from 'react';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { Eingabe, Feld, Fenster } from '../../../ui';

export interface Ort {
  projectId: string | null;
  site: string;
}

/** The organisation's active projects (no pseudo-project), by name. */
export function useAktiveProjekte() {
  const { projects } = useProjects();
  return useMemo(
    () =>
      projects
        .filter((p) => !p.is_system_default && p.status === 'aktiv')
        .sort((a, b) => a.name.localeCompare(b.name, 'de')),
    [projects],
  );
}

export function ProjektWahl({
  titel = 'Projekt auswählen',
  untertitel,
  aktuell,
  keinProjekt = 'Kein Projekt',
  werkstatt,
  onWahl,
  onClose,
}: {
  titel?: string;
  untertitel?: string;
  aktuell: string | null;
  keinProjekt?: string;
  werkstatt: string | null;
  onWahl(o: Ort): void;
  onClose(): void;
}) {
  const projekte = useAktiveProjekte();
  const [suche, setSuche] = useState('');
  const s = suche.trim().toLocaleLowerCase('de');
  const treffer = s
    ? projekte.filter((p) => [p.name, p.client, p.address].some((t) => (t ?? '').toLocaleLowerCase('de').includes(s)))
    : projekte;
  return (
    <Fenster titel={titel} onClose={onClose}>
      {untertitel && <p className="st-sub">{untertitel}</p>}
      <Feld label="Projekt suchen…">
        <Eingabe value={suche} onChange={(e) => setSuche(e.target.value)} placeholder="Projekt suchen…" />
      </Feld>
      <ul className="st-wahl" aria-label="Projekte">
        <li>
          <button aria-pressed={aktuell === null} onClick={() => onWahl({ projectId: null, site: '' })}>
            {keinProjekt}
          </button>
        </li>
        {werkstatt && (
          <li>
            <button onClick={() => onWahl({ projectId: null, site: werkstatt })}>{werkstatt}</button>
          </li>
        )}
        {treffer.map((p) => (
          <li key={p.id}>
            <button aria-pressed={aktuell === p.id} onClick={() => onWahl({ projectId: p.id, site: p.name })}>
              <span>{p.name}</span>
              {p.client && <small>{p.client}</small>}
            </button>
          </li>
        ))}
        {projekte.length === 0 && <li className="st-sub">Keine aktiven Projekte vorhanden.</li>}
      </ul>
    </Fenster>
  );
}
