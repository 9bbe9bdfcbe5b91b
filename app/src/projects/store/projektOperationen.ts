// Writes of the project store: create, change, delete, pin. Changes show at once; a part the
// server refuses (or that cannot reach it) is put back and reported.
import { projektRechte } from '../../core/permissions';
import { statusWechselFehler } from '../../core/projects';
import { meldeFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import { speicher } from '../../data/local/speicher';
import { projektAusZeile, type ProjektMitListen } from './abbildung';
import { auszug, teileAenderung, zurueckrollen } from './aenderung';
import { HINWEISE, LISTEN, hinweisPlan, listenPlan, vergibIds, type ZeilenKontext } from './listen';
import { listenLoeschung, listenZeile, projektAnlage, projektSync } from './mutationen';
import { meldeSchreibFehler } from './schreibFehler';
import type { ListenArt, Project, ProjektAenderung } from './typen';
import { uid } from './uid';
import { mitProjekt, type StoreZustand, type Wer } from './zustand';

export interface NeuesProjekt {
  name: string;
  address?: string;
  client?: string;
  client_phone?: string;
  client_email?: string;
  client_contact_id?: string | null;
  status: string;
  note?: string;
  folder_id?: string | null;
  planned_hours?: number | null;
  area_m2?: number | null;
  gps_coordinates?: string | null;
}

export interface ProjektOperationen {
  /** The new id, or "" when it was not created (the user has been told why). */
  addProject(fields: NeuesProjekt, templateId?: string | null): Promise<string>;
  updateProject(id: string, changes: ProjektAenderung): Promise<void>;
  updateProjectPhase(id: string, phase: string | null): Promise<void>;
  deleteProject(id: string): Promise<void>;
  togglePin(projectId: string): Promise<void>;
}

const listenLabel = (label: string) => `der Liste „${label}“`;

export function projektOperationen(z: StoreZustand): ProjektOperationen {
  const ich = (): Wer | null => z.wer.current;
  const projekt = (id: string) => z.stand.current.projects.find((p) => p.id === id);
  const rollback = (id: string, vorher: Partial<Project>, gesetzt: Partial<Project>) =>
    z.setProjects(mitProjekt(id, (p) => zurueckrollen(p, vorher, gesetzt)));

  async function schreibeFelder(id: string, spalten: Record<string, unknown>, vorher: Project, gesetzt: Partial<Project>) {
    const a = await supabase.from('projects').update(spalten).eq('id', id).select('id');
    const mutation = projektSync(id, Date.now());
    if (meldeSchreibFehler(a, 'Das Speichern des Projekts', [mutation], true)) {
      rollback(id, auszug(vorher, Object.keys(spalten)), auszug(gesetzt, Object.keys(spalten)));
    }
  }

  async function schreibeStatus(w: Wer, vorher: Project, status: string) {
    const zurueck = () => rollback(vorher.id, { status: vorher.status }, { status });
    const rechte = projektRechte(w.profile, w.organization?.member_permissions, vorher);
    const nein = statusWechselFehler(w.profile, rechte, vorher.status, status, vorher.is_system_default);
    if (nein) {
      zurueck();
      meldeFehler({ message: nein }, 'Der Statuswechsel');
      return;
    }
    const a = await supabase.rpc('set_project_status', { p_project_id: vorher.id, p_status: status });
    if (meldeSchreibFehler(a, 'Der Statuswechsel', [projektSync(vorher.id, Date.now())])) zurueck();
  }

  async function schreibeListe(art: ListenArt, vorher: Project, neu: Project[ListenArt], k: ZeilenKontext) {
    const def = LISTEN[art];
    const plan = listenPlan(art, vorher[art] as Project[typeof art], neu as Project[typeof art], k);
    const jetzt = Date.now();
    if (plan.upsert.length > 0) {
      const a = await supabase.from(def.tabelle).upsert(plan.upsert, { onConflict: 'id' });
      const mutationen = plan.upsert.map((r) => listenZeile(def.tabelle, String(r.id), jetzt, def.label));
      if (meldeSchreibFehler(a, `Das Speichern ${listenLabel(def.label)}`, mutationen)) {
        // Nothing of the list was written: it is as it was.
        rollback(vorher.id, { [art]: vorher[art] }, { [art]: neu });
        return;
      }
    }
    if (plan.remove.length > 0) {
      const a = await supabase.from(def.tabelle).delete().in('id', plan.remove);
      const mutationen = plan.remove.map((id) => listenLoeschung(def.tabelle, id, jetzt, def.label));
      if (meldeSchreibFehler(a, `Das Löschen aus ${listenLabel(def.label)}`, mutationen)) await z.neuLaden();
    }
  }

  async function schreibeHinweise(vorher: Project, neu: Project['hints'], k: ZeilenKontext) {
    const plan = hinweisPlan(vorher.hints, neu, k);
    const speichern = `Das Speichern ${listenLabel(HINWEISE.label)}`;
    let fehlgeschlagen = false;
    if (plan.insert.length > 0) {
      fehlgeschlagen ||= meldeSchreibFehler(await supabase.from(HINWEISE.tabelle).insert(plan.insert), speichern);
    }
    for (const u of plan.update) {
      const a = await supabase.from(HINWEISE.tabelle).update({ text: u.text }).eq('id', u.id).select('id');
      fehlgeschlagen ||= meldeSchreibFehler(a, speichern, [], true);
    }
    for (const id of plan.remove) {
      const a = await supabase
        .from(HINWEISE.tabelle)
        .update({ deleted_at: new Date().toISOString() })
        .eq('id', id)
        .select('id');
      fehlgeschlagen ||= meldeSchreibFehler(a, `Das Löschen aus ${listenLabel(HINWEISE.label)}`, [], true);
    }
    // Hints are written one by one, so after a failure only the server knows what stands.
    if (fehlgeschlagen) await z.neuLaden();
  }

  async function updateProject(id: string, changes: ProjektAenderung): Promise<void> {
    const w = ich();
    const vorher = projekt(id);
    if (!w || !vorher) return;
    // Device-made list items get their uuid before anything is shown or written, so a second
    // change cannot write them twice.
    const gesetzt: ProjektAenderung & { updatedAt: number } = { ...changes, updatedAt: Date.now() };
    for (const art of ['todos', 'material', 'notes', 'wood', 'hints'] as const) {
      const liste = changes[art];
      if (liste) Object.assign(gesetzt, { [art]: vergibIds(liste as { id: string }[], uid).liste });
    }
    z.setProjects(mitProjekt(id, (p) => ({ ...p, ...gesetzt })));

    const teile = teileAenderung(gesetzt);
    const k: ZeilenKontext = { organizationId: w.orgId, projectId: id };
    const schritte: Promise<void>[] = [];
    if (Object.keys(teile.spalten).length > 0) schritte.push(schreibeFelder(id, teile.spalten, vorher, gesetzt));
    if (teile.status !== undefined && teile.status !== vorher.status) schritte.push(schreibeStatus(w, vorher, teile.status));
    for (const art of ['todos', 'material', 'notes', 'wood'] as const) {
      const neu = teile.listen[art];
      if (neu) schritte.push(schreibeListe(art, vorher, neu, k));
    }
    if (teile.listen.hints) schritte.push(schreibeHinweise(vorher, teile.listen.hints, k));
    await Promise.all(schritte);
  }

  return {
    async addProject(fields, templateId = null) {
      const w = ich();
      if (!w) return '';
      const id = uid();
      const p_project = {
        id,
        name: fields.name.trim(),
        address: fields.address ?? '',
        client: fields.client ?? '',
        client_phone: fields.client_phone ?? '',
        client_email: fields.client_email ?? '',
        client_contact_id: fields.client_contact_id ?? null,
        status: fields.status,
        note: fields.note ?? '',
        folder_id: fields.folder_id ?? null,
        planned_hours: fields.planned_hours ?? null,
        area_m2: fields.area_m2 ?? null,
        gps_coordinates: fields.gps_coordinates ?? null,
      };
      const a = await supabase.rpc('create_project', { p_project, p_template_id: templateId });
      if (meldeSchreibFehler(a, 'Das Anlegen des Projekts', [projektAnlage(id, p_project.name)])) return '';
      const zeile = {
        ...p_project,
        organization_id: w.orgId,
        created_by: w.userId,
        created_at: new Date().toISOString(),
        ...(a.data && typeof a.data === 'object' ? (a.data as object) : {}),
      } as ProjektMitListen;
      z.setProjects((alt) => [projektAusZeile(zeile), ...alt.filter((p) => p.id !== id)]);
      // A template's lists were written by the server alongside.
      if (templateId) void z.neuLaden();
      return id;
    },

    updateProject,

    updateProjectPhase: (id, phase) => updateProject(id, { phase }),

    async deleteProject(id) {
      const w = ich();
      const index = z.stand.current.projects.findIndex((p) => p.id === id);
      if (!w || index < 0) return;
      const geloescht = z.stand.current.projects[index];
      z.setProjects((alt) => alt.filter((p) => p.id !== id));
      const a = await supabase
        .from('projects')
        .update({ deleted_at: new Date().toISOString() })
        .eq('id', id)
        .select('id');
      if (meldeSchreibFehler(a, 'Das Löschen des Projekts', [], true)) {
        z.setProjects((alt) => (alt.some((p) => p.id === id) ? alt : [...alt.slice(0, index), geloescht, ...alt.slice(index)]));
        return;
      }
      await speicher.multiRemove([`brixel_photos_${id}`, `brixel_protocol_${id}`]).catch(() => undefined);
    },

    async togglePin(projectId) {
      const w = ich();
      if (!w) return;
      if (z.stand.current.pinnedProjectIds.includes(projectId)) {
        z.setPins((alt) => alt.filter((id) => id !== projectId));
        const a = await supabase
          .from('user_pinned_projects')
          .delete()
          .eq('user_id', w.userId)
          .eq('project_id', projectId)
          .select('project_id');
        if (meldeSchreibFehler(a, 'Das Lösen der Anheftung', [], true))
          z.setPins((alt) => (alt.includes(projectId) ? alt : [projectId, ...alt]));
        return;
      }
      z.setPins((alt) => [projectId, ...alt.filter((id) => id !== projectId)]);
      const a = await supabase
        .from('user_pinned_projects')
        .insert({ user_id: w.userId, project_id: projectId, organization_id: w.orgId });
      if (meldeSchreibFehler(a, 'Das Anheften')) z.setPins((alt) => alt.filter((id) => id !== projectId));
    },
  };
}
