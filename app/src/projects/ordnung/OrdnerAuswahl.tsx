import { Auswahl } from '../../ui';
import { ordnerBaum } from '../liste/projektListe';
import type { ProjectFolder } from '../store/typen';

// A folder choice, sub-folders indented; `leer` names the choice of no folder.
export function OrdnerAuswahl({
  folders,
  wert,
  leer,
  onChange,
  nurOberste,
  ...rest
}: {
  folders: readonly ProjectFolder[];
  wert: string | null;
  leer: string;
  onChange(id: string | null): void;
  nurOberste?: boolean;
  disabled?: boolean;
  'aria-label'?: string;
}) {
  return (
    <Auswahl value={wert ?? ''} onChange={(e) => onChange(e.target.value || null)} {...rest}>
      <option value="">{leer}</option>
      {ordnerBaum(folders)
        .filter(({ tiefe }) => !nurOberste || tiefe === 0)
        .map(({ folder, tiefe }) => (
          <option key={folder.id} value={folder.id}>
            {'\u2003'.repeat(tiefe) + folder.name}
          </option>
        ))}
    </Auswahl>
  );
}
