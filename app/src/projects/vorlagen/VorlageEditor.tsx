import { useState } from 'react';
import { CATEGORY_COLOR_PALETTE, MATERIAL_UNITS, generateItemId, getCategoryColor } from '../../core/projects';
import { Auswahl, Eingabe, Feld, Fenster, Icon, Knopf } from '../../ui';
import { leseZahl } from '../gemeinsam/zahl';
import type { ProjectTemplate, TemplateCategory, TemplateMaterial, TemplateMilestone, TemplateTodo } from '../store/typen';
import { saveTemplate, type VorlagenEntwurf } from '../store/vorlagen';

interface Spalte<T> {
  key: Exclude<keyof T & string, 'id'>;
  label: string;
  art: 'text' | 'zahl' | 'einheit';
}

// One list of a template (to-dos, material, notes, milestones): rows of a few fields.
function PostenListe<T extends { id: string }>({
  titel,
  spalten,
  posten,
  onChange,
}: {
  titel: string;
  spalten: readonly Spalte<T>[];
  posten: readonly T[];
  onChange(p: T[]): void;
}) {
  const leer = () =>
    ({
      id: generateItemId(),
      ...Object.fromEntries(spalten.map((s) => [s.key, s.art === 'zahl' ? 1 : s.art === 'einheit' ? (MATERIAL_UNITS[0] ?? 'Stk') : ''])),
    }) as T;
  const setze = (id: string, key: string, wert: string | number) => onChange(posten.map((p) => (p.id === id ? { ...p, [key]: wert } : p)));
  return (
    <div className="abschnitt" data-testid={`vorlage-${titel}`}>
      <p className="abschnitt-titel">{titel}</p>
      {posten.map((p) => (
        <div key={p.id} className="neu-zeile">
          {spalten.map((s) =>
            s.art === 'einheit' ? (
              <Auswahl key={s.key} aria-label={s.label} value={String(p[s.key] ?? '')} onChange={(e) => setze(p.id, s.key, e.target.value)} style={{ width: 96 }}>
                {MATERIAL_UNITS.map((u) => (
                  <option key={u}>{u}</option>
                ))}
              </Auswahl>
            ) : (
              <Eingabe
                key={s.key}
                aria-label={s.label}
                placeholder={s.label}
                inputMode={s.art === 'zahl' ? 'decimal' : undefined}
                style={s.art === 'zahl' ? { width: 80 } : undefined}
                defaultValue={String(p[s.key] ?? '').replace('.', s.art === 'zahl' ? ',' : '.')}
                onBlur={(e) => setze(p.id, s.key, s.art === 'zahl' ? (leseZahl(e.target.value) ?? 0) : e.target.value)}
              />
            ),
          )}
          <button className="symbol-knopf" aria-label={`${titel}: Zeile entfernen`} onClick={() => onChange(posten.filter((x) => x.id !== p.id))}>
            <Icon name="trash-outline" size={16} />
          </button>
        </div>
      ))}
      <Knopf art="text" onClick={() => onChange([...posten, leer()])}>
        <Icon name="add" size={16} /> {titel}: Zeile hinzufügen
      </Knopf>
    </div>
  );
}

const TEXT: Spalte<TemplateTodo>[] = [{ key: 'text', label: 'Text', art: 'text' }];
const MATERIAL: Spalte<TemplateMaterial>[] = [
  { key: 'title', label: 'Bezeichnung', art: 'text' },
  { key: 'qty', label: 'Menge', art: 'zahl' },
  { key: 'unit', label: 'Einheit', art: 'einheit' },
];
const MEILENSTEINE: Spalte<TemplateMilestone>[] = [
  { key: 'title', label: 'Titel', art: 'text' },
  { key: 'type', label: 'Typ', art: 'text' },
];

// "Neue Vorlage" / "Vorlage bearbeiten": name, description, category, colour and the four lists.
export function VorlageEditor({
  orgId,
  vorlage,
  kategorien,
  onClose,
  onSaved,
}: {
  orgId: string;
  vorlage: ProjectTemplate | null;
  kategorien: readonly TemplateCategory[];
  onClose(): void;
  onSaved(): void;
}) {
  const [v, setV] = useState<VorlagenEntwurf>(
    vorlage ?? { name: '', description: '', category: 'Sonstiges', color: getCategoryColor('Sonstiges'), todos: [], material: [], notes: [], milestones: [] },
  );
  // The colour follows the category until it is chosen by hand.
  const [farbeGewaehlt, setFarbeGewaehlt] = useState(!!vorlage && vorlage.color !== kategorieFarbe(kategorien, vorlage.category));
  const [laeuft, setLaeuft] = useState(false);
  const setze = (teil: Partial<VorlagenEntwurf>) => setV((alt) => ({ ...alt, ...teil }));

  const speichern = async () => {
    if (!v.name.trim() || laeuft) return;
    setLaeuft(true);
    const id = await saveTemplate(orgId, v);
    setLaeuft(false);
    if (id) onSaved();
  };

  return (
    <Fenster
      titel={vorlage ? 'Vorlage bearbeiten' : 'Neue Vorlage'}
      onClose={onClose}
      breit
      aktion={{ text: 'Speichern', onClick: () => void speichern(), disabled: !v.name.trim() || laeuft }}
    >
      <Feld label="Name">
        <Eingabe autoFocus value={v.name} onChange={(e) => setze({ name: e.target.value })} />
      </Feld>
      <Feld label="Beschreibung">
        <Eingabe value={v.description} onChange={(e) => setze({ description: e.target.value })} />
      </Feld>
      <Feld label="Kategorie">
        <Auswahl
          value={v.category}
          onChange={(e) =>
            setze({ category: e.target.value, ...(farbeGewaehlt ? {} : { color: kategorieFarbe(kategorien, e.target.value) }) })
          }
        >
          {kategorien.map((k) => (
            <option key={k.name}>{k.name}</option>
          ))}
        </Auswahl>
      </Feld>
      <div className="farbwahl" role="radiogroup" aria-label="Farbe">
        {CATEGORY_COLOR_PALETTE.map((c) => (
          <button
            key={c}
            role="radio"
            aria-checked={v.color === c}
            aria-label={c}
            className="farbpunkt"
            style={{ background: c }}
            onClick={() => {
              setFarbeGewaehlt(true);
              setze({ color: c });
            }}
          />
        ))}
      </div>
      <PostenListe titel="Aufgaben" spalten={TEXT} posten={v.todos} onChange={(todos) => setze({ todos })} />
      <PostenListe titel="Material" spalten={MATERIAL} posten={v.material} onChange={(material) => setze({ material })} />
      <PostenListe titel="Notizen" spalten={TEXT} posten={v.notes} onChange={(notes) => setze({ notes })} />
      <PostenListe titel="Meilensteine" spalten={MEILENSTEINE} posten={v.milestones} onChange={(milestones) => setze({ milestones })} />
    </Fenster>
  );
}

export const kategorieFarbe = (kategorien: readonly TemplateCategory[], name: string) =>
  kategorien.find((k) => k.name === name)?.color ?? getCategoryColor(name);
