import { useState } from 'react';
import { HUB_TEXTE, VORLAGE_STANDARD_KATEGORIE, vorlageBeschreibung, vorlageGespeichertText } from '../../core/projecthub';
import { getCategoryColor, TEMPLATE_CATEGORIES } from '../../core/projects';
import { protokolliereFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import { Alert } from '../../frame/dialog/meldung';
import { Auswahl, Eingabe, Feld, Fenster } from '../../ui';
import { saveTemplate } from '../store/vorlagen';
import type { Project } from '../store/typen';

// "Als Vorlage speichern": the project's to-dos, material, notes and milestones as a new template.
export function AlsVorlage({ project, orgId, onClose }: { project: Project; orgId: string; onClose(): void }) {
  const [name, setName] = useState('');
  const [kategorie, setKategorie] = useState(VORLAGE_STANDARD_KATEGORIE);
  const [laeuft, setLaeuft] = useState(false);
  const speichern = async () => {
    if (!name.trim() || laeuft) return;
    setLaeuft(true);
    const meilensteine = await supabase
      .from('project_milestones')
      .select('id, title, type')
      .eq('project_id', project.id)
      .is('deleted_at', null);
    protokolliereFehler(meilensteine.error, 'Das Laden der Meilensteine');
    const id = await saveTemplate(orgId, {
      name,
      description: vorlageBeschreibung(project.name),
      category: kategorie,
      color: getCategoryColor(kategorie),
      todos: project.todos.map((t) => ({ id: t.id, text: t.text })),
      material: project.material.map((m) => ({ id: m.id, title: m.title, qty: m.qty, unit: m.unit })),
      notes: project.notes.map((n) => ({ id: n.id, text: n.text })),
      milestones: (meilensteine.data ?? []).map((m) => ({ id: m.id as string, title: (m.title as string) ?? '', type: (m.type as string) ?? '' })),
    });
    setLaeuft(false);
    if (!id) return;
    onClose();
    Alert.alert(HUB_TEXTE.GESPEICHERT_TITEL, vorlageGespeichertText(name.trim()));
  };
  return (
    <Fenster
      titel="Als Vorlage speichern"
      onClose={onClose}
      aktion={{ text: 'Speichern', onClick: () => void speichern(), disabled: !name.trim() || laeuft }}
    >
      <Feld label="Name">
        <Eingabe autoFocus value={name} onChange={(e) => setName(e.target.value)} />
      </Feld>
      <Feld label="Kategorie">
        <Auswahl value={kategorie} onChange={(e) => setKategorie(e.target.value)}>
          {TEMPLATE_CATEGORIES.map((k) => (
            <option key={k} value={k}>
              {k}
            </option>
          ))}
        </Auswahl>
      </Feld>
    </Fenster>
  );
}
