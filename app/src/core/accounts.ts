// Password policy (core/accounts).
import { core, whenCoreLoaded } from './loader';

export interface PasswortAnforderung {
  id: 'laenge' | 'klein' | 'gross' | 'ziffer';
  text: string;
  erfuellt: boolean;
}

export interface PasswortPruefung {
  anforderungen: PasswortAnforderung[];
  erfuellt: boolean;
  /** "Es fehlt noch: …"; null when every rule is met. */
  fehlertext: string | null;
}

interface AccountsCore {
  passwordConstants(): {
    PASSWORT_MINDESTLAENGE: number;
    PASSWORT_FRIST_TAGE: number;
    PASSWORT_HINWEIS: string;
    PASSWORT_PLATZHALTER: string;
  };
  pruefePasswort(passwort: string): PasswortPruefung;
}

const accounts = () => core() as unknown as AccountsCore;

/** Filled by loadCore(). */
export let PASSWORT_MINDESTLAENGE = 0;
export let PASSWORT_FRIST_TAGE = 0;
export let PASSWORT_HINWEIS = '';
export let PASSWORT_PLATZHALTER = '';

whenCoreLoaded((m) => {
  const c = (m as unknown as AccountsCore).passwordConstants();
  PASSWORT_MINDESTLAENGE = c.PASSWORT_MINDESTLAENGE;
  PASSWORT_FRIST_TAGE = c.PASSWORT_FRIST_TAGE;
  PASSWORT_HINWEIS = c.PASSWORT_HINWEIS;
  PASSWORT_PLATZHALTER = c.PASSWORT_PLATZHALTER;
});

/** The four password rules and the text naming the missing ones; the server applies the same check. */
export function pruefePasswort(passwort: string): PasswortPruefung {
  return accounts().pruefePasswort(passwort ?? '');
}
