import { useEffect, useMemo, useRef, type ReactNode } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { passwortFrist } from '../../core/accounts';
import { useAppMode } from '../faces/ForceOpsProvider';
import { entscheideRoute } from './routeEntscheidung';
import { pfad, segmente } from '../routing/routen';
import { Spinner } from '../../ui';

export function RouteGate({ children }: { children: ReactNode }) {
  const auth = useAuth();
  const { isOperationsUI } = useAppMode();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const letzteUmleitung = useRef<string | null>(null);
  const segs = useMemo(() => segmente(pathname), [pathname]);

  const passwortAbgelaufen = passwortFrist(auth.profile?.password_weak_since).abgelaufen;

  useEffect(() => {
    if (!auth.loaded) return;
    const e = entscheideRoute({
      segmente: segs,
      session: !!auth.session,
      profile: !!auth.profile,
      organization: !!auth.organization,
      isSuperAdmin: auth.isSuperAdmin,
      isAdmin: auth.profile?.role === 'admin',
      mfaPending: auth.mfaPending,
      mfaOnlyOperations: !!auth.organization?.mfa_only_operations,
      passwordRecovery: auth.passwordRecovery,
      passwortAbgelaufen,
      isOperationsUI,
      letzteUmleitung: letzteUmleitung.current,
    });
    letzteUmleitung.current = e.letzteUmleitung;
    if (e.ziel) void navigate(pfad(e.ziel), { replace: true });
  }, [
    auth.loaded,
    auth.session,
    auth.profile,
    auth.organization,
    auth.isSuperAdmin,
    auth.mfaPending,
    auth.passwordRecovery,
    passwortAbgelaufen,
    isOperationsUI,
    segs,
    navigate,
  ]);

  if (!auth.loaded) return <Spinner gross />;
  return <>{children}</>;
}
