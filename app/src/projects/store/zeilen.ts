// The project tables' rows as the server sends them (generated from its schema).
import type { Row } from '../../data/generated/rows';

export interface Zeilen {
  projects: Row<'projects'>;
  project_todos: Row<'project_todos'>;
  project_materials: Row<'project_materials'>;
  project_notes: Row<'project_notes'>;
  project_hints: Row<'project_hints'>;
  project_wood_items: Row<'project_wood_items'>;
  project_photos: Row<'project_photos'>;
  project_protocol: Row<'project_protocol'>;
  project_folders: Row<'project_folders'>;
  project_tags: Row<'project_tags'>;
  project_tag_assignments: Row<'project_tag_assignments'>;
  project_templates: Row<'project_templates'>;
  template_categories: Row<'template_categories'>;
}
