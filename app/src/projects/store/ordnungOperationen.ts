// Folders, tags and tag assignments of the project store.
import { TAG_COLORS } from '../../core/projects';
import { schreibe } from '../../offline/warteschlange';
import type { NeueMutation } from '../../offline/typen';
import { ordnerAusZeile } from './laden';
import { ordnung } from './mutationen';
import { meldeSchreibFehler } from './schreibFehler';
import type { ProjectFolder, ProjectTag } from './typen';
import { uid } from './uid';
import { mitProjekt, type StoreZustand } from './zustand';

export interface OrdnungOperationen {
  /** A folder under `parentId` (top level for null), placed after its siblings. */
  addFolder(name: string, parentId: string | null): Promise<string | null>;
  renameFolder(id: string, name: string): Promise<void>;
  /** Sub-folders move up to the top level and projects lose the folder (server rule). */
  deleteFolder(id: string): Promise<void>;
  /** Null for "Kein Ordner". */
  moveToFolder(projectId: string, folderId: string | null): Promise<boolean>;
  addTag(name: string, color?: string): Promise<string | null>;
  updateTag(id: string, changes: Partial<Pick<ProjectTag, 'name' | 'color'>>): Promise<void>;
  deleteTag(id: string): Promise<void>;
  /** Assigns the tag, or removes the assignment when it is there. */
  toggleTag(projectId: string, tagId: string): Promise<void>;
}

