// The message of a closed month, shown before the store is asked.
import { Alert } from '../../../frame/dialog/meldung';
import { MONAT_GESPERRT } from '../store/schreiben';

export function zeigeSperre(was: 'aendern' | 'loeschen'): void {
  Alert.alert(
    'Monat abgeschlossen',
    was === 'loeschen'
      ? 'Dieser Monat wurde von deinem Chef abgeschlossen – Löschen ist nicht mehr möglich.'
      : 'Dieser Monat wurde von deinem Chef abgeschlossen – Änderungen sind nicht mehr möglich. Bitte wende dich an deinen Chef.',
  );
}

/** After a store write: the store refuses a closed month without a dialog, the screen says it. */
export function meldeSperre(fehler: string | null): string | null {
  if (fehler === MONAT_GESPERRT) zeigeSperre('aendern');
  return fehler;
}
