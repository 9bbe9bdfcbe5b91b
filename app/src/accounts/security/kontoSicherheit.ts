// The account store's password and second-factor operations, bound to its state.
import { useMemo } from 'react';
import { supabase } from '../../data/backend/supabase';
import * as pw from './passwoerter';
import * as mfa from './zweiterFaktor';

type Ergebnis = Promise<string | null>;

export interface KontoSicherheit {
  changePassword(current: string, neu: string, code?: string): Ergebnis;
  resetPassword(email: string): Ergebnis;
  verifyRecoveryCode(email: string, code: string): Ergebnis;
  finishPasswordRecovery(): Promise<void>;
  /** Sets the new password after a recovery; clears the weak mark. */
  setzeNeuesPasswort(neu: string, code?: string): Ergebnis;
  /** Forced renewal: set, clear the weak mark, end the other sessions, reload the account. */
  erneuerePasswort(neu: string, code?: string): Ergebnis;
  passwortBrauchtCode(): Promise<boolean>;
  verifyMfa(code: string): Ergebnis;
  enrollMfa(name: string): Promise<mfa.MfaEntwurf | { error: string }>;
  confirmMfaEnrollment(factorId: string, code: string): Ergebnis;
  unenrollMfa(factorId: string, code: string): Ergebnis;
  getMfaFactors(): Promise<mfa.MfaFaktoren>;
  verwerfeMfaEntwuerfe(): Ergebnis;
}

export interface SicherheitsZustand {
  setMfaPending(v: boolean): void;
  setMfaFactorId(v: string | null): void;
  setHasMfaEnabled(v: boolean): void;
  setPasswordRecovery(v: boolean): void;
  signOut(): Ergebnis;
  refreshProfile(): Promise<void>;
}

export function useKontoSicherheit(z: SicherheitsZustand): KontoSicherheit {
  const { setMfaPending, setMfaFactorId, setHasMfaEnabled, setPasswordRecovery, signOut, refreshProfile } = z;
  return useMemo<KontoSicherheit>(
    () => ({
      changePassword: async (current, neu, code) => {
        const fehler = await pw.changePassword(current, neu, code);
        if (!fehler) await refreshProfile();
        return fehler;
      },
      resetPassword: pw.resetPassword,
      verifyRecoveryCode: async (email, code) => {
        const fehler = await pw.pruefeWiederherstellungscode(email, code);
        if (!fehler) setPasswordRecovery(true);
        return fehler;
      },
      finishPasswordRecovery: async () => {
        // Signed out first, so the gate never sees a session without the recovery flag.
        await signOut();
        setPasswordRecovery(false);
      },
      setzeNeuesPasswort: async (neu, code) => {
        const fehler = await pw.setzePasswort(neu, code);
        if (!fehler) await refreshProfile();
        return fehler;
      },
      erneuerePasswort: async (neu, code) => {
        const fehler = await pw.setzePasswort(neu, code);
        if (fehler) return fehler;
        const { error } = await supabase.auth.signOut({ scope: 'others' });
        if (error) console.warn('[passwort] Andere Sitzungen nicht beendet:', error.message);
        await refreshProfile();
        return null;
      },
      passwortBrauchtCode: pw.passwortBrauchtCode,
      verifyMfa: async (code) => {
        const r = await mfa.pruefeCodeGegenWege(code);
        if ('error' in r) return r.error;
        setMfaFactorId(r.factorId);
        // The aal1 load saw no organisation; reload it before the gate lets the user on.
        await refreshProfile();
        setMfaPending(false);
        return null;
      },
      enrollMfa: mfa.enrollMfa,
      confirmMfaEnrollment: async (factorId, code) => {
        const fehler = await mfa.bestaetigeEntwurf(factorId, code);
        if (!fehler) {
          setHasMfaEnabled(true);
          setMfaFactorId(factorId);
        }
        return fehler;
      },
      unenrollMfa: async (factorId, code) => {
        const r = await mfa.entferneWeg(factorId, code);
        if ('error' in r) return r.error;
        setHasMfaEnabled(r.verbleibend.length > 0);
        setMfaFactorId(r.verbleibend[0]?.id ?? null);
        return null;
      },
      getMfaFactors: mfa.getMfaFactors,
      verwerfeMfaEntwuerfe: mfa.verwerfeMfaEntwuerfe,
    }),
    [setMfaPending, setMfaFactorId, setHasMfaEnabled, setPasswordRecovery, signOut, refreshProfile],
  );
}
