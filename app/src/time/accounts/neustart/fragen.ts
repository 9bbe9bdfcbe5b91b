// Small helpers of the fresh-start section.
import { toDateStr } from '../../../core/calendar';
import { Alert } from '../../../frame/dialog/meldung';

/** A question with "Abbrechen" and one action. */
export const fragen = (titel: string, text: string, ja: string, aktion: () => void) =>
  Alert.alert(titel, text, [{ text: 'Abbrechen', style: 'cancel' }, { text: ja, style: 'destructive', onPress: aktion }]);

/** "YYYY-MM-01" of the date's month. */
export const ersterDesMonats = (d: Date) => toDateStr(new Date(d.getFullYear(), d.getMonth(), 1));
