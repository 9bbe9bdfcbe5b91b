import { Icon } from '../../ui';
import type { ProjectFolder, ProjectTag } from '../store/typen';

export function OrdnerChip({ folder }: { folder: ProjectFolder }) {
  return (
    <span className="chip ordner-chip" style={{ color: folder.color || 'var(--sub)' }} data-testid="ordner-chip">
      <Icon name="folder-outline" size={12} /> {folder.name}
    </span>
  );
}

export function TagChip({ tag }: { tag: ProjectTag }) {
  return (
    <span className="chip tag-chip" style={{ background: `${tag.color}22`, color: tag.color }} data-testid="tag-chip">
      {tag.name}
    </span>
  );
}

// A tag that can be switched on and off (assignment, filter).
export function TagSchalter({ tag, an, disabled, onClick }: { tag: ProjectTag; an: boolean; disabled?: boolean; onClick(): void }) {
  return (
    <button
      className="chip tag-chip tag-schalter"
      aria-pressed={an}
      disabled={disabled}
      onClick={onClick}
      style={an ? { background: tag.color, color: '#fff' } : { background: `${tag.color}22`, color: tag.color }}
    >
      {tag.name}
    </button>
  );
}
