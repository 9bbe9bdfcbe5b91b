// To-dos, notes and hints of a project, written through the store's updateProject.
import { fmtDay } from '../../core/format';
import { generateItemId } from '../../core/projects';
import { useProjects } from '../store/ProjectProvider';
import type { Project } from '../store/typen';
import { TextListe } from './TextListe';

const ersetze = <T extends { id: string }>(liste: readonly T[], id: string, f: (t: T) => T) => liste.map((t) => (t.id === id ? f(t) : t));
const ohne = <T extends { id: string }>(liste: readonly T[], id: string) => liste.filter((t) => t.id !== id);

export function Aufgaben({ project, bearbeitbar }: { project: Project; bearbeitbar: boolean }) {
  const { updateProject } = useProjects();
  const setze = (todos: Project['todos']) => void updateProject(project.id, { todos });
  return (
    <TextListe
      name="Aufgabe"
      eintraege={project.todos}
      platzhalter="Neue Aufgabe"
      leer="Keine Aufgaben."
      bearbeitbar={bearbeitbar}
      onNeu={(text) => setze([...project.todos, { id: generateItemId(), text, done: false, createdAt: Date.now() }])}
      onText={(id, text) => setze(ersetze(project.todos, id, (t) => ({ ...t, text })))}
      onErledigt={(id, done) => setze(ersetze(project.todos, id, (t) => ({ ...t, done })))}
      onLoeschen={(id) => setze(ohne(project.todos, id))}
    />
  );
}

export function Notizen({ project, bearbeitbar }: { project: Project; bearbeitbar: boolean }) {
  const { updateProject } = useProjects();
  const setze = (notes: Project['notes']) => void updateProject(project.id, { notes });
  return (
    <TextListe
      name="Notiz"
      eintraege={project.notes.map((n) => ({ ...n, unter: fmtDay(new Date(n.createdAt)) }))}
      platzhalter="Neue Notiz"
      leer="Keine Notizen."
      bearbeitbar={bearbeitbar}
      onNeu={(text) => setze([...project.notes, { id: generateItemId(), text, createdAt: Date.now() }])}
      onText={(id, text) => setze(ersetze(project.notes, id, (n) => ({ ...n, text })))}
      onLoeschen={(id) => setze(ohne(project.notes, id))}
    />
  );
}

export function Hinweise({ project, bearbeitbar, ich }: { project: Project; bearbeitbar: boolean; ich: { id: string; name: string } }) {
  const { updateProject } = useProjects();
  const setze = (hints: Project['hints']) => void updateProject(project.id, { hints });
  return (
    <TextListe
      name="Hinweis"
      eintraege={project.hints.map((h) => ({
        ...h,
        unter: [h.createdByName, h.createdAt ? fmtDay(new Date(h.createdAt)) : ''].filter(Boolean).join(' · '),
      }))}
      platzhalter="Neuer Hinweis"
      leer="Keine Hinweise."
      bearbeitbar={bearbeitbar}
      onNeu={(text) =>
        setze([{ id: generateItemId(), text, createdBy: ich.id, createdByName: ich.name, createdAt: Date.now() }, ...project.hints])
      }
      onText={(id, text) => setze(ersetze(project.hints, id, (h) => ({ ...h, text })))}
      onLoeschen={(id) => setze(ohne(project.hints, id))}
    />
  );
}
