// Ids and descriptions of the writes the offline queue carries (one place, so the queue and
// the store name a mutation alike).

export const projektAnlage = (projectId: string, name: string) => ({
  id: `proj_add_${projectId}`,
  description: `Projekt "${name}" erstellt (offline)`,
});

export const projektSync = (projectId: string, ms: number) => ({
  id: `proj_sync_${projectId}_${ms}`,
  description: 'Projekt aktualisiert (offline)',
});

export const projektLoeschung = (projectId: string, name: string, ms: number) => ({
  id: `proj_del_${projectId}_${ms}`,
  description: `Projekt "${name}" gelöscht (offline)`,
});

export const anheftung = (projectId: string, ms: number, an: boolean) => ({
  id: `${an ? 'pin' : 'pin_del'}_${projectId}_${ms}`,
  description: an ? 'Projekt angeheftet (offline)' : 'Anheftung gelöst (offline)',
});

/** Folders, tags and their assignments: `was` says what happened ("Ordner angelegt"). */
export const ordnung = (tabelle: string, rowId: string, ms: number, was: string) => ({
  id: `${tabelle}_${rowId}_${ms}`,
  description: `${was} (offline)`,
});

export const listenZeile = (tabelle: string, rowId: string, ms: number, liste: string) => ({
  id: `${tabelle}_${rowId}_${ms}`,
  description: `${liste} (offline)`,
});

export const listenLoeschung = (tabelle: string, rowId: string, ms: number, liste: string) => ({
  id: `${tabelle}_del_${rowId}_${ms}`,
  description: `${liste}: Eintrag gelöscht (offline)`,
});

export interface Mutation {
  id: string;
  description: string;
}
