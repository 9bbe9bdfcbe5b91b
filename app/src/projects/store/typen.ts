// The project store's objects: one per project row, with the child lists that travel with it.

export interface TodoItem {
  id: string;
  text: string;
  done: boolean;
  createdAt: number;
}

export interface MaterialItem {
  id: string;
  title: string;
  qty: number;
  unit: string;
  done: boolean;
  location: string;
  articleId: string | null;
  milestoneId: string | null;
  createdAt: number;
  createdBy: string | null;
}

export interface NoteItem {
  id: string;
  text: string;
  createdAt: number;
}

export interface HintItem {
  id: string;
  text: string;
  createdBy: string | null;
  createdByName: string;
  createdAt: number;
}

export interface WoodItem {
  id: string;
  baumart: string;
  sorte: string;
  gueteklasse: string;
  staerke_cm: number | null;
  laenge_m: number | null;
  stueckzahl: number;
  festmeter: number;
  note: string;
  createdAt: number;
}

export interface PhotoItem {
  id: string;
  projectId: string;
  localUri: string | null;
  storagePath: string;
  remoteUrl: string | null;
  syncStatus: 'synced' | 'pending';
  createdBy: string | null;
  createdAt: number;
  fileSize: number;
  note: string;
  folderId: string | null;
}

export interface ProtocolEntry {
  id: string;
  type: string;
  text: string;
  resolved: boolean;
  problemStatus: string | null;
  photos: string[];
  createdBy: string | null;
  createdByName: string;
  createdAt: number;
}

export interface DefaultMachine {
  machineId: string;
  machineName: string;
  option: string | null;
}

export interface Project {
  id: string;
  name: string;
  address: string;
  client: string;
  client_phone: string;
  client_email: string;
  client_contact_id: string | null;
  status: string;
  phase: string | null;
  note: string;
  progress: number;
  budget: number | null;
  billing_rate: number | null;
  planned_hours: number | null;
  area_m2: number | null;
  gps_coordinates: string | null;
  default_machines: DefaultMachine[] | null;
  is_system_default: boolean;
  folder_id: string | null;
  planned_start: string | null;
  planned_end: string | null;
  baseline_start: string | null;
  baseline_end: string | null;
  archived_at: string | null;
  archived_photo_count: number;
  archived_doc_count: number;
  archived_storage_bytes: number;
  createdAt: number;
  updatedAt?: number;
  createdBy: string | null;
  todos: TodoItem[];
  material: MaterialItem[];
  notes: NoteItem[];
  hints: HintItem[];
  wood: WoodItem[];
  photos: PhotoItem[];
  protocol: ProtocolEntry[];
}

/** The child lists written by `updateProject`. */
export type ListenArt = 'todos' | 'material' | 'notes' | 'wood';
export type ListenFeld = ListenArt | 'hints';

export type ProjektAenderung = Partial<Omit<Project, 'id' | 'createdAt' | 'createdBy' | 'photos' | 'protocol'>>;

export interface ProjectFolder {
  id: string;
  parent_id: string | null;
  name: string;
  position: number;
  color: string | null;
  created_by: string | null;
}

export interface ProjectTag {
  id: string;
  name: string;
  color: string;
  position: number;
}

export interface TagAssignment {
  id: string;
  project_id: string;
  tag_id: string;
}

export interface TemplateTodo {
  id: string;
  text: string;
}
export interface TemplateMaterial {
  id: string;
  title: string;
  qty: number;
  unit: string;
}
export interface TemplateMilestone {
  id: string;
  title: string;
  type: string;
}

export interface ProjectTemplate {
  id: string;
  name: string;
  description: string;
  category: string;
  color: string;
  todos: TemplateTodo[];
  material: TemplateMaterial[];
  notes: TemplateTodo[];
  milestones: TemplateMilestone[];
  is_default: boolean;
  created_at: string;
}

export interface TemplateCategory {
  id?: string;
  name: string;
  color: string;
  position: number;
}

/** Columns of the planning reads (`fetchActiveProjects`, `fetchOrgProjects`). */
export interface PlanungsProjekt {
  id: string;
  name: string;
  client: string | null;
  status: string;
  phase: string | null;
  address: string | null;
  planned_start: string | null;
  planned_end: string | null;
  updated_at: string | null;
  folder_id: string | null;
  baseline_start: string | null;
  baseline_end: string | null;
}
