import { formatBytes } from '../../core/projects';
import { Icon, Knopf } from '../../ui';
import type { Project } from '../store/typen';

// In place of the editing actions of a closed or archived project; reopening stays offered.
export function LeseSperre({ project, onReopen }: { project: Project; onReopen?: () => void }) {
  const archiviert = project.status === 'archiviert';
  return (
    <div className="lese-sperre" data-testid="lese-sperre">
      <Icon name={archiviert ? 'archive-outline' : 'lock-closed-outline'} size={18} />
      <span className="lese-sperre-text">
        <b>{archiviert ? 'Archiviert — Fotos & Dokumente wurden entfernt' : 'Abgeschlossen — nur lesbar'}</b>
        {archiviert && (
          <small>
            {project.archived_photo_count} Fotos · {project.archived_doc_count} Dokumente · {formatBytes(project.archived_storage_bytes)}{' '}
            freigegeben
          </small>
        )}
      </span>
      {onReopen && (
        <Knopf art="sekundaer" onClick={onReopen}>
          <Icon name="lock-open-outline" size={16} /> Wieder öffnen
        </Knopf>
      )}
    </div>
  );
}
