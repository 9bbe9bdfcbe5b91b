// Writes of the project store: create, change, delete, pin. Changes show at once; without a
// connection they wait in the offline queue, a part the server refuses is put back and reported.
import { projektRechte } from '../../core/permissions';
import { statusWechselFehler } from '../../core/projects';
import { meldeFehler } from '../../data/backend/fehler';
import { speicher } from '../../data/local/speicher';
import { schreibe } from '../../offline/warteschlange';
import { zeilenSchluessel } from '../../offline/zeilen';
import { projektAusZeile, type ProjektMitListen } from './abbildung';
import { auszug, teileAenderung, zurueckrollen } from './aenderung';
import { HINWEISE, LISTEN, hinweisPlan, listenPlan, vergibIds, type ZeilenKontext } from './listen';
import { anheftung, listenLoeschung, listenZeile, projektAnlage, projektLoeschung, projektSync } from './mutationen';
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

  const projektZeile = (id: string) => [zeilenSchluessel('projects', { id })];

  async function schreibeFelder(w: Wer, id: string, spalten: Record<string, unknown>, vorher: Project, gesetzt: Partial<Project>) {
    const mutation = projektSync(id, Date.now());
    const a = await schreibe(w.userId, { ...mutation, action: 'update', table: 'projects', data: spalten, match: { id } });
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
    const mutation = projektSync(vorher.id, Date.now());
    const a = await schreibe(w.userId, {
      ...mutation,
      action: 'rpc',
      table: 'set_project_status',
      rpcParams: { p_project_id: vorher.id, p_status: status },
      rows: projektZeile(vorher.id),
    });
    if (meldeSchreibFehler(a, 'Der Statuswechsel', [mutation])) zurueck();
  }

  async function schreibeListe(w: Wer, art: ListenArt, vorher: Project, neu: Project[ListenArt], k: ZeilenKontext) {
    const def = LISTEN[art];
    const plan = listenPlan(art, vorher[art] as Project[typeof art], neu as Project[typeof art], k);
    const jetzt = Date.now();
    if (plan.upsert.length > 0) {
      const mutation = listenZeile(def.tabelle, vorher.id, jetzt, def.label);
      const a = await schreibe(w.userId, { ...mutation, action: 'upsert', table: def.tabelle, data: plan.upsert });
      if (meldeSchreibFehler(a, `Das Speichern ${listenLabel(def.label)}`, [mutation])) {
        // Nothing of the list was written: it is as it was.
        rollback(vorher.id, { [art]: vorher[art] }, { [art]: neu });
        return;
      }
    }
    if (plan.remove.length > 0) {
      const mutation = listenLoeschung(def.tabelle, vorher.id, jetzt, def.label);
      const a = await schreibe(w.userId, { ...mutation, action: 'delete', table: def.tabelle, match: { id: plan.remove } });
      if (meldeSchreibFehler(a, `Das Löschen aus ${listenLabel(def.label)}`, [mutation])) await z.neuLaden();
    }
  }

  async function schreibeHinweise(w: Wer, vorher: Project, neu: Project['hints'], k: ZeilenKontext) {
    const plan = hinweisPlan(vorher.hints, neu, k);
    const speichern = `Das Speichern ${listenLabel(HINWEISE.label)}`;
    const jetzt = Date.now();
    const t = HINWEISE.tabelle;
    let fehlgeschlagen = false;
    if (plan.insert.length > 0) {
      const mutation = listenZeile(t, vorher.id, jetzt, HINWEISE.label);
      const a = await schreibe(w.userId, { ...mutation, action: 'insert', table: t, data: plan.insert });
      fehlgeschlagen ||= meldeSchreibFehler(a, speichern, [mutation]);
    }
    for (const u of plan.update) {
      const mutation = listenZeile(t, u.id, jetzt, HINWEISE.label);
      const a = await schreibe(w.userId, { ...mutation, action: 'update', table: t, data: { text: u.text }, match: { id: u.id } });
      fehlgeschlagen ||= meldeSchreibFehler(a, speichern, [mutation], true);
    }
    for (const id of plan.remove) {
      const mutation = listenLoeschung(t, id, jetzt, HINWEISE.label);
      const data = { deleted_at: new Date().toISOString() };
      const a = await schreibe(w.userId, { ...mutation, action: 'update', table: t, data, match: { id } });
      fehlgeschlagen ||= meldeSchreibFehler(a, `Das Löschen aus ${listenLabel(HINWEISE.label)}`, [mutation], true);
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
    if (Object.keys(teile.spalten).length > 0) schritte.push(schreibeFelder(w, id, teile.spalten, vorher, gesetzt));
    if (teile.status !== undefined && teile.status !== vorher.status) schritte.push(schreibeStatus(w, vorher, teile.status));
    for (const art of ['todos', 'material', 'notes', 'wood'] as const) {
      const neu = teile.listen[art];
      if (neu) schritte.push(schreibeListe(w, art, vorher, neu, k));
    }
    if (teile.listen.hints) schritte.push(schreibeHinweise(w, vorher, teile.listen.hints, k));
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
      const mutation = projektAnlage(id, p_project.name);
      const a = await schreibe(w.userId, {
        ...mutation,
        action: 'rpc',
        table: 'create_project',
        rpcParams: { p_project, p_template_id: templateId },
        rows: projektZeile(id),
      });
      if (meldeSchreibFehler(a, 'Das Anlegen des Projekts', [mutation])) return '';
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
      const mutation = projektLoeschung(id, geloescht.name, Date.now());
      const data = { deleted_at: new Date().toISOString() };
      const a = await schreibe(w.userId, { ...mutation, action: 'update', table: 'projects', data, match: { id } });
      if (meldeSchreibFehler(a, 'Das Löschen des Projekts', [mutation], true)) {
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
        const mutation = anheftung(projectId, Date.now(), false);
        const match = { user_id: w.userId, project_id: projectId };
        const a = await schreibe(w.userId, { ...mutation, action: 'delete', table: 'user_pinned_projects', match });
        if (meldeSchreibFehler(a, 'Das Lösen der Anheftung', [mutation], true))
          z.setPins((alt) => (alt.includes(projectId) ? alt : [projectId, ...alt]));
        return;
      }
      z.setPins((alt) => [projectId, ...alt.filter((id) => id !== projectId)]);
      const mutation = anheftung(projectId, Date.now(), true);
      const a = await schreibe(w.userId, {
        ...mutation,
        action: 'insert',
        table: 'user_pinned_projects',
        data: { user_id: w.userId, project_id: projectId, organization_id: w.orgId },
        onConflict: 'user_id,project_id',
      });
      if (meldeSchreibFehler(a, 'Das Anheften', [mutation])) z.setPins((alt) => alt.filter((id) => id !== projectId));
    },
  };
}
