// Ids and descriptions of the time store's writes as the offline queue carries them. Until the
// queue takes them, a write without connection fails and its ids are named in the log.
export interface Mutation {
  id: string;
  beschreibung: string;
}

export const tagLoeschen = (datum: string, ms: number): Mutation => ({
  id: `del_${datum}_${ms}`,
  beschreibung: `Stunden löschen für ${datum}`,
});

export const tagSpeichern = (datum: string, ms: number): Mutation => ({
  id: `ins_${datum}_${ms}`,
  beschreibung: `Stunden gespeichert für ${datum}`,
});

export const eintragHinzufuegen = (datum: string, ms: number): Mutation => ({
  id: `ins_add_${datum}_${ms}`,
  beschreibung: `Stunden eingetragen für ${datum}`,
});

export const eintragAendern = (id: string, ms: number): Mutation => ({
  id: `edit_entry_${id}_${ms}`,
  beschreibung: 'Stundeneintrag geändert',
});

export const eintragLoeschen = (id: string, datum?: string): Mutation => ({
  id: `del_entry_${id}`,
  beschreibung: `Stundeneintrag gelöscht${datum ? ` (${datum})` : ''}`,
});
