import { useState } from 'react';
import { TAG_COLORS } from '../../core/projects';
import { Alert } from '../../frame/dialog/meldung';
import { Eingabe, Fenster, Icon, Knopf } from '../../ui';
import { NamenDialog } from '../gemeinsam/NamenDialog';
import { useProjects } from '../store/ProjectProvider';

export function Farbwahl({
  wert,
  onChange,
  name,
  farben = TAG_COLORS,
}: {
  wert: string;
  onChange(farbe: string): void;
  name: string;
  farben?: readonly string[];
}) {
  return (
    <span className="farbwahl" role="radiogroup" aria-label={`Farbe von ${name}`}>
      {farben.map((c) => (
        <button
          key={c}
          role="radio"
          aria-checked={wert === c}
          aria-label={c}
          className="farbpunkt"
          style={{ background: c }}
          onClick={() => onChange(c)}
        />
      ))}
    </span>
  );
}

// The organisation's tags: create, rename, recolour, delete.
export function TagVerwaltung({ onClose }: { onClose(): void }) {
  const { tags, addTag, updateTag, deleteTag } = useProjects();
  const [name, setName] = useState('');
  const [farbe, setFarbe] = useState(TAG_COLORS[0]);
  const [umbenennen, setUmbenennen] = useState<{ id: string; name: string } | null>(null);

  const anlegen = () => {
    if (!name.trim()) return;
    void addTag(name, farbe);
    setName('');
  };
  const loeschen = (id: string, tagName: string) =>
    Alert.alert('Schlagwort löschen?', `„${tagName}“ wird von allen Projekten entfernt.`, [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Löschen', style: 'destructive', onPress: () => void deleteTag(id) },
    ]);

  return (
    <Fenster titel="Tags verwalten" onClose={onClose}>
      {tags.length === 0 && <p className="leer">Noch keine Tags.</p>}
      {tags.map((t) => (
        <div key={t.id} className="tag-verwaltung-zeile" data-testid="tag-verwaltung-zeile">
          <span className="chip tag-chip" style={{ background: `${t.color}22`, color: t.color }}>
            {t.name}
          </span>
          <Farbwahl wert={t.color} name={t.name} onChange={(c) => void updateTag(t.id, { color: c })} />
          <button className="symbol-knopf" aria-label={`${t.name} umbenennen`} onClick={() => setUmbenennen({ id: t.id, name: t.name })}>
            <Icon name="create-outline" size={16} />
          </button>
          <button className="symbol-knopf" aria-label={`${t.name} löschen`} onClick={() => loeschen(t.id, t.name)}>
            <Icon name="trash-outline" size={16} />
          </button>
        </div>
      ))}
      <div className="tag-neu">
        <Eingabe
          placeholder="Neuer Tag"
          aria-label="Neuer Tag"
          value={name}
          onChange={(e) => setName(e.target.value)}
          onKeyDown={(e) => e.key === 'Enter' && anlegen()}
        />
        <Farbwahl wert={farbe} name="neuem Tag" onChange={setFarbe} />
        <Knopf onClick={anlegen} disabled={!name.trim()}>
          Anlegen
        </Knopf>
      </div>
      {umbenennen && (
        <NamenDialog
          titel="Tag umbenennen"
          start={umbenennen.name}
          onSave={(n) => void updateTag(umbenennen.id, { name: n })}
          onClose={() => setUmbenennen(null)}
        />
      )}
    </Fenster>
  );
}
