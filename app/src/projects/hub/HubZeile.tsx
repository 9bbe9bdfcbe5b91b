import type { Project, ProjectFolder, ProjectTag } from '../store/typen';
import { ProjektZeile } from '../liste/ProjektZeile';
import { useLangDruck } from './langDruck';

// A row of the hub: the project row, a check box in selection mode, and the long-press menu.
export function HubZeile({
  project,
  folder,
  tags,
  angeheftet,
  auswahl,
  onPin,
  onOpen,
  onMenue,
  onAuswahl,
}: {
  project: Project;
  folder?: ProjectFolder;
  tags: readonly ProjectTag[];
  angeheftet: boolean;
  /** Selected or not in selection mode; undefined outside it. */
  auswahl?: boolean;
  onPin(): void;
  onOpen(): void;
  onMenue?(): void;
  onAuswahl(): void;
}) {
  const druck = useLangDruck(() => onMenue?.());
  const { verschluckeKlick, ...handler } = druck;
  return (
    <div className="hub-zeile" {...(onMenue ? handler : {})}>
      {auswahl !== undefined && (
        <input type="checkbox" checked={auswahl} onChange={onAuswahl} aria-label={`${project.name} auswählen`} />
      )}
      <ProjektZeile
        project={project}
        folder={folder}
        tags={tags}
        angeheftet={angeheftet}
        onPin={onPin}
        onOpen={() => {
          if (verschluckeKlick()) return;
          if (auswahl !== undefined) onAuswahl();
          else onOpen();
        }}
      />
    </div>
  );
}
