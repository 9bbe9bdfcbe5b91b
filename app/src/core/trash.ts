// The trash's types, names, visibility and texts (core/trash).
import { coreArea } from './loader';
import { toLocal, type LocalDateTime } from './dates';

export type TrashScope = 'organization' | 'own_user' | 'project' | 'restore_only';

export interface TrashType {
  type: string;
  table: string;
  label: string;
  icon: string;
  group: string;
  /** "" when the name is built from several columns. */
  nameColumn: string;
  subtitleColumn: string;
  scope: TrashScope;
}
export interface TrashGroup {
  key: string;
  label: string;
}
export interface Question {
  title: string;
  message: string;
  cancel: string;
  confirm: string;
}

/** The raw exports of core/wasm/trash_bindings.cpp. */
interface TrashCore {
  trashTypes(): TrashType[];
  trashGroups(): TrashGroup[];
  retentionNote(): string;
  unknownDeleter(): string;
  trashTypeLabel(type: string): string;
  trashTypeIcon(type: string): string;
  getTrashFilter(type: string): string;
  trashSeesAll(role: string): boolean;
  trashOwnerColumn(type: string): string;
  trashDaysRemaining(elapsedMs: number): number;
  trashItemName(type: string, rowJson: string, person: string): string;
  trashItemSubtitle(type: string, rowJson: string): string;
  cutName(name: string): string;
  deletedOnText(deleted: LocalDateTime): string;
  daysLeftText(days: number): string;
  daysLeftUrgent(days: number): boolean;
  entryCountText(count: number): string;
  restoreQuestion(type: string, name: string): Question;
  deleteQuestion(name: string): Question;
  emptyQuestion(): Question;
}

/** Every type of the trash, filled once the core is loaded. */
export const TRASH_TYPES: TrashType[] = [];
/** The filter chips in order, "alle" first. */
export const TRASH_GROUPS: TrashGroup[] = [];
/** The retention note of the screen and the name of an unknown deleting user. */
export const TRASH_TEXTE = { aufbewahrung: '', unbekannt: '' };

const core = coreArea<TrashCore>((raw) => {
  TRASH_TYPES.push(...raw.trashTypes());
  TRASH_GROUPS.push(...raw.trashGroups());
  TRASH_TEXTE.aufbewahrung = raw.retentionNote();
  TRASH_TEXTE.unbekannt = raw.unknownDeleter();
});

export const trashTypeLabel = (type: string): string => core().trashTypeLabel(type);
export const trashTypeIcon = (type: string): string => core().trashTypeIcon(type);
export const getTrashFilter = (type: string): string => core().getTrashFilter(type);
/** Admins and poliers see the whole organisation's trash. */
export const trashSeesAll = (role: string | null | undefined): boolean => core().trashSeesAll(role ?? '');
/** The column naming a row's owner for someone who sees only their own rows. */
export const trashOwnerColumn = (type: string): string => core().trashOwnerColumn(type);

/** Whole days left of the 30, at least 0. */
export function trashDaysRemaining(deletedAt: string, now: Date = new Date()): number {
  const then = new Date(deletedAt).getTime();
  return Number.isNaN(then) ? 0 : core().trashDaysRemaining(now.getTime() - then);
}

export const trashItemName = (type: string, row: Record<string, unknown>, person = ''): string =>
  core().trashItemName(type, JSON.stringify(row), person);
export const trashItemSubtitle = (type: string, row: Record<string, unknown>): string =>
  core().trashItemSubtitle(type, JSON.stringify(row));
/** Longer than 60 characters: the first 57 and "...". */
export const cutName = (name: string): string => core().cutName(name);

export function deletedOnText(deletedAt: string): string {
  return core().deletedOnText(toLocal(new Date(deletedAt)));
}
export const daysLeftText = (days: number): string => core().daysLeftText(days);
export const daysLeftUrgent = (days: number): boolean => core().daysLeftUrgent(days);
export const entryCountText = (count: number): string => core().entryCountText(count);

export const restoreQuestion = (type: string, name: string): Question => core().restoreQuestion(type, name);
export const deleteQuestion = (name: string): Question => core().deleteQuestion(name);
export const emptyQuestion = (): Question => core().emptyQuestion();