export function ordnungOperationen(z: StoreZustand): OrdnungOperationen {
  // A write of this store for the signed-in user: sent, or queued without a connection.
  const schreib = async (tabelle: string, rowId: string, was: string, m: Omit<NeueMutation, 'id' | 'description' | 'table'>) => {
    const user = z.wer.current?.userId;
    if (!user) return { error: { message: 'Nicht angemeldet' } };
    return schreibe(user, { ...ordnung(tabelle, rowId, Date.now(), was), table: tabelle, ...m });
  };
  const ersetzeOrdner = (id: string, f: (o: ProjectFolder) => ProjectFolder) =>
    z.setFolders((alt) => alt.map((o) => (o.id === id ? f(o) : o)));

  return {
    async addFolder(name, parentId) {
      const w = z.wer.current;
      if (!w) return null;
      const position = z.stand.current.folders.filter((f) => f.parent_id === parentId).length;
      const zeile = { id: uid(), organization_id: w.orgId, parent_id: parentId, name: name.trim(), position };
      const a = await schreib('project_folders', zeile.id, 'Ordner angelegt', { action: 'insert', data: zeile });
      if (meldeSchreibFehler(a, 'Das Anlegen des Ordners')) return null;
      const gespeichert = { ...zeile, color: null, created_by: w.userId, created_at: new Date().toISOString() };
      z.setFolders((alt) => [...alt.filter((o) => o.id !== zeile.id), ordnerAusZeile(gespeichert)]);
      return zeile.id;
    },

    async renameFolder(id, name) {
      const vorher = z.stand.current.folders.find((o) => o.id === id);
      if (!vorher) return;
      ersetzeOrdner(id, (o) => ({ ...o, name: name.trim() }));
      const a = await schreib('project_folders', id, 'Ordner umbenannt', { action: 'update', data: { name: name.trim() }, match: { id } });
      if (meldeSchreibFehler(a, 'Das Umbenennen des Ordners', [], true)) ersetzeOrdner(id, (o) => ({ ...o, name: vorher.name }));
    },

    async deleteFolder(id) {
      const vorher = z.stand.current;
      z.setFolders((alt) => alt.filter((o) => o.id !== id).map((o) => (o.parent_id === id ? { ...o, parent_id: null } : o)));
      z.setProjects((alt) => alt.map((p) => (p.folder_id === id ? { ...p, folder_id: null } : p)));
      const a = await schreib('project_folders', id, 'Ordner gelöscht', { action: 'delete', match: { id } });
      if (meldeSchreibFehler(a, 'Das Löschen des Ordners', [], true)) {
        z.setFolders(() => vorher.folders);
        const darin = new Set(vorher.projects.filter((p) => p.folder_id === id).map((p) => p.id));
        z.setProjects((alt) => alt.map((p) => (darin.has(p.id) && p.folder_id === null ? { ...p, folder_id: id } : p)));
      }
    },

    async moveToFolder(projectId, folderId) {
      const vorher = z.stand.current.projects.find((p) => p.id === projectId);
      if (!vorher) return false;
      z.setProjects(mitProjekt(projectId, (p) => ({ ...p, folder_id: folderId })));
      const a = await schreib('projects', projectId, 'Projekt verschoben', { action: 'update', data: { folder_id: folderId }, match: { id: projectId } });
      if (meldeSchreibFehler(a, 'Das Verschieben in den Ordner', [], true)) {
        z.setProjects(mitProjekt(projectId, (p) => (p.folder_id === folderId ? { ...p, folder_id: vorher.folder_id } : p)));
        return false;
      }
      return true;
    },

    async addTag(name, color) {
      const w = z.wer.current;
      if (!w) return null;
      const zeile = {
        id: uid(),
        organization_id: w.orgId,
        name: name.trim(),
        color: color ?? TAG_COLORS[0],
        position: z.stand.current.tags.length,
      };
      const a = await schreib('project_tags', zeile.id, 'Schlagwort angelegt', { action: 'insert', data: zeile });
      if (meldeSchreibFehler(a, 'Das Anlegen des Schlagworts')) return null;
      z.setTags((alt) => [...alt.filter((t) => t.id !== zeile.id), { id: zeile.id, name: zeile.name, color: zeile.color, position: zeile.position }]);
      return zeile.id;
    },

    async updateTag(id, changes) {
      const vorher = z.stand.current.tags.find((t) => t.id === id);
      if (!vorher) return;
      z.setTags((alt) => alt.map((t) => (t.id === id ? { ...t, ...changes } : t)));
      const a = await schreib('project_tags', id, 'Schlagwort geändert', { action: 'update', data: changes, match: { id } });
      if (meldeSchreibFehler(a, 'Das Ändern des Schlagworts', [], true))
        z.setTags((alt) => alt.map((t) => (t.id === id ? vorher : t)));
    },

    async deleteTag(id) {
      const vorher = z.stand.current;
      z.setTags((alt) => alt.filter((t) => t.id !== id));
      z.setTagAssignments((alt) => alt.filter((x) => x.tag_id !== id));
      const a = await schreib('project_tags', id, 'Schlagwort gelöscht', { action: 'delete', match: { id } });
      if (meldeSchreibFehler(a, 'Das Löschen des Schlagworts', [], true)) {
        z.setTags(() => vorher.tags);
        z.setTagAssignments(() => vorher.tagAssignments);
      }
    },

    async toggleTag(projectId, tagId) {
      const w = z.wer.current;
      if (!w) return;
      const da = z.stand.current.tagAssignments.find((x) => x.project_id === projectId && x.tag_id === tagId);
      if (da) {
        z.setTagAssignments((alt) => alt.filter((x) => x.id !== da.id));
        const a = await schreib('project_tag_assignments', da.id, 'Schlagwort entfernt', { action: 'delete', match: { id: da.id } });
        if (meldeSchreibFehler(a, 'Das Entfernen der Schlagwort-Zuordnung', [], true))
          z.setTagAssignments((alt) => (alt.some((x) => x.id === da.id) ? alt : [...alt, da]));
        return;
      }
      const neu = { id: uid(), project_id: projectId, tag_id: tagId };
      z.setTagAssignments((alt) => [...alt, neu]);
      const data = { ...neu, organization_id: w.orgId };
      const a = await schreib('project_tag_assignments', neu.id, 'Schlagwort zugeordnet', { action: 'insert', data });
      if (meldeSchreibFehler(a, 'Das Zuordnen des Schlagworts')) z.setTagAssignments((alt) => alt.filter((x) => x.id !== neu.id));
    },
  };
}
