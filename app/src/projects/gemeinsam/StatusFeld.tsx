import { statusLabel } from '../../core/projects';
import { Auswahl, Feld } from '../../ui';

// "Status" as a choice among the given statuses.
export function StatusFeld({ stati, wert, onChange }: { stati: readonly string[]; wert: string; onChange(status: string): void }) {
  return (
    <Feld label="Status">
      <Auswahl value={wert} onChange={(e) => onChange(e.target.value)}>
        {stati.map((s) => (
          <option key={s} value={s}>
            {statusLabel(s)}
          </option>
        ))}
      </Auswahl>
    </Feld>
  );
}
