// Machines of an entry: the organisation's active machines and the rules of picking them.
import { useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { protokolliereFehler } from '../../../data/backend/fehler';
import { supabase } from '../../../data/backend/supabase';
import type { MaschinenEintrag, RapportTeil } from '../store';

export interface Maschine {
  id: string;
  name: string;
  options: string[] | null;
}

export const maschinenOptionen = (m: Maschine): string[] =>
  Array.isArray(m.options) ? m.options.filter((o) => typeof o === 'string' && o.trim() !== '') : [];

/**
 * Picks or drops a machine: a machine with options needs one of them (otherwise nothing
 * changes); the same machine and option again drops it, another option replaces it.
 */
export function waehleMaschine(liste: readonly MaschinenEintrag[], m: Maschine, option: string | null): MaschinenEintrag[] {
  const ops = maschinenOptionen(m);
  if (ops.length > 0 ? option === null || !ops.includes(option) : option !== null) return [...liste];
  const alt = liste.find((e) => e.machineId === m.id);
  if (alt && alt.option === option) return liste.filter((e) => e.machineId !== m.id);
  const neu: MaschinenEintrag = { machineId: m.id, machineName: m.name, option };
  return alt ? liste.map((e) => (e.machineId === m.id ? neu : e)) : [...liste, neu];
}

/** The machines an entry starts with when it gets a project: the project's defaults, unless some are picked already. */
export const vorbelegung = (
  liste: readonly MaschinenEintrag[] | null | undefined,
  projekt: { default_machines: MaschinenEintrag[] | null } | null | undefined,
): MaschinenEintrag[] => (liste?.length ? [...liste] : [...(projekt?.default_machines ?? [])]);

/**
 * An entry gets another project: the split (its categories are the old project's) starts
 * empty and the new project's default machines are proposed.
 */
export function projektWechsel(
  z: { projectId: string | null; rapport: RapportTeil[]; maschinen: MaschinenEintrag[] },
  projectId: string | null,
  projekt: { default_machines: MaschinenEintrag[] | null } | null | undefined,
): { rapport: RapportTeil[]; maschinen: MaschinenEintrag[] } {
  if (projectId === z.projectId) return { rapport: z.rapport, maschinen: z.maschinen };
  return { rapport: [], maschinen: projectId ? vorbelegung(z.maschinen, projekt) : z.maschinen };
}

/** "Bagger – Ganztags" or the name alone. */
export const maschinenText = (e: MaschinenEintrag) => (e.option ? `${e.machineName} – ${e.option}` : e.machineName);

/** The organisation's active machines, by position. */
export function useMaschinen(): Maschine[] {
  const orgId = useAuth().organization?.id;
  const [liste, setListe] = useState<Maschine[]>([]);
  useEffect(() => {
    if (!orgId) return;
    let aktuell = true;
    void supabase
      .from('org_machines')
      .select('id, name, options')
      .eq('organization_id', orgId)
      .eq('is_active', true)
      .order('position')
      .then(({ data, error }) => {
        protokolliereFehler(error, 'Das Laden der Maschinen');
        if (aktuell) setListe((data ?? []) as Maschine[]);
      });
    return () => {
      aktuell = false;
    };
  }, [orgId]);
  return liste;
}
