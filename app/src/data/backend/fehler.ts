// Reporting of failed saves: a log line, and for meldeFehler also the message dialog.
import { Alert } from '../../frame/dialog/meldung';

export interface BackendFehler {
  message: string;
  code?: string;
}

export function protokolliereFehler(error: BackendFehler | null | undefined, label: string): boolean {
  if (!error) return false;
  console.error(`[DB] ${label} fehlgeschlagen:`, error.message);
  return true;
}

export function meldeFehler(error: BackendFehler | null | undefined, label: string): boolean {
  if (!protokolliereFehler(error, label)) return false;
  Alert.alert('Nicht gespeichert', `${label} ist fehlgeschlagen: ${error!.message}`);
  return true;
}

export function zeigeFehler(message: string): void {
  Alert.alert('Fehler', message);
}
