// Project templates and their categories.
import { getCategoryColor, getDefaultCategories } from '../../core/projects';
import { protokolliereFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import { zahlOderNull } from './abbildung';
import { fehlerAus, meldeSchreibFehler } from './schreibFehler';
import type { ProjectTemplate, TemplateCategory, TemplateMaterial, TemplateMilestone, TemplateTodo } from './typen';
import { uid } from './uid';
import type { Zeilen } from './zeilen';

const liste = (v: unknown): Record<string, unknown>[] => (Array.isArray(v) ? v.filter((x) => x && typeof x === 'object') : []);
const t = (v: unknown) => (v == null ? '' : String(v));

export function vorlageAusZeile(r: Zeilen['project_templates']): ProjectTemplate {
  return {
    id: r.id,
    name: t(r.name),
    description: t(r.description),
    category: t(r.category),
    color: t(r.color) || getCategoryColor(t(r.category)),
    todos: liste(r.todos).map((x): TemplateTodo => ({ id: t(x.id), text: t(x.text) })),
    material: liste(r.material).map(
      (x): TemplateMaterial => ({ id: t(x.id), title: t(x.title), qty: zahlOderNull(x.qty) ?? 0, unit: t(x.unit) || 'Stk' }),
    ),
    notes: liste(r.notes).map((x): TemplateTodo => ({ id: t(x.id), text: t(x.text) })),
    milestones: liste(r.milestones).map((x): TemplateMilestone => ({ id: t(x.id), title: t(x.title), type: t(x.type) })),
    is_default: r.is_default === true,
    created_at: t(r.created_at),
  };
}

/** Templates of the organisation that are not deleted, newest first. */
export async function loadTemplates(orgId: string): Promise<{ data: ProjectTemplate[]; error: string | null }> {
  const a = await supabase
    .from('project_templates')
    .select('*')
    .eq('organization_id', orgId)
    .is('deleted_at', null)
    .order('created_at', { ascending: false })
    .order('id');
  const fehler = fehlerAus(a);
  protokolliereFehler(fehler, 'Das Laden der Vorlagen');
  return { data: (a.data ?? []).map(vorlageAusZeile), error: fehler?.message ?? null };
}

export type VorlagenEntwurf = Omit<ProjectTemplate, 'id' | 'created_at' | 'is_default'> & { id?: string };

/** Inserts a new template or writes every field of an existing one; its id, or null. */
export async function saveTemplate(orgId: string, v: VorlagenEntwurf): Promise<string | null> {
  const felder = {
    name: v.name.trim(),
    description: v.description,
    category: v.category,
    color: v.color,
    todos: v.todos,
    material: v.material,
    notes: v.notes,
    milestones: v.milestones,
  };
  if (v.id) {
    const a = await supabase
      .from('project_templates')
      .update(felder)
      .eq('id', v.id)
      .select('id');
    return meldeSchreibFehler(a, 'Das Speichern der Vorlage', [], true) ? null : v.id;
  }
  const id = uid();
  const a = await supabase.from('project_templates').insert({ id, organization_id: orgId, is_default: false, ...felder });
  return meldeSchreibFehler(a, 'Das Anlegen der Vorlage') ? null : id;
}

export async function deleteTemplate(id: string): Promise<boolean> {
  const a = await supabase
    .from('project_templates')
    .update({ deleted_at: new Date().toISOString() })
    .eq('id', id)
    .select('id');
  return !meldeSchreibFehler(a, 'Das Löschen der Vorlage', [], true);
}

/** The organisation's categories by position; the default ones when it has none. */
export async function loadTemplateCategories(orgId: string): Promise<TemplateCategory[]> {
  const a = await supabase.from('template_categories').select('*').eq('organization_id', orgId).order('position').order('id');
  protokolliereFehler(fehlerAus(a), 'Das Laden der Vorlagen-Kategorien');
  const zeilen = a.data ?? [];
  if (zeilen.length === 0) return getDefaultCategories();
  return zeilen.map((r) => ({ id: r.id, name: t(r.name), color: t(r.color) || getCategoryColor(t(r.name)), position: r.position ?? 0 }));
}

export async function addTemplateCategory(orgId: string, name: string, color: string, position: number): Promise<boolean> {
  const a = await supabase.from('template_categories').insert({ id: uid(), organization_id: orgId, name: name.trim(), color, position });
  return !meldeSchreibFehler(a, 'Das Anlegen der Kategorie');
}

export async function updateTemplateCategory(id: string, changes: Partial<Pick<TemplateCategory, 'name' | 'color'>>): Promise<boolean> {
  const a = await supabase.from('template_categories').update(changes).eq('id', id).select('id');
  return !meldeSchreibFehler(a, 'Das Ändern der Kategorie', [], true);
}

export async function deleteTemplateCategory(id: string): Promise<boolean> {
  const a = await supabase.from('template_categories').delete().eq('id', id).select('id');
  return !meldeSchreibFehler(a, 'Das Löschen der Kategorie', [], true);
}

export interface AngewendeteVorlage {
  todos: number;
  material: number;
  notes: number;
  milestones: number;
}

/**
 * Adds the template's to-dos, material, notes and milestones to the project in one transaction
 * on the server: all or nothing. Null when it failed (reported).
 */
export async function applyTemplate(projectId: string, template: Pick<ProjectTemplate, 'id'>): Promise<AngewendeteVorlage | null> {
  const a = await supabase.rpc('apply_project_template', { p_project_id: projectId, p_template_id: template.id });
  if (meldeSchreibFehler(a, 'Das Anwenden der Vorlage')) return null;
  return a.data as AngewendeteVorlage;
}
