import { useProjects } from '../store/ProjectProvider';
import { TagSchalter } from './Chips';

// Several tags may be chosen; a project passes with any of them.
export function TagFilter({ gewaehlt, onChange }: { gewaehlt: readonly string[]; onChange(ids: string[]): void }) {
  const { tags } = useProjects();
  if (tags.length === 0) return null;
  return (
    <div className="abschnitt" data-testid="tag-filter">
      <div className="chip-reihe">
        {tags.map((t) => {
          const an = gewaehlt.includes(t.id);
          return <TagSchalter key={t.id} tag={t} an={an} onClick={() => onChange(an ? gewaehlt.filter((x) => x !== t.id) : [...gewaehlt, t.id])} />;
        })}
      </div>
      <small className="hinweis-klein">Mehrere Tags wählbar — Projekte mit beliebigem dieser Tags werden angezeigt.</small>
    </div>
  );
}
