// Second factor: the user's TOTP ways, codes checked against them, enrolment and removal.
import type { Factor } from '@supabase/supabase-js';
import { supabase } from '../../data/backend/supabase';
import { mfaWegName } from '../../core/accounts';
import { uebersetzeAuthFehler } from '../session/authFehler';

export interface MfaWeg {
  id: string;
  status: string;
  name: string;
  erstelltAm: string | null;
}

export interface MfaFaktoren {
  wege: MfaWeg[];
  fehler: string | null;
}

export interface MfaEntwurf {
  secret: string;
  factorId: string;
  qrCode: string;
}

const OHNE_NAMEN = 'Ohne Namen';

function alsWeg(f: Factor): MfaWeg {
  return { id: f.id, status: f.status, name: f.friendly_name?.trim() || OHNE_NAMEN, erstelltAm: f.created_at || null };
}

// Creation time, oldest first; ISO instants of the server sort as text.
function nachAlter(a: MfaWeg, b: MfaWeg): number {
  return (a.erstelltAm ?? '').localeCompare(b.erstelltAm ?? '');
}

/** Every TOTP factor of the user (verified or not), oldest first. */
export async function getMfaFactors(): Promise<MfaFaktoren> {
  try {
    const { data, error } = await supabase.auth.mfa.listFactors();
    if (error || !data) return { wege: [], fehler: uebersetzeAuthFehler(error) ?? 'Faktoren nicht abrufbar' };
    const wege = data.all.filter((f) => f.factor_type === 'totp').map(alsWeg).sort(nachAlter);
    return { wege, fehler: null };
  } catch (e) {
    return { wege: [], fehler: uebersetzeAuthFehler(e as Error) };
  }
}

export const verifizierteWege = (wege: MfaWeg[]) => wege.filter((w) => w.status === 'verified');

/**
 * Checks a code against each verified way in turn; the first that accepts raises the
 * session to aal2. Returns the accepting factor's id, or the error to show.
 */
export async function pruefeCodeGegenWege(code: string): Promise<{ factorId: string } | { error: string }> {
  const { wege, fehler } = await getMfaFactors();
  if (fehler) return { error: fehler };
  const verifiziert = verifizierteWege(wege);
  if (verifiziert.length === 0) return { error: 'Kein MFA-Faktor gefunden' };
  let letzter: string | null = null;
  for (const w of verifiziert) {
    const { data: ch, error: che } = await supabase.auth.mfa.challenge({ factorId: w.id });
    if (che || !ch) {
      letzter = uebersetzeAuthFehler(che);
      continue;
    }
    const { error } = await supabase.auth.mfa.verify({ factorId: w.id, challengeId: ch.id, code });
    if (!error) return { factorId: w.id };
    letzter = uebersetzeAuthFehler(error);
  }
  return { error: letzter ?? 'Der Code stimmt nicht.' };
}

/** Removes every unfinished TOTP enrolment; the first error or null. */
export async function verwerfeMfaEntwuerfe(): Promise<string | null> {
  const { wege, fehler } = await getMfaFactors();
  if (fehler) return fehler;
  let erster: string | null = null;
  for (const w of wege.filter((x) => x.status !== 'verified')) {
    const { error } = await supabase.auth.mfa.unenroll({ factorId: w.id });
    erster ??= uebersetzeAuthFehler(error);
  }
  return erster;
}

/** Enrols a TOTP way under a unique name; a user with a way must have confirmed a code first. */
export async function enrollMfa(name: string): Promise<MfaEntwurf | { error: string }> {
  try {
    const verworfen = await verwerfeMfaEntwuerfe();
    if (verworfen) return { error: verworfen };
    const { wege, fehler } = await getMfaFactors();
    if (fehler) return { error: fehler };
    const friendlyName = mfaWegName(
      name,
      wege.map((w) => (w.name === OHNE_NAMEN ? '' : w.name)),
    );
    const { data, error } = await supabase.auth.mfa.enroll({ factorType: 'totp', friendlyName, issuer: 'Brixel' });
    if (error || !data || data.type !== 'totp') return { error: uebersetzeAuthFehler(error) ?? 'Unbekannter Fehler bei der Anmeldung.' };
    return { secret: data.totp.secret, factorId: data.id, qrCode: data.totp.qr_code };
  } catch (e) {
    return { error: uebersetzeAuthFehler(e as Error) ?? 'Unbekannter Fehler bei der Anmeldung.' };
  }
}

/** Challenge and verify of a fresh enrolment; null when the way is in. */
export async function bestaetigeEntwurf(factorId: string, code: string): Promise<string | null> {
  try {
    const { data: ch, error: che } = await supabase.auth.mfa.challenge({ factorId });
    if (che || !ch) return uebersetzeAuthFehler(che) ?? 'Der Code stimmt nicht.';
    const { error } = await supabase.auth.mfa.verify({ factorId, challengeId: ch.id, code });
    return uebersetzeAuthFehler(error);
  } catch (e) {
    return uebersetzeAuthFehler(e as Error);
  }
}

/** Removes a way after a code from any way; returns the ways left, or the error. */
export async function entferneWeg(factorId: string, code: string): Promise<{ verbleibend: MfaWeg[] } | { error: string }> {
  try {
    const geprueft = await pruefeCodeGegenWege(code);
    if ('error' in geprueft) return geprueft;
    const { error } = await supabase.auth.mfa.unenroll({ factorId });
    if (error) return { error: uebersetzeAuthFehler(error)! };
    const { wege, fehler } = await getMfaFactors();
    if (fehler) return { error: fehler };
    return { verbleibend: verifizierteWege(wege) };
  } catch (e) {
    return { error: uebersetzeAuthFehler(e as Error)! };
  }
}

/**
 * The QR code as an image address built from the SVG inside the address the client returns
 * (its SVG is not percent-encoded); null when there is no SVG to show.
 */
export function qrBildAdresse(qrCode: string | null | undefined): string | null {
  if (!qrCode) return null;
  const komma = qrCode.indexOf(',');
  let inhalt = komma >= 0 && qrCode.startsWith('data:') ? qrCode.slice(komma + 1) : qrCode;
  if (!inhalt.trimStart().startsWith('<')) {
    try {
      inhalt = decodeURIComponent(inhalt);
    } catch {
      return null;
    }
  }
  const start = inhalt.indexOf('<svg');
  const ende = inhalt.lastIndexOf('</svg>');
  if (start < 0 || ende < start) return null;
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(inhalt.slice(start, ende + 6))}`;
}
