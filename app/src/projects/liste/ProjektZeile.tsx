import { Icon } from '../../ui';
import { StatusBadge } from '../gemeinsam/StatusBadge';
import type { Project, ProjectFolder, ProjectTag } from '../store/typen';
import { OrdnerChip, TagChip } from '../ordnung/Chips';

// One project in a list: pin star, name, folder, tags and status; archived ones are dimmed.
export function ProjektZeile({
  project,
  folder,
  tags,
  angeheftet,
  onPin,
  onOpen,
}: {
  project: Project;
  folder?: ProjectFolder;
  tags: readonly ProjectTag[];
  angeheftet: boolean;
  onPin(): void;
  onOpen(): void;
}) {
  return (
    <div
      className="karte projekt-zeile"
      style={{ opacity: project.status === 'archiviert' ? 0.5 : 1 }}
      data-testid="projekt-zeile"
      data-name={project.name}
    >
      <button
        className="stern"
        onClick={onPin}
        aria-label={angeheftet ? `${project.name} lösen` : `${project.name} anheften`}
        aria-pressed={angeheftet}
      >
        <Icon name={angeheftet ? 'star' : 'star-outline'} size={20} color={angeheftet ? 'var(--warning)' : 'var(--sub)'} />
      </button>
      <button className="projekt-zeile-haupt" onClick={onOpen}>
        <span className="projekt-name">{project.name}</span>
        {(project.client || project.address) && (
          <span className="projekt-unterzeile">{[project.client, project.address].filter(Boolean).join(' · ')}</span>
        )}
        <span className="chip-reihe">
          {folder && <OrdnerChip folder={folder} />}
          {tags.map((t) => (
            <TagChip key={t.id} tag={t} />
          ))}
        </span>
      </button>
      <StatusBadge status={project.status} kurz />
    </div>
  );
}

// The organisation's general project, above the list.
export function AllgemeinKarte({ onOpen }: { onOpen(): void }) {
  return (
    <button className="karte projekt-zeile allgemein-karte" onClick={onOpen} data-testid="allgemein-karte">
      <Icon name="business-outline" size={22} />
      <span className="projekt-zeile-haupt">
        <span className="projekt-name">Allgemein</span>
        <span className="projekt-unterzeile">Einkaufsliste, Notizen, Hinweise & Co.</span>
      </span>
      <Icon name="chevron-forward-outline" size={18} color="var(--sub)" />
    </button>
  );
}
