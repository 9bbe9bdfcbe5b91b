// Child lists of a project: their tables, labels and rows, and the plan of what a change writes.
import { berechneDiff, isUuid } from '../../core/projects';
import type { HintItem, ListenArt, MaterialItem, NoteItem, Project, TodoItem, WoodItem } from './typen';

// Authors and times of rows are set by the server (a row keeps its author when rewritten).
export interface ZeilenKontext {
  organizationId: string;
  projectId: string;
}

type Zeile = Record<string, unknown>;

interface ListenDef<T> {
  tabelle: string;
  /** The list's name in failure reports and queue descriptions. */
  label: string;
  zeile(item: T, k: ZeilenKontext): Zeile;
}

const basis = (id: string, k: ZeilenKontext) => ({ id, organization_id: k.organizationId, project_id: k.projectId });

export const LISTEN: { [A in ListenArt]: ListenDef<Project[A][number]> } = {
  todos: {
    tabelle: 'project_todos',
    label: 'Aufgaben',
    zeile: (t: TodoItem, k) => ({ ...basis(t.id, k), text: t.text, done: t.done }),
  },
  material: {
    tabelle: 'project_materials',
    label: 'Material',
    zeile: (m: MaterialItem, k) => ({
      ...basis(m.id, k),
      title: m.title,
      qty: m.qty,
      unit: m.unit || 'Stk',
      done: m.done,
      location: m.location || 'benötigt',
      article_id: m.articleId,
      milestone_id: m.milestoneId,
    }),
  },
  notes: {
    tabelle: 'project_notes',
    label: 'Notizen',
    zeile: (n: NoteItem, k) => ({ ...basis(n.id, k), text: n.text }),
  },
  wood: {
    tabelle: 'project_wood_items',
    label: 'Holzliste',
    zeile: (w: WoodItem, k) => ({
      ...basis(w.id, k),
      baumart: w.baumart,
      sorte: w.sorte,
      gueteklasse: w.gueteklasse,
      staerke_cm: w.staerke_cm,
      laenge_m: w.laenge_m,
      stueckzahl: w.stueckzahl,
      festmeter: w.festmeter,
      note: w.note,
    }),
  },
};

export const HINWEISE = { tabelle: 'project_hints', label: 'Hinweise' } as const;

export const LISTEN_ARTEN = Object.keys(LISTEN) as ListenArt[];

/**
 * Items whose id is not a uuid (made on the device) get a fresh one; the map says which.
 * Items that already carry a uuid keep it.
 */
export function vergibIds<T extends { id: string }>(
  liste: readonly T[],
  neueId: () => string,
): { liste: T[]; ersetzt: Map<string, string> } {
  const ersetzt = new Map<string, string>();
  const neu = liste.map((item) => {
    if (isUuid(item.id)) return item;
    const id = ersetzt.get(item.id) ?? neueId();
    ersetzt.set(item.id, id);
    return { ...item, id };
  });
  return { liste: neu, ersetzt };
}

export interface ListenPlan {
  art: ListenArt;
  upsert: Zeile[];
  remove: string[];
}

/** What a new version of one list writes: new or changed rows, and uuids that went away. */
export function listenPlan<A extends ListenArt>(
  art: A,
  vorher: readonly Project[A][number][] | null,
  nachher: readonly Project[A][number][],
  k: ZeilenKontext,
): ListenPlan {
  const def = LISTEN[art] as ListenDef<Project[A][number]>;
  const diff = berechneDiff(art, vorher, nachher);
  return { art, upsert: diff.upsert.map((item) => def.zeile(item, k)), remove: diff.remove };
}

export interface HinweisPlan {
  insert: Zeile[];
  update: { id: string; text: string }[];
  /** Soft-deleted one by one; never the whole list. */
  remove: string[];
}

/** Hints: new ones inserted, changed texts updated, uuids that went away soft-deleted. */
export function hinweisPlan(vorher: readonly HintItem[] | null, nachher: readonly HintItem[], k: ZeilenKontext): HinweisPlan {
  const alt = new Map((vorher ?? []).map((h) => [h.id, h]));
  const plan: HinweisPlan = { insert: [], update: [], remove: [] };
  const bleibt = new Set<string>();
  for (const h of nachher) {
    bleibt.add(h.id);
    const frueher = alt.get(h.id);
    if (!frueher) plan.insert.push({ ...basis(h.id, k), text: h.text });
    else if (frueher.text !== h.text) plan.update.push({ id: h.id, text: h.text });
  }
  for (const h of vorher ?? []) if (!bleibt.has(h.id) && isUuid(h.id)) plan.remove.push(h.id);
  return plan;
}
