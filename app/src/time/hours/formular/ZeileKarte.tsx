// One entry of the day form: place, times, pause, note, activity, split, machines and its hints.
import { eintragHinweise } from '../../../core/hours';
import { Eingabe, Feld, Knopf } from '../../../ui';
import type { StundenKategorie } from '../gemeinsam/kategorien';
import { MaschinenWahl } from '../gemeinsam/MaschinenWahl';
import { RapportEditor } from '../gemeinsam/RapportEditor';
import type { FormZeile } from './regeln';

export function ZeileKarte({
  zeile,
  taetigkeit,
  kategorien,
  wochenende,
  entfernbar,
  onChange,
  onProjekt,
  onEntfernen,
}: {
  zeile: FormZeile;
  taetigkeit: boolean;
  kategorien: StundenKategorie[];
  wochenende: boolean;
  entfernbar: boolean;
  onChange(z: Partial<FormZeile>): void;
  onProjekt(): void;
  onEntfernen(): void;
}) {
  const hinweise = eintragHinweise(zeile.from, zeile.to, zeile.pause);
  if (wochenende) hinweise.push('Hinweis: Du erfasst Stunden an einem Wochenende.');
  return (
    <div className="st-zeile" data-testid="form-eintrag">
      <div className="st-zeile-kopf">
        <Knopf art="sekundaer" onClick={onProjekt} className="st-projekt-knopf">
          {zeile.projectId ? zeile.site : 'Projekt wählen'}
        </Knopf>
        {entfernbar && (
          <Knopf art="text" onClick={onEntfernen} aria-label="Eintrag entfernen">
            Entfernen
          </Knopf>
        )}
      </div>
      {!zeile.projectId && (
        <Feld label="Freitext">
          <Eingabe value={zeile.site} onChange={(e) => onChange({ site: e.target.value })} placeholder="oder Freitext eingeben ..." />
        </Feld>
      )}
      <div className="st-zeiten">
        <Feld label="Von">
          <Eingabe value={zeile.from} onChange={(e) => onChange({ from: e.target.value })} placeholder="07:00" inputMode="numeric" />
        </Feld>
        <Feld label="Bis">
          <Eingabe value={zeile.to} onChange={(e) => onChange({ to: e.target.value })} placeholder="17:00" inputMode="numeric" />
        </Feld>
        <Feld label="Pause (min)">
          <Eingabe value={zeile.pause} onChange={(e) => onChange({ pause: e.target.value })} placeholder="60" inputMode="numeric" />
        </Feld>
      </div>
      <Feld label="Notiz">
        <Eingabe value={zeile.note} onChange={(e) => onChange({ note: e.target.value })} placeholder="Optional" />
      </Feld>
      {taetigkeit && (
        <Feld label="Tätigkeit">
          <Eingabe value={zeile.taetigkeit} onChange={(e) => onChange({ taetigkeit: e.target.value })} placeholder="z.B. Dachstuhl aufstellen" />
        </Feld>
      )}
      {kategorien.length > 0 && (
        <div className="st-chips" role="group" aria-label="Kategorie">
          {kategorien.map((k) => (
            <button
              key={k.id}
              aria-pressed={zeile.categoryId === k.id}
              style={{ borderColor: k.color }}
              onClick={() => onChange({ categoryId: zeile.categoryId === k.id ? null : k.id })}
            >
              {k.name}
            </button>
          ))}
        </div>
      )}
      <RapportEditor projectId={zeile.projectId} spanne={zeile} wert={zeile.rapport} onChange={(rapport) => onChange({ rapport })} />
      <MaschinenWahl wert={zeile.maschinen} onChange={(maschinen) => onChange({ maschinen })} />
      {hinweise.map((h) => (
        <p key={h} className="st-hinweis">
          {h}
        </p>
      ))}
    </div>
  );
}
