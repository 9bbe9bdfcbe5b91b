import { useId, useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { BAUMARTEN, GUETEKLASSEN, SORTEN, generateItemId, holzMassText, holzMengeText, holzSummen } from '../../core/projects';
import { Eingabe, Feld, Icon, Knopf } from '../../ui';
import { leseZahl } from '../gemeinsam/zahl';
import { useProjects } from '../store/ProjectProvider';
import type { Project, WoodItem } from '../store/typen';

const LEER = { baumart: '', sorte: '', gueteklasse: '', staerke: '', laenge: '', stueck: '1', festmeter: '', note: '' };

// A choice list that also takes free text.
function Vorschlag({ label, wert, liste, onChange }: { label: string; wert: string; liste: readonly string[]; onChange(v: string): void }) {
  const id = useId();
  return (
    <Feld label={label}>
      <Eingabe list={id} value={wert} onChange={(e) => onChange(e.target.value)} />
      <datalist id={id}>
        {liste.map((x) => (
          <option key={x} value={x} />
        ))}
      </datalist>
    </Feld>
  );
}

// "Holzliste": wood lines with entered volumes, and the sums per species (largest volume first).
export function Holzliste({ project, bearbeitbar }: { project: Project; bearbeitbar: boolean }) {
  const { updateProject } = useProjects();
  const eigene = useAuth().organization?.wood_quality_classes;
  // The organisation may keep its own quality classes.
  const klassen = Array.isArray(eigene) && eigene.length > 0 ? eigene.map(String) : GUETEKLASSEN;
  const [f, setF] = useState(LEER);
  const feld = (k: keyof typeof LEER) => (v: string) => setF((alt) => ({ ...alt, [k]: v }));
  const setze = (wood: WoodItem[]) => void updateProject(project.id, { wood });
  const hinzufuegen = () => {
    if (!f.baumart.trim()) return;
    setze([
      ...project.wood,
      {
        id: generateItemId(),
        baumart: f.baumart.trim(),
        sorte: f.sorte.trim(),
        gueteklasse: f.gueteklasse.trim(),
        staerke_cm: leseZahl(f.staerke),
        laenge_m: leseZahl(f.laenge),
        stueckzahl: leseZahl(f.stueck) ?? 1,
        festmeter: leseZahl(f.festmeter) ?? 0,
        note: f.note.trim(),
        createdAt: Date.now(),
      },
    ]);
    setF(LEER);
  };
  const summen = holzSummen(project.wood);

  return (
    <div className="abschnitt" data-testid="holzliste">
      {summen.length > 0 && (
        <div className="karte holz-summen">
          {summen.map((s) => (
            <span key={s.baumart} data-testid="holz-summe">
              <b>{s.baumart || '–'}</b> {holzMengeText(s.stueckzahl, s.festmeter)}
            </span>
          ))}
        </div>
      )}
      {bearbeitbar && (
        <div className="karte holz-formular">
          <Vorschlag label="Baumart" wert={f.baumart} liste={BAUMARTEN} onChange={feld('baumart')} />
          <Vorschlag label="Sorte" wert={f.sorte} liste={SORTEN} onChange={feld('sorte')} />
          <Vorschlag label="Güteklasse" wert={f.gueteklasse} liste={klassen} onChange={feld('gueteklasse')} />
          <Feld label="Stärke (cm)">
            <Eingabe inputMode="decimal" value={f.staerke} onChange={(e) => feld('staerke')(e.target.value)} />
          </Feld>
          <Feld label="Länge (m)">
            <Eingabe inputMode="decimal" value={f.laenge} onChange={(e) => feld('laenge')(e.target.value)} />
          </Feld>
          <Feld label="Stückzahl">
            <Eingabe inputMode="numeric" value={f.stueck} onChange={(e) => feld('stueck')(e.target.value)} />
          </Feld>
          <Feld label="Festmeter">
            <Eingabe inputMode="decimal" value={f.festmeter} onChange={(e) => feld('festmeter')(e.target.value)} />
          </Feld>
          <Feld label="Notiz">
            <Eingabe value={f.note} onChange={(e) => feld('note')(e.target.value)} />
          </Feld>
          <Knopf onClick={hinzufuegen} disabled={!f.baumart.trim()}>
            <Icon name="add" size={18} /> Hinzufügen
          </Knopf>
        </div>
      )}
      {project.wood.length === 0 && <p className="leer">Keine Einträge in der Holzliste.</p>}
      {project.wood.map((w) => (
        <div key={w.id} className="karte eintrag-zeile" data-testid="eintrag">
          <span className="eintrag-text-block">
            <span>{[w.baumart, w.sorte, w.gueteklasse].filter(Boolean).join(' · ')}</span>
            <small>{[holzMassText(w.staerke_cm, w.laenge_m), holzMengeText(w.stueckzahl, w.festmeter), w.note].filter(Boolean).join(' — ')}</small>
          </span>
          {bearbeitbar && (
            <button className="symbol-knopf" aria-label="Eintrag löschen" onClick={() => setze(project.wood.filter((x) => x.id !== w.id))}>
              <Icon name="trash-outline" size={16} />
            </button>
          )}
        </div>
      ))}
    </div>
  );
}
