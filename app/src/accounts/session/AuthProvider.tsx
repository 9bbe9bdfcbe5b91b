// Session and account store: session start, account load, registration follow-up, sign-in.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import type { Session } from '@supabase/supabase-js';
import { supabase, vergissSitzung } from '../../data/backend/supabase';
import { isDesktop } from '../../desktop';
import { cacheGet, cacheSet } from '../../data/local/cache';
import { istNetzwerkFehler } from '../../data/backend/netz';
import { Alert } from '../../frame/dialog/meldung';
import { pruefePasswort } from '../../core/accounts';
import { uebersetzeAuthFehler } from './authFehler';
import { useKontoSicherheit, type KontoSicherheit } from '../security/kontoSicherheit';
import { useMitgliederVerwaltung, type MitgliederVerwaltung } from '../members/mitglieder';
import { darfEinstellungenFuer } from '../../core/permissions';
import { pruefeOrgSchreibrecht } from './registrierung';
import { legeBetriebAn, schliesseRegistrierungAb, textOderLeer, trittBetriebBei, type Metadaten } from './nachbereitung';
import type { Organization, Profile } from '../types';

export interface AdminRegistrierung {
  name: string;
  orgName: string;
  email: string;
  password: string;
  trade: string;
  address: string;
  zip: string;
  city: string;
  phone: string;
  orgEmail: string;
  ceo: string;
  birthday: string | null;
  termsAcceptedAt: string;
}

export interface MemberRegistrierung {
  name: string;
  inviteCode: string;
  email: string;
  password: string;
  birthday: string | null;
  termsAcceptedAt: string;
}

type Ergebnis = Promise<string | null>;

export interface AuthValue extends KontoSicherheit, MitgliederVerwaltung {
  session: Session | null;
  profile: Profile | null;
  organization: Organization | null;
  loaded: boolean;
  mfaPending: boolean;
  mfaFactorId: string | null;
  hasMfaEnabled: boolean;
  passwordRecovery: boolean;
  /** The registration follow-up is creating or joining the business right now. */
  nachbereitungLaeuft: boolean;
  isOwner: boolean;
  isSuperAdmin: boolean;
  signIn(email: string, password: string): Ergebnis;
  signOut(): Ergebnis;
  /** Joins a business with an invite code (a member whose join at registration failed). */
  betriebBeitreten(code: string): Ergebnis;
  registerAsAdmin(daten: AdminRegistrierung): Ergebnis;
  registerAsMember(daten: MemberRegistrierung): Ergebnis;
  refreshProfile(): Promise<void>;
  resendConfirmation(email: string): Ergebnis;
  updateTimeDefaults(start: string, end: string, breakMinutes: number): Ergebnis;
  updateBirthday(date: string | null): Ergebnis;
  updateBundesland(bundesland: string): Ergebnis;
  updateTrades(trades: string[]): Ergebnis;
  updateEnabledModules(modules: Record<string, boolean>): Ergebnis;
  updatePolierPermissions(permissions: Record<string, boolean>): Ergebnis;
  updateMemberPermissions(permissions: Record<string, boolean>): Ergebnis;
  updateRoleLabels(labels: Record<string, string>): Ergebnis;
  updateVacationSettings(daysPerYear: number, accrualEnabled: boolean): Ergebnis;
  updateTeamHoursVisible(visible: boolean): Ergebnis;
  updateMfaOnlyOperations(value: boolean): Ergebnis;
  updateWerkstattSettings(enabled: boolean, name: string): Ergebnis;
  updateRoundingMinutes(rounding: number, pauseRounding?: number): Ergebnis;
  updateTaetigkeitEnabled(value: boolean): Ergebnis;
  updateMonthLockEnabled(value: boolean): Ergebnis;
  updateBalanceStartDate(date: string | null): Ergebnis;
  updateKolonneEnabled(value: boolean): Ergebnis;
  updateReminderTemplates(templates: string[]): Ergebnis;
  updateDailyHours(hours: number): Ergebnis;
  updateLoehneAbsenceValuation(value: unknown): Ergebnis;
  updateStundenCategoriesEnabled(value: boolean): Ergebnis;
  updateWorkDays(days: unknown): Ergebnis;
  updateSokaBauPct(pct: number | null): Ergebnis;
  updateTimeTrackingRoles(roles: string[]): Ergebnis;
  updateWarningThresholds(t: {
    warning_budget_pct: number;
    alert_budget_pct: number;
    warning_overtime_hours: number;
    alert_overtime_hours: number;
  }): Ergebnis;
  updateWoodQualityClasses(classes: unknown): Ergebnis;
}

