// Printable documents as HTML pages, built by core (core/documents).
import { coreArea } from './loader';
import type { Monatsbericht } from './timeaccount';

export interface MonatsberichtKopf {
  year: number;
  month: number;
  person: string;
  /** "" leaves the organisation out. */
  organisation: string;
  /** Local date "YYYY-MM-DD" of the closure, "" while the month is open. */
  abgeschlossenAm: string;
  abgeschlossenVon: string;
}

/** One change row: local "YYYY-MM-DDTHH:MM", the changer's name and core's change lines. */
export interface AenderungsBlock {
  zeitpunkt: string;
  bearbeiter: string;
  zeilen: string[];
}

/** The raw exports of core/wasm/documents_bindings.cpp. */
interface DocumentsCore {
  escapeHtml(text: string): string;
  zeitpunktText(local: string): string;
  abschlussZeile(kopf: MonatsberichtKopf): string;
  monatsberichtHtml(kopf: MonatsberichtKopf, zahlen: Monatsbericht, aenderungen: AenderungsBlock[]): string;
}

const core = coreArea<DocumentsCore>();

export const escapeHtml = (text: string) => core().escapeHtml(text);
/** "03.04.2026, 09:05" of a local "YYYY-MM-DDTHH:MM"; "" when unreadable. */
export const zeitpunktText = (local: string) => core().zeitpunktText(local);
/** "Abgeschlossen am 02.04.2026 von Eva" or "Nicht abgeschlossen". */
export const abschlussZeile = (kopf: MonatsberichtKopf) => core().abschlussZeile(kopf);
export function monatsberichtHtml(kopf: MonatsberichtKopf, zahlen: Monatsbericht,
  aenderungen: readonly AenderungsBlock[]): string {
  return core().monatsberichtHtml(kopf, zahlen, [...aenderungen]);
}
