import { useProjects } from '../store/ProjectProvider';
import { TagSchalter } from './Chips';

// The tags of one project: toggles for those who may assign, else the assigned ones read-only
// (also while the project is closed).
export function TagZuordnung({ projectId, darf, gesperrt }: { projectId: string; darf: boolean; gesperrt: boolean }) {
  const { tags, tagAssignments, toggleTag } = useProjects();
  const vergeben = new Set(tagAssignments.filter((z) => z.project_id === projectId).map((z) => z.tag_id));
  const schalten = darf && !gesperrt;
  const zeigen = schalten ? tags : tags.filter((t) => vergeben.has(t.id));
  return (
    <div className="abschnitt" data-testid="tag-zuordnung">
      {!darf && <p className="hinweis-klein">Tags zuordnen darf nur, wer dafür berechtigt ist. Du siehst hier, welche vergeben sind.</p>}
      <div className="chip-reihe">
        {zeigen.map((t) => (
          <TagSchalter key={t.id} tag={t} an={vergeben.has(t.id)} disabled={!schalten} onClick={() => void toggleTag(projectId, t.id)} />
        ))}
        {zeigen.length === 0 && <span className="leer">Keine Tags.</span>}
      </div>
    </div>
  );
}
