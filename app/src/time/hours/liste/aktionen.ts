// Entry actions of the lists that ask first: deleting, moving to another project.
import { Alert } from '../../../frame/dialog/meldung';
import { meldeSperre, zeigeSperre } from '../gemeinsam/sperre';
import type { Ort } from '../gemeinsam/ProjektWahl';
import type { Eintrag, StundenStore } from '../store';

export function frageLoeschen(store: StundenStore, e: Eintrag, istAdmin: boolean): void {
  if (!istAdmin && store.isMonthLocked(e.date, e.userId)) return zeigeSperre('loeschen');
  Alert.alert('Eintrag löschen', `„${e.site}" wird in den Papierkorb verschoben (30 Tage wiederherstellbar).`, [
    { text: 'Abbrechen', style: 'cancel' },
    { text: 'Löschen', style: 'destructive', onPress: () => void store.deleteEntry(e.date, e.id) },
  ]);
}

/** No project removes the link (and, from the Go menu, the site); a project sets both. */
export const umbuchen = (store: StundenStore, e: Eintrag, o: Ort, ortLeeren = true) =>
  store
    .editEntry(e.id, o.projectId ? { projectId: o.projectId, site: o.site } : { projectId: '', ...(ortLeeren && { site: o.site }) })
    .then(meldeSperre);
