import { useState } from 'react';
import { MATERIAL_UNITS, generateItemId } from '../../core/projects';
import { Auswahl, Eingabe, Icon, Knopf } from '../../ui';
import { leseZahl, zeigeZahl } from '../gemeinsam/zahl';
import { useProjects } from '../store/ProjectProvider';
import type { MaterialItem, Project } from '../store/typen';

// The project's material positions: add with quantity and unit, tick off, remove.
export function MaterialListe({ project, bearbeitbar }: { project: Project; bearbeitbar: boolean }) {
  const { updateProject } = useProjects();
  const [titel, setTitel] = useState('');
  const [menge, setMenge] = useState('1');
  const [einheit, setEinheit] = useState(MATERIAL_UNITS[0] ?? 'Stk');
  const setze = (material: MaterialItem[]) => void updateProject(project.id, { material });
  const hinzufuegen = () => {
    if (!titel.trim()) return;
    const neu: MaterialItem = {
      id: generateItemId(),
      title: titel.trim(),
      qty: leseZahl(menge) ?? 1,
      unit: einheit,
      done: false,
      location: 'benötigt',
      articleId: null,
      milestoneId: null,
      createdAt: Date.now(),
      createdBy: null,
    };
    setze([...project.material, neu]);
    setTitel('');
    setMenge('1');
  };

  return (
    <div className="abschnitt" data-testid="liste-Material">
      {bearbeitbar && (
        <div className="neu-zeile">
          <Eingabe value={titel} placeholder="Neues Material" aria-label="Neues Material" onChange={(e) => setTitel(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && hinzufuegen()} />
          <Eingabe value={menge} aria-label="Menge" inputMode="decimal" style={{ width: 80 }} onChange={(e) => setMenge(e.target.value)} />
          <Auswahl value={einheit} aria-label="Einheit" onChange={(e) => setEinheit(e.target.value)} style={{ width: 96 }}>
            {MATERIAL_UNITS.map((u) => (
              <option key={u}>{u}</option>
            ))}
          </Auswahl>
          <Knopf onClick={hinzufuegen} disabled={!titel.trim()} aria-label="Material hinzufügen">
            <Icon name="add" size={18} />
          </Knopf>
        </div>
      )}
      {project.material.length === 0 && <p className="leer">Kein Material.</p>}
      {project.material.map((m) => (
        <div key={m.id} className="karte eintrag-zeile" data-testid="eintrag">
          <button
            className="symbol-knopf"
            role="checkbox"
            aria-checked={m.done}
            aria-label={m.title}
            disabled={!bearbeitbar}
            onClick={() => setze(project.material.map((x) => (x.id === m.id ? { ...x, done: !x.done } : x)))}
          >
            <Icon name={m.done ? 'checkbox-outline' : 'square-outline'} size={20} />
          </button>
          <span className="eintrag-text-block" style={{ textDecoration: m.done ? 'line-through' : undefined }}>
            <span>{m.title}</span>
          </span>
          <span className="menge">
            {zeigeZahl(m.qty)} {m.unit}
          </span>
          {bearbeitbar && (
            <button className="symbol-knopf" aria-label="Material löschen" onClick={() => setze(project.material.filter((x) => x.id !== m.id))}>
              <Icon name="trash-outline" size={16} />
            </button>
          )}
        </div>
      ))}
    </div>
  );
}
