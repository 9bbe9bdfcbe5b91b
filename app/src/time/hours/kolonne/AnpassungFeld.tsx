// One person's own times, project and note in the crew form.
import { Auswahl, Eingabe, Feld } from '../../../ui';
import { WERKSTATT_WAHL, type Anpassung } from './kolonne';

export function AnpassungFeld({
  wert,
  werkstatt,
  projekte,
  onChange,
}: {
  wert: Anpassung;
  werkstatt: string | null;
  projekte: { id: string; name: string }[];
  onChange(a: Anpassung): void;
}) {
  const setze = (teil: Partial<Anpassung>) => onChange({ ...wert, ...teil });
  return (
    <div className="st-anpassung" data-testid="anpassung">
      <div className="st-zeiten">
        <Feld label="Von">
          <Eingabe value={wert.from} onChange={(e) => setze({ from: e.target.value })} />
        </Feld>
        <Feld label="Bis">
          <Eingabe value={wert.to} onChange={(e) => setze({ to: e.target.value })} />
        </Feld>
        <Feld label="Pause">
          <Eingabe value={wert.pause} inputMode="numeric" onChange={(e) => setze({ pause: e.target.value })} />
        </Feld>
      </div>
      <Feld label="Anderes Projekt">
        <Auswahl value={wert.projekt} onChange={(e) => setze({ projekt: e.target.value })}>
          <option value="">Wie oben</option>
          {werkstatt && <option value={WERKSTATT_WAHL}>{werkstatt}</option>}
          {projekte.map((p) => (
            <option key={p.id} value={p.id}>
              {p.name}
            </option>
          ))}
        </Auswahl>
      </Feld>
      <Feld label="Notiz">
        <Eingabe value={wert.note} placeholder="z.B. früher gegangen" onChange={(e) => setze({ note: e.target.value })} />
      </Feld>
    </div>
  );
}
