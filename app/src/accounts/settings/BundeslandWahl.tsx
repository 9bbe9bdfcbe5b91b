// A choice among the federal states; empty reads as the given placeholder.
import { BUNDESLAENDER } from '../../core/holidays';
import { Auswahl } from '../../ui';

export function BundeslandWahl({
  wert,
  leer,
  aktiv = true,
  onChange,
}: {
  wert: string;
  leer: string;
  aktiv?: boolean;
  onChange(code: string): void;
}) {
  return (
    <Auswahl value={wert} disabled={!aktiv} onChange={(e) => onChange(e.target.value)}>
      <option value="">{leer}</option>
      {BUNDESLAENDER.map((b) => (
        <option key={b.code} value={b.code}>
          {b.name}
        </option>
      ))}
    </Auswahl>
  );
}
