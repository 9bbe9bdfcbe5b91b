// Reporting of failed saves: a log line, and for meldeFehler also the message dialog.
import { Alert } from '../frame/meldung';
export function protokolliereFehler(error, label) {
    if (!error)
        return false;
    console.error(`[DB] ${label} fehlgeschlagen:`, error.message);
    return true;
}
export function meldeFehler(error, label) {
    if (!protokolliereFehler(error, label))
        return false;
    Alert.alert('Nicht gespeichert', `${label} ist fehlgeschlagen: ${error.message}`);
    return true;
}
export function zeigeFehler(message) {
    Alert.alert('Fehler', message);
}