const AuthContext = createContext<AuthValue | null>(null);

const REAKTIVIERUNG_MS = 30_000;

// Where the confirmation link leads: the desktop program's own address (the server then
// answers with a page saying to return to the program), else this web app.
const emailRedirect = () => (isDesktop() ? 'brixel://app/' : `${window.location.origin}/`);

export function AuthProvider({ children }: { children: ReactNode }) {
  const [session, setSession] = useState<Session | null>(null);
  const [profile, setProfile] = useState<Profile | null>(null);
  const [organization, setOrganization] = useState<Organization | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [mfaPending, setMfaPending] = useState(false);
  const [mfaFactorId, setMfaFactorId] = useState<string | null>(null);
  const [hasMfaEnabled, setHasMfaEnabled] = useState(false);
  const [passwordRecovery, setPasswordRecovery] = useState(false);
  const [nachbereitungSichtbar, setNachbereitungSichtbar] = useState(false);

  const nachbereitungLaeuft = useRef(false);
  // A failed follow-up is not repeated (with its message) by every later load of this run;
  // a restart or a new sign-in tries again, the join form at once.
  const nachbereitungGescheitert = useRef<string | null>(null);
  const letzteReaktivierung = useRef(0);
  const stand = useRef({ session, profile, organization });
  stand.current = { session, profile, organization };

  // Assurance level: a verified factor that is not yet used makes the second factor pending.
  // Returns the state change, so a load publishes it together with profile and organisation.
  const pruefeAal = useCallback(async (): Promise<() => void> => {
    const { data: aal } = await supabase.auth.mfa.getAuthenticatorAssuranceLevel();
    const { data: faktoren } = await supabase.auth.mfa.listFactors();
    const verifiziert = (faktoren?.totp ?? []).filter((f) => f.status === 'verified');
    if (aal?.nextLevel === 'aal2' && aal.currentLevel === 'aal1' && verifiziert.length > 0) {
      const id = verifiziert[0].id;
      return () => {
        setMfaFactorId(id);
        setMfaPending(true);
        setHasMfaEnabled(true);
      };
    }
    return () => {
      setMfaPending(false);
      setHasMfaEnabled(verifiziert.length > 0);
    };
  }, []);

  const ausCache = useCallback(async (userId: string) => {
    const p = await cacheGet<Profile>(userId, 'auth_profile');
    const o = await cacheGet<Organization>(userId, 'auth_organization');
    if (p) setProfile(p.data);
    if (o) setOrganization(o.data);
  }, []);

  // Creating or joining a business runs once at a time.
  const bewacht = useCallback(async <T,>(schritt: () => Promise<T>): Promise<T> => {
    nachbereitungLaeuft.current = true;
    try {
      return await schritt();
    } finally {
      nachbereitungLaeuft.current = false;
    }
  }, []);

  const nachbereitung = useCallback(
    (userId: string, meta: Metadaten): Promise<boolean> =>
      bewacht(async () => {
        try {
          if (meta.pendingRole === 'admin') {
            const error = await legeBetriebAn(meta);
            if (error) {
              console.error('[Auth] Betrieb konnte nicht angelegt werden:', error.message);
              Alert.alert(
                'Betrieb konnte nicht angelegt werden',
                `${error.message}\n\nDein Konto besteht bereits. Starte die App neu — klappt es dann nicht, melde dich bei uns.`,
              );
              return false;
            }
          } else {
            const error = await trittBetriebBei(textOderLeer(meta.inviteCode), textOderLeer(meta.name));
            if (error) {
              console.error('[Auth] Beitritt zum Betrieb fehlgeschlagen:', error.message);
              Alert.alert(
                'Beitritt fehlgeschlagen',
                `${error.message}\n\nPrüfe den Einladungscode bei deinem Chef und starte die App neu.`,
              );
              return false;
            }
          }
          await schliesseRegistrierungAb(userId, meta);
          return true;
        } catch (e) {
          console.error('[Auth] Registrierungs-Nachbereitung fehlgeschlagen:', e);
          await supabase.auth.updateUser({ data: { pendingRole: null } }).catch(() => undefined);
          return false;
        }
      }),
    [bewacht],
  );

  const ladeKonto = useCallback(
    async (userId: string): Promise<void> => {
      let aalSetzen = (): void => undefined;
      let weitergereicht = false;
      try {
        aalSetzen = await pruefeAal();
        const { data: p, error, status } = await supabase.from('profiles_sichtbar').select('*').eq('id', userId).single();
        if (error || !p) {
          // Only an unreachable server falls back to the cache; a missing row or a refusal does not.
          if (istNetzwerkFehler(error, status)) await ausCache(userId);
          else {
            console.error('[Auth] Profil nicht lesbar:', error?.message);
            setProfile(null);
            setOrganization(null);
          }
          return;
        }
        const prof = p as Profile;
        void cacheSet(userId, 'auth_profile', prof);

        if (!prof.organization_id && !nachbereitungLaeuft.current && nachbereitungGescheitert.current !== userId) {
          const { data: s } = await supabase.auth.getSession();
          const meta = (s.session?.user.user_metadata ?? {}) as Metadaten;
          if (meta.pendingRole === 'admin' || meta.pendingRole === 'member') {
            // The gate shows invite-code, which waits until this load has published the result.
            setProfile(prof);
            setOrganization(null);
            setNachbereitungSichtbar(true);
            if (await nachbereitung(userId, meta)) {
              weitergereicht = true;
              return ladeKonto(userId);
            }
            nachbereitungGescheitert.current = userId;
          }
        }

        // Profile and organisation are published together, so the gate never sees one without the other.
        let org: Organization | null = null;
        if (prof.organization_id) {
          const { data: o, error: oe, status: os } = await supabase
            .from('organizations')
            .select('*')
            .eq('id', prof.organization_id)
            .single();
          if (o) {
            org = o as Organization;
            void cacheSet(userId, 'auth_organization', o);
          } else if (istNetzwerkFehler(oe, os)) {
            org = (await cacheGet<Organization>(userId, 'auth_organization'))?.data ?? null;
          } else console.error('[Auth] Betrieb nicht lesbar:', oe?.message);
        }
        setProfile(prof);
        setOrganization(org);
      } catch (e) {
        console.error('[Auth] Konto nicht geladen:', e);
        if (istNetzwerkFehler(e)) await ausCache(userId);
      } finally {
        aalSetzen();
        // After a successful follow-up the reload publishes the result and ends the wait.
        if (!weitergereicht) setNachbereitungSichtbar(false);
        setLoaded(true);
      }
    },
    [ausCache, nachbereitung, pruefeAal],
  );

  const abgemeldet = useCallback(() => {
    nachbereitungGescheitert.current = null;
    setProfile(null);
    setOrganization(null);
    setMfaPending(false);
    setMfaFactorId(null);
    setHasMfaEnabled(false);
    setLoaded(true);
  }, []);

  // Session start and session events.
  useEffect(() => {
    let aktiv = true;
    void supabase.auth.getSession().then(({ data }) => {
      if (!aktiv) return;
      setSession(data.session);
      if (data.session) void ladeKonto(data.session.user.id);
      else setLoaded(true);
    });
    const { data: abo } = supabase.auth.onAuthStateChange((event, neu) => {
      if (event === 'INITIAL_SESSION') return;
      if (event === 'PASSWORD_RECOVERY') setPasswordRecovery(true);
      if (event === 'SIGNED_IN' && neu && !neu.user.email_confirmed_at) return;
      setSession(neu);
      // Leave the client's own callback before calling it again.
      setTimeout(() => {
        if (!aktiv) return;
        if (neu) void ladeKonto(neu.user.id);
        else abgemeldet();
      }, 0);
    });
    return () => {
      aktiv = false;
      abo.subscription.unsubscribe();
    };
  }, [abgemeldet, ladeKonto]);

  // Tokens handed over in the address fragment.
  useEffect(() => {
    const uebernimm = () => {
      const hash = new URLSearchParams(window.location.hash.replace(/^#/, ''));
      const access_token = hash.get('access_token');
      const refresh_token = hash.get('refresh_token');
      if (!access_token || !refresh_token) return;
      window.history.replaceState(null, '', window.location.pathname + window.location.search);
      void supabase.auth.setSession({ access_token, refresh_token }).then(({ error }) => {
        if (error) console.error('[Auth] Sitzung aus Link nicht übernommen:', error.message);
      });
    };
    uebernimm();
    window.addEventListener('hashchange', uebernimm);
    return () => window.removeEventListener('hashchange', uebernimm);
  }, []);

  // Coming back to the window: re-read the session, at most every 30 seconds.
  useEffect(() => {
    const onSichtbar = () => {
      if (document.visibilityState !== 'visible') return;
      const jetzt = Date.now();
      if (jetzt - letzteReaktivierung.current < REAKTIVIERUNG_MS) return;
      letzteReaktivierung.current = jetzt;
      void supabase.auth.getSession().then(({ data }) => {
        setSession(data.session);
        if (data.session) void ladeKonto(data.session.user.id);
      });
    };
    document.addEventListener('visibilitychange', onSichtbar);
    return () => document.removeEventListener('visibilitychange', onSichtbar);
  }, [ladeKonto]);

  const signIn = useCallback(
    async (email: string, password: string) => {
      try {
        const { data, error } = await supabase.auth.signInWithPassword({ email: email.trim(), password });
        if (error) return uebersetzeAuthFehler(error);
        const { error: meldeFehler } = await supabase.rpc('passwort_staerke_melden', {
          p_schwach: !pruefePasswort(password).erfuellt,
        });
        if (meldeFehler) console.warn('[passwort] Staerke nicht gemeldet:', meldeFehler.message);
        else if (data.user) await ladeKonto(data.user.id);
        (await pruefeAal())();
        return null;
      } catch (e) {
        return uebersetzeAuthFehler(e as Error);
      }
    },
    [ladeKonto, pruefeAal],
  );

  // A sign-out the server does not take (offline) still forgets the session on this device.
  const signOut = useCallback(async () => {
    const { error } = await supabase.auth.signOut({ scope: 'local' }).catch((e: Error) => ({ error: e }));
    if (error) {
      console.warn('[Auth] Abmeldung nur auf diesem Gerät:', error.message);
      try {
        await vergissSitzung();
      } catch (e) {
        return uebersetzeAuthFehler(e as Error);
      }
    }
    setSession(null);
    abgemeldet();
    return null;
  }, [abgemeldet]);

  const betriebBeitreten = useCallback(
    async (code: string) => {
      const { data } = await supabase.auth.getSession();
      const user = data.session?.user;
      if (!user) return 'Nicht eingeloggt';
      const meta = (user.user_metadata ?? {}) as Metadaten;
      const name = textOderLeer(meta.name) || stand.current.profile?.name || '';
      const fehler = await bewacht(async () => {
        const error = await trittBetriebBei(code, name);
        if (error) return uebersetzeAuthFehler(error);
        if (meta.pendingRole) {
          await schliesseRegistrierungAb(user.id, meta).catch((e: unknown) =>
            console.error('[Auth] Registrierungs-Nachbereitung fehlgeschlagen:', e),
          );
        }
        return null;
      }).catch((e: Error) => uebersetzeAuthFehler(e));
      if (!fehler) await ladeKonto(user.id);
      return fehler;
    },
    [bewacht, ladeKonto],
  );

  const registrieren = useCallback(async (email: string, password: string, data: Record<string, unknown>) => {
    try {
      const { error } = await supabase.auth.signUp({
        email: email.trim(),
        password,
        options: { data, emailRedirectTo: emailRedirect() },
      });
      return uebersetzeAuthFehler(error);
    } catch (e) {
      return uebersetzeAuthFehler(e as Error);
    }
  }, []);

  const registerAsAdmin = useCallback(
    (d: AdminRegistrierung) =>
      registrieren(d.email, d.password, {
        name: d.name.trim(),
        pendingRole: 'admin',
        ...(d.birthday ? { birthday: d.birthday } : {}),
        termsAcceptedAt: d.termsAcceptedAt,
        orgName: d.orgName.trim(),
        trade: d.trade,
        address: d.address.trim(),
        zip: d.zip.trim(),
        city: d.city.trim(),
        phone: d.phone.trim(),
        orgEmail: d.orgEmail.trim(),
        ceo: d.ceo.trim(),
      }),
    [registrieren],
  );

  const registerAsMember = useCallback(
    (d: MemberRegistrierung) =>
      registrieren(d.email, d.password, {
        name: d.name.trim(),
        pendingRole: 'member',
        ...(d.birthday ? { birthday: d.birthday } : {}),
        termsAcceptedAt: d.termsAcceptedAt,
        inviteCode: d.inviteCode.trim().toUpperCase(),
      }),
    [registrieren],
  );

  const refreshProfile = useCallback(async () => {
    const uid = stand.current.session?.user.id;
    if (uid) await ladeKonto(uid);
  }, [ladeKonto]);

  const resendConfirmation = useCallback(async (email: string) => {
    try {
      const { error } = await supabase.auth.resend({
        type: 'signup',
        email: email.trim(),
        options: { emailRedirectTo: emailRedirect() },
      });
      return uebersetzeAuthFehler(error);
    } catch (e) {
      return uebersetzeAuthFehler(e as Error);
    }
  }, []);

  const sicherheit = useKontoSicherheit({
    setMfaPending,
    setMfaFactorId,
    setHasMfaEnabled,
    setPasswordRecovery,
    signOut,
    refreshProfile,
  });

  const mitglieder = useMitgliederVerwaltung({ stand, setOrganization, refreshProfile });

  // Organisation settings: guard order signed in, organisation, admin; then one update.
  // 'einstellungen': also poliers with manage_settings (module switches, wood classes).
  const schreibeOrg = useCallback(
    async (werte: Record<string, unknown>, adminText: string, recht: boolean | 'einstellungen' = false): Promise<string | null> => {
      const { session: s, profile: p, organization: o } = stand.current;
      const fehler = pruefeOrgSchreibrecht(
        {
          angemeldet: !!s,
          organisation: !!o,
          admin:
            recht === 'einstellungen' ? darfEinstellungenFuer(p, o?.polier_permissions) : p?.role === 'admin' || !!p?.is_superadmin,
          besitzer: !!o && !!s && o.owner_id === s.user.id,
        },
        adminText,
        recht === true,
      );
      if (fehler) return fehler;
      const { error } = await supabase.from('organizations').update(werte).eq('id', o!.id);
      if (error) return error.message;
      setOrganization((alt) => (alt ? { ...alt, ...werte } : alt));
      return null;
    },
    [],
  );
  const EINSTELLUNG = 'Nur Admins können diese Einstellung ändern';

  const schreibeProfil = useCallback(async (werte: Record<string, unknown>) => {
    const s = stand.current.session;
    if (!s) return 'Nicht eingeloggt';
    const { error } = await supabase.from('profiles').update(werte).eq('id', s.user.id);
    if (error) return error.message;
    setProfile((alt) => (alt ? ({ ...alt, ...werte } as Profile) : alt));
    return null;
  }, []);

  const updateWerkstattSettings = useCallback(
    async (enabled: boolean, name: string) => {
      const org = stand.current.organization;
      const fehler = await schreibeOrg({ werkstatt_enabled: enabled }, EINSTELLUNG);
      if (fehler) return fehler;
      const neuerName = name.trim() || 'Werkstatt';
      const alterName = (org?.werkstatt_name as string | null | undefined) || 'Werkstatt';
      if (neuerName === alterName) return null;
      // The server renames the setting and the workshop's entries in one step.
      const { error } = await supabase.rpc('rename_workshop', { p_new_name: neuerName, p_old_name: alterName });
      if (error) return error.message;
      setOrganization((alt) => (alt ? ({ ...alt, werkstatt_name: neuerName } as Organization) : alt));
      return null;
    },
    [schreibeOrg],
  );

  const value = useMemo<AuthValue>(
    () => ({
      session,
      profile,
      organization,
      loaded,
      mfaPending,
      mfaFactorId,
      hasMfaEnabled,
      passwordRecovery,
      nachbereitungLaeuft: nachbereitungSichtbar,
      isOwner: !!organization && !!session && organization.owner_id === session.user.id,
      isSuperAdmin: !!profile?.is_superadmin,
      signIn,
      signOut,
      betriebBeitreten,
      registerAsAdmin,
      registerAsMember,
      refreshProfile,
      resendConfirmation,
      ...sicherheit,
      ...mitglieder,
      updateTimeDefaults: (start, end, breakMinutes) =>
        schreibeProfil({ default_start_time: start, default_end_time: end, default_break_minutes: breakMinutes }),
      updateBirthday: (date) => schreibeProfil({ birthday: date }),
      updateBundesland: (bundesland) => schreibeOrg({ bundesland }, 'Nur Admins können das Bundesland ändern'),
      updateTrades: (trades) => schreibeOrg({ trades }, 'Nur Admins können die Gewerke ändern'),
      updateEnabledModules: (m) => schreibeOrg({ enabled_modules: m }, 'Nur Admins können Module ändern', 'einstellungen'),
      updatePolierPermissions: (p) => schreibeOrg({ polier_permissions: p }, 'Nur Admins können Berechtigungen ändern'),
      updateMemberPermissions: (p) => schreibeOrg({ member_permissions: p }, 'Nur Admins können Berechtigungen ändern'),
      updateRoleLabels: (l) => schreibeOrg({ role_labels: l }, 'Nur Admins können Rollen-Labels ändern'),
      updateVacationSettings: (days, accrual) =>
        schreibeOrg(
          { vacation_days_per_year: days, vacation_accrual_enabled: accrual },
          'Nur Admins können Urlaubseinstellungen ändern',
        ),
      updateTeamHoursVisible: (v) => schreibeOrg({ team_hours_visible: v }, EINSTELLUNG),
      updateMfaOnlyOperations: (v) => schreibeOrg({ mfa_only_operations: v }, EINSTELLUNG),
      updateWerkstattSettings,
      updateRoundingMinutes: (rounding, pause) =>
        schreibeOrg(
          pause === undefined ? { rounding_minutes: rounding } : { rounding_minutes: rounding, pause_rounding_minutes: pause },
          EINSTELLUNG,
        ),
      updateTaetigkeitEnabled: (v) => schreibeOrg({ taetigkeit_enabled: v }, EINSTELLUNG),
      updateMonthLockEnabled: (v) => schreibeOrg({ month_lock_enabled: v }, EINSTELLUNG),
      updateBalanceStartDate: (d) => schreibeOrg({ balance_start_date: d }, EINSTELLUNG),
      updateKolonneEnabled: (v) => schreibeOrg({ kolonne_enabled: v }, EINSTELLUNG),
      updateReminderTemplates: (t) =>
        schreibeOrg({ reminder_templates: t.map((x) => x.trim()).filter((x) => x !== '') }, EINSTELLUNG),
      updateDailyHours: (h) => schreibeOrg({ daily_hours: Math.min(24, Math.max(1, h)) }, EINSTELLUNG),
      updateLoehneAbsenceValuation: (v) => schreibeOrg({ loehne_absence_valuation: v }, EINSTELLUNG),
      updateStundenCategoriesEnabled: (v) => schreibeOrg({ stunden_categories_enabled: v }, EINSTELLUNG),
      updateWorkDays: (d) => schreibeOrg({ work_days: d }, EINSTELLUNG),
      updateSokaBauPct: (p) => schreibeOrg({ soka_bau_pct: p }, EINSTELLUNG),
      updateTimeTrackingRoles: (r) => schreibeOrg({ time_tracking_roles: r }, EINSTELLUNG, true),
      updateWarningThresholds: (t) => schreibeOrg({ ...t }, EINSTELLUNG),
      updateWoodQualityClasses: (c) => schreibeOrg({ wood_quality_classes: c }, EINSTELLUNG, 'einstellungen'),
    }),
    [
      session,
      profile,
      organization,
      loaded,
      mfaPending,
      mfaFactorId,
      hasMfaEnabled,
      passwordRecovery,
      nachbereitungSichtbar,
      signIn,
      signOut,
      betriebBeitreten,
      registerAsAdmin,
      registerAsMember,
      refreshProfile,
      resendConfirmation,
      sicherheit,
      mitglieder,
      schreibeOrg,
      schreibeProfil,
      updateWerkstattSettings,
    ],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthValue {
  const v = useContext(AuthContext);
  if (!v) throw new Error('useAuth outside AuthProvider');
  return v;
}
