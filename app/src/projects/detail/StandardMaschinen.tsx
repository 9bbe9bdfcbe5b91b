import { useEffect, useState } from 'react';
import { protokolliereFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import { Fenster, Knopf } from '../../ui';
import { useProjects } from '../store/ProjectProvider';
import type { Project } from '../store/typen';
import { hatOptionen, maschineUmschalten, type OrgMaschine } from './standardMaschinen';

// "Standard-Maschinen": the business's active machines as chips; the chosen ones are proposed on
// every stamp in this project.
export function StandardMaschinen({ project, orgId, darf }: { project: Project; orgId: string; darf: boolean }) {
  const { updateProject } = useProjects();
  const [maschinen, setMaschinen] = useState<OrgMaschine[]>([]);
  const [optionFuer, setOptionFuer] = useState<OrgMaschine | null>(null);
  useEffect(() => {
    let aktuell = true;
    void supabase
      .from('org_machines')
      .select('id, name, options')
      .eq('organization_id', orgId)
      .eq('is_active', true)
      .order('position')
      .then(({ data, error }) => {
        protokolliereFehler(error, 'Das Laden der Maschinen');
        if (aktuell) setMaschinen((data ?? []) as OrgMaschine[]);
      });
    return () => {
      aktuell = false;
    };
  }, [orgId]);
  if (maschinen.length === 0) return null;

  const gewaehlt = new Map((project.default_machines ?? []).map((e) => [e.machineId, e.option]));
  const waehle = (m: OrgMaschine, option: string | null) =>
    void updateProject(project.id, { default_machines: maschineUmschalten(project.default_machines, m, option) });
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
              onClick={() => (hatOptionen(m) ? setOptionFuer(m) : waehle(m, null))}
            >
              {option ? `${m.name} (${option})` : m.name}
            </button>
          );
        })}
      </div>
      {optionFuer && (
        <Fenster titel={optionFuer.name} onClose={() => setOptionFuer(null)}>
          <div className="knopf-reihe">
            {(optionFuer.options ?? []).map((o) => (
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
