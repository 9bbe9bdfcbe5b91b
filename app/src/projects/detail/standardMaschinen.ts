// The project's default machines: picking a machine adds it, picking it again removes it; a
// machine with options keeps one option, and the same option again removes it.
import type { DefaultMachine } from '../store/typen';

export interface OrgMaschine {
  id: string;
  name: string;
  /** Option texts; null or empty when the machine has none. */
  options: string[] | null;
}

export const hatOptionen = (m: OrgMaschine) => (m.options ?? []).length > 0;

/** The list after picking `maschine` (with `option` when it has options); null when empty. */
export function maschineUmschalten(
  liste: readonly DefaultMachine[] | null,
  maschine: OrgMaschine,
  option: string | null,
): DefaultMachine[] | null {
  const alt = liste ?? [];
  const vorher = alt.find((e) => e.machineId === maschine.id);
  const ohne = alt.filter((e) => e.machineId !== maschine.id);
  const gewaehlt = hatOptionen(maschine) ? option : null;
  const neu =
    vorher && vorher.option === gewaehlt ? ohne : [...ohne, { machineId: maschine.id, machineName: maschine.name, option: gewaehlt }];
  return neu.length > 0 ? neu : null;
}
