import { useState } from 'react';
import { maschinenOptionen, useMaschinen, waehleMaschine, type Maschine } from '../../time/hours/gemeinsam/maschinen';
import { Fenster, Knopf } from '../../ui';
import { useProjects } from '../store/ProjectProvider';
import type { Project } from '../store/typen';

// "Standard-Maschinen": the business's active machines as chips; the chosen ones are proposed on
// every stamp in this project.
export function StandardMaschinen({ project, darf }: { project: Project; darf: boolean }) {
  const { updateProject } = useProjects();
  const maschinen = useMaschinen();
  const [optionFuer, setOptionFuer] = useState<Maschine | null>(null);
  if (maschinen.length === 0) return null;

  const gewaehlt = new Map((project.default_machines ?? []).map((e) => [e.machineId, e.option]));
  const waehle = (m: Maschine, option: string | null) => {
    const liste = waehleMaschine(project.default_machines ?? [], m, option);
    void updateProject(project.id, { default_machines: liste.length > 0 ? liste : null });
  };
  return (
    <section data-testid="standard-maschinen">
      <p className="abschnitt-titel">Standard-Maschinen</p>
      <p className="hinweis-klein">Ausgewählte Maschinen werden automatisch bei jedem Stempel in diesem Projekt vorgeschlagen.</p>
      <div className="filter-chips" role="group" aria-label="Standard-Maschinen">
        {maschinen.map((m) => {
          const option = gewaehlt.get(m.id);
          return (
            <button
              key={m.id}
              className="filter-chip"
              aria-pressed={gewaehlt.has(m.id)}
              disabled={!darf}
              onClick={() => (maschinenOptionen(m).length > 0 ? setOptionFuer(m) : waehle(m, null))}
            >
              {option ? `${m.name} (${option})` : m.name}
            </button>
          );
        })}
      </div>
      {optionFuer && (
        <Fenster titel={optionFuer.name} onClose={() => setOptionFuer(null)}>
          <div className="knopf-reihe">
            {maschinenOptionen(optionFuer).map((o) => (
              <Knopf
                key={o}
                art={gewaehlt.get(optionFuer.id) === o ? 'primaer' : 'sekundaer'}
                onClick={() => {
                  waehle(optionFuer, o);
                  setOptionFuer(null);
                }}
              >
                {o}
              </Knopf>
            ))}
          </div>
        </Fenster>
      )}
    </section>
  );
}
