// Password change, recovery by e-mailed code, and the new password after a recovery or a
// forced renewal. The strength report is cleared after every successful set.
import { createClient } from '@supabase/supabase-js';
import { PUBLISHABLE_KEY, SUPABASE_URL, supabase } from '../../data/backend/supabase';
import { bereinigeWiederherstellungscode, pruefePasswort } from '../../core/accounts';
import { uebersetzeAuthFehler } from '../session/authFehler';
import { pruefeCodeGegenWege } from './zweiterFaktor';

export const RUECKSPRUNG_ZURUECKSETZEN = 'brixel://reset-password';

/** A session with a verified factor that is still aal1 may not set a password (the server refuses). */
export async function passwortBrauchtCode(): Promise<boolean> {
  const { data } = await supabase.auth.mfa.getAuthenticatorAssuranceLevel();
  return data?.currentLevel === 'aal1' && data.nextLevel === 'aal2';
}

/** The password now passes the rules: clear the weak mark (a failure is only logged). */
export async function meldeStarkesPasswort(): Promise<void> {
  try {
    const { error } = await supabase.rpc('passwort_staerke_melden', { p_schwach: false });
    if (error) console.warn('[passwort] Kennzeichen nicht geloescht:', error.message);
  } catch (e) {
    console.warn('[passwort] Kennzeichen nicht geloescht:', e);
  }
}

/**
 * Sets the password of the signed-in user. With a verified factor on an aal1 session the
 * code is checked against the ways first. The current password, when known, goes along:
 * the server asks for it once the session's sign-in is a while ago. Afterwards the weak
 * mark is cleared.
 */
export async function setzePasswort(neu: string, code?: string, aktuell?: string): Promise<string | null> {
  const pruefung = pruefePasswort(neu);
  if (!pruefung.erfuellt) return pruefung.fehlertext;
  try {
    if (await passwortBrauchtCode()) {
      if (!code) return 'Bitte gib zuerst den Code aus deiner Authenticator-App ein.';
      const geprueft = await pruefeCodeGegenWege(code);
      if ('error' in geprueft) return geprueft.error;
    }
    const { error } = await supabase.auth.updateUser(aktuell ? { password: neu, current_password: aktuell } : { password: neu });
    if (error) return uebersetzeAuthFehler(error);
    await meldeStarkesPasswort();
    return null;
  } catch (e) {
    return uebersetzeAuthFehler(e as Error);
  }
}

// Checks the current password by signing in on a client of its own, so the app's session
// (and its assurance level) stays as it is; that check session is ended at once.
async function pruefeAktuellesPasswort(email: string, aktuell: string): Promise<string | null> {
  const pruefer = createClient(SUPABASE_URL, PUBLISHABLE_KEY, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false, storageKey: 'brixel-passwortpruefung' },
  });
  const { error } = await pruefer.auth.signInWithPassword({ email, password: aktuell });
  if (error) {
    const text = uebersetzeAuthFehler(error);
    return text === uebersetzeAuthFehler({ code: 'invalid_credentials' }) ? 'Das aktuelle Passwort ist falsch.' : text;
  }
  await pruefer.auth.signOut({ scope: 'local' }).catch(() => undefined);
  return null;
}

/** Password change from the profile: current password, rules, code if needed, then other sessions end. */
export async function changePassword(aktuell: string, neu: string, code?: string): Promise<string | null> {
  try {
    const { data } = await supabase.auth.getSession();
    const email = data.session?.user.email;
    if (!data.session || !email) return 'Nicht eingeloggt';
    const pruefung = pruefePasswort(neu);
    if (!pruefung.erfuellt) return pruefung.fehlertext;
    const falsch = await pruefeAktuellesPasswort(email, aktuell);
    if (falsch) return falsch;
    const fehler = await setzePasswort(neu, code, aktuell);
    if (fehler) return fehler;
    const { error } = await supabase.auth.signOut({ scope: 'others' });
    if (error) console.warn('[passwort] Andere Sitzungen nicht beendet:', error.message);
    return null;
  } catch (e) {
    return uebersetzeAuthFehler(e as Error);
  }
}

/** Sends a recovery code by e-mail. */
export async function resetPassword(email: string): Promise<string | null> {
  try {
    const { error } = await supabase.auth.resetPasswordForEmail(email.trim(), { redirectTo: RUECKSPRUNG_ZURUECKSETZEN });
    return uebersetzeAuthFehler(error);
  } catch (e) {
    return uebersetzeAuthFehler(e as Error);
  }
}

/** Exchanges the e-mailed code (typed with or without spaces) for a recovery session. */
export async function pruefeWiederherstellungscode(email: string, code: string): Promise<string | null> {
  try {
    const { error } = await supabase.auth.verifyOtp({
      email: email.trim(),
      token: bereinigeWiederherstellungscode(code),
      type: 'recovery',
    });
    return uebersetzeAuthFehler(error);
  } catch (e) {
    return uebersetzeAuthFehler(e as Error);
  }
}

// "Ändern" in the banner opens the drawer with the password form unfolded.
let passwortFormOffen = false;
export function oeffnePasswortFormBeimNaechstenMal(): void {
  passwortFormOffen = true;
}
export function nimmPasswortFormWunsch(): boolean {
  const offen = passwortFormOffen;
  passwortFormOffen = false;
  return offen;
}
