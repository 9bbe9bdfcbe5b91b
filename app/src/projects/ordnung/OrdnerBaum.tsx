import { useState } from 'react';
import { Alert } from '../../frame/dialog/meldung';
import { Icon, Knopf } from '../../ui';
import { NamenDialog } from '../gemeinsam/NamenDialog';
import { ordnerBaum } from '../liste/projektListe';
import { useProjects } from '../store/ProjectProvider';

type Dialog = { art: 'neu'; parentId: string | null } | { art: 'umbenennen'; id: string; name: string } | null;

// The office folder tree: choose a folder as filter; admins and poliers also create, rename
// and delete folders.
export function OrdnerBaum({
  gewaehlt,
  onWahl,
  verwalten,
}: {
  gewaehlt: string | null;
  onWahl(id: string | null): void;
  verwalten: boolean;
}) {
  const { folders, addFolder, renameFolder, deleteFolder } = useProjects();
  const [dialog, setDialog] = useState<Dialog>(null);

  const loeschen = (id: string, name: string) =>
    Alert.alert('Ordner löschen?', `„${name}” wird entfernt. Projekte werden keinem Ordner zugeordnet.`, [
      { text: 'Abbrechen', style: 'cancel' },
      {
        text: 'Löschen',
        style: 'destructive',
        onPress: () => {
          if (gewaehlt === id) onWahl(null);
          void deleteFolder(id);
        },
      },
    ]);

  return (
    <nav className="ordner-baum" aria-label="Ordner" data-testid="ordner-baum">
      <button className="ordner-eintrag" aria-current={gewaehlt === null} onClick={() => onWahl(null)}>
        <Icon name="folder-open-outline" size={16} /> Alle Projekte
      </button>
      {ordnerBaum(folders).map(({ folder, tiefe }) => (
        <div key={folder.id} className="ordner-zeile" style={{ paddingLeft: tiefe * 16 }}>
          <button className="ordner-eintrag" aria-current={gewaehlt === folder.id} onClick={() => onWahl(folder.id)}>
            <Icon name="folder-outline" size={16} color={folder.color || undefined} /> {folder.name}
          </button>
          {verwalten && (
            <span className="ordner-aktionen">
              <button aria-label={`Unterordner in ${folder.name}`} onClick={() => setDialog({ art: 'neu', parentId: folder.id })}>
                <Icon name="add" size={15} />
              </button>
              <button aria-label={`${folder.name} umbenennen`} onClick={() => setDialog({ art: 'umbenennen', id: folder.id, name: folder.name })}>
                <Icon name="create-outline" size={15} />
              </button>
              <button aria-label={`${folder.name} löschen`} onClick={() => loeschen(folder.id, folder.name)}>
                <Icon name="trash-outline" size={15} />
              </button>
            </span>
          )}
        </div>
      ))}
      {verwalten && (
        <Knopf art="text" onClick={() => setDialog({ art: 'neu', parentId: null })}>
          <Icon name="add" size={16} /> Neuer Ordner
        </Knopf>
      )}
      {dialog?.art === 'neu' && (
        <NamenDialog titel="Neuer Ordner" onSave={(name) => void addFolder(name, dialog.parentId)} onClose={() => setDialog(null)} />
      )}
      {dialog?.art === 'umbenennen' && (
        <NamenDialog
          titel="Ordner umbenennen"
          start={dialog.name}
          onSave={(name) => void renameFolder(dialog.id, name)}
          onClose={() => setDialog(null)}
        />
      )}
    </nav>
  );
}
