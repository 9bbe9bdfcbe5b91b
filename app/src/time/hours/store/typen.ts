// Types of the time store. The store's interface (`StundenStore`) is used by both faces and by
// the Operations hours list; change it only by adding members.
import type { Json } from '../../../data/generated/rows';

export interface RapportTeil {
  categoryId: string;
  categoryName: string;
  categoryColor: string;
  minutes: number;
  note?: string;
  fromTime?: string;
  toTime?: string;
  breakMin?: number;
}

export interface MaschinenEintrag {
  machineId: string;
  machineName: string;
  option: string | null;
}

/** A stored row of `time_entries` with the joined profile. */
export interface StundenZeile {
  id: string;
  organization_id: string;
  user_id: string;
  project_id: string | null;
  date: string;
  from_time: string;
  to_time: string;
  pause_min: number;
  site: string;
  note: string;
  taetigkeit: string;
  category_id: string | null;
  rapport: Json | null;
  machine_entries: Json | null;
  created_by: string | null;
  created_at?: string;
  modified_by: string | null;
  modified_at: string | null;
  deleted_at?: string | null;
  deleted_by?: string | null;
  invoice_id?: string | null;
  profiles?: { name: string | null; job_title?: string | null } | null;
}

/** One entry as the screens see it. */
export interface Eintrag {
  id: string;
  /** "YYYY-MM-DD" */
  date: string;
  site: string;
  projectId: string | null;
  from: string;
  to: string;
  pauseMin: string;
  note: string;
  taetigkeit: string;
  categoryId: string | null;
  userId: string;
  userName: string;
  createdBy: string | null;
  createdByName: string;
  modifiedBy: string | null;
  modifiedByName: string;
  modifiedAt: string | null;
  rapport: RapportTeil[] | null;
  machine_entries: MaschinenEintrag[] | null;
  invoiceId: string | null;
}

/** The entries of one date, newest date first in the list. */
export interface GespeicherterTag {
  /** the date text "YYYY-MM-DD" */
  id: string;
  /** local midnight */
  date: Date;
  entries: Eintrag[];
}

/** What the forms hand to the store: a sheet entry (with its id when it is a stored one). */
export interface EintragEingabe {
  id?: string;
  site: string;
  projectId?: string | null;
  from: string;
  to: string;
  pauseMin: string | number;
  note?: string;
  taetigkeit?: string;
  categoryId?: string | null;
  rapport?: RapportTeil[] | null;
  machine_entries?: MaschinenEintrag[] | null;
}

/** Fields `editEntry` changes; `projectId` / `categoryId` '' clear the link. */
export type EintragAenderung = Partial<{
  from: string;
  to: string;
  pauseMin: string | number;
  site: string;
  note: string;
  taetigkeit: string;
  categoryId: string | null;
  projectId: string | null;
  rapport: RapportTeil[] | null;
  machine_entries: MaschinenEintrag[] | null;
  userId: string;
}>;

export interface TeamMitglied {
  id: string;
  name: string;
  job_title: string | null;
  hourly_rate?: number | null;
  billing_rate?: number | null;
  daily_hours?: number | null;
  work_days?: Json | null;
  role?: string | null;
  balance_start_date?: string | null;
  gast?: boolean;
}

export interface MonatsAbschluss {
  id: string;
  organization_id: string;
  user_id: string;
  year: number;
  month: number;
  locked_by: string | null;
  locked_at: string;
}

export interface PapierkorbEintrag extends Eintrag {
  deletedAt: string;
  deletedBy: string | null;
  deletedByName: string;
}

/** Per-person values of a crew save (single entry only). */
export interface KolonnenUeberschreibung {
  projectId?: string | null;
  from?: string;
  to?: string;
  pauseMin?: string | number;
  note?: string;
  taetigkeit?: string;
  site?: string;
}

export interface KolonnenErgebnis {
  succeeded: string[];
  skipped: string[];
  failed: string[];
  /** the server's message when nothing was saved */
  fehler?: string;
}

export interface Konflikt {
  userId: string;
  name: string;
  count: number;
}

/** A row of the change log. */
export interface Aenderung {
  id: string;
  entry_id: string | null;
  changed_by: string | null;
  date: string | null;
  user_id: string | null;
  old_values: Record<string, unknown>;
  new_values: Record<string, unknown>;
  created_at: string;
}

/**
 * The time store (`useStunden`). Writes return the error text (German, ready to show) or null;
 * the store has already shown its failure dialog then, and the caller keeps its form.
 */
export interface StundenStore {
  savedDays: GespeicherterTag[];
  loaded: boolean;
  ladeFehler: string | null;
  saveDay(date: string, entries: EintragEingabe[], previous?: Eintrag[]): Promise<string | null>;
  addEntry(date: string, entry: EintragEingabe, userId?: string): Promise<string | null>;
  /** Adds entries to the user's own day (all or none); the day's other entries stay. */
  addEntries(date: string, entries: EintragEingabe[]): Promise<string | null>;
  editEntry(entryId: string, changes: EintragAenderung): Promise<string | null>;
  deleteEntry(dayId: string, entryId: string): Promise<string | null>;
  getSavedDaysForProject(projectId: string): GespeicherterTag[];
  saveDayForUsers(
    date: string,
    entries: EintragEingabe[],
    userIds: string[],
    overrides?: Record<string, KolonnenUeberschreibung>,
    options?: { skipExisting?: boolean },
  ): Promise<KolonnenErgebnis>;
  checkConflicts(userIds: string[], date: string): Promise<Konflikt[]>;
  /** The signed-in user's stored sheet of a date (from the server; the saved days when it does not answer). */
  loadDay(date: string): Promise<Eintrag[]>;
  /** The change rows of one person's date, newest first. */
  loadChanges(userId: string, date: string): Promise<Aenderung[]>;
  monthLockEnabled: boolean;
  isMonthLocked(date: string, userId?: string): boolean;
  closures: MonatsAbschluss[];
  refreshClosures(): Promise<void>;
  /** May the user see the team (and switch to team view)? */
  teamSichtbar: boolean;
  adminMode: boolean;
  setAdminMode(on: boolean): void;
  selectedUserId: string | null;
  setSelectedUserId(id: string | null): void;
  orgMembers: TeamMitglied[];
  trashEntries: PapierkorbEintrag[];
  trashLoading: boolean;
  fetchTrash(): Promise<void>;
  restoreEntry(id: string): Promise<string | null>;
  permanentDeleteEntry(id: string): Promise<string | null>;
  purgeExpiredTrash(): Promise<string | null>;
  refreshEntries(): Promise<void>;
}
