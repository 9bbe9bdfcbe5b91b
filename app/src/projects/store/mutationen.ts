// Ids and descriptions of the writes the offline queue will carry (one place, so the queue and
// the store name a mutation alike). Until the queue exists they name the write that was lost.

export const projektAnlage = (projectId: string, name: string) => ({
  id: `proj_add_${projectId}`,
  beschreibung: `Projekt "${name}" erstellt (offline)`,
});

export const projektSync = (projectId: string, ms: number) => ({
  id: `proj_sync_${projectId}_${ms}`,
  beschreibung: 'Projekt aktualisiert (offline)',
});

export const listenZeile = (tabelle: string, rowId: string, ms: number, liste: string) => ({
  id: `${tabelle}_${rowId}_${ms}`,
  beschreibung: `${liste} (offline)`,
});

export const listenLoeschung = (tabelle: string, rowId: string, ms: number, liste: string) => ({
  id: `${tabelle}_del_${rowId}_${ms}`,
  beschreibung: `${liste}: Eintrag gelöscht (offline)`,
});

export interface Mutation {
  id: string;
  beschreibung: string;
}
