import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { speicher } from '../../data/local/speicher';
import { useAuth } from '../../accounts/session/AuthProvider';
import { darfOperations } from '../../accounts/rights/rechte';
import { berechneAppMode, type AppMode } from './appMode';

const FORCE_OPS_PHONE = 'brixel_force_ops_phone';
const FORCE_GO_TABLET = 'brixel_force_go_tablet';

interface ForceOps {
  forceOpsPhone: boolean;
  forceGoTablet: boolean;
  setForceOpsPhone: (v: boolean) => void;
  setForceGoTablet: (v: boolean) => void;
}

const ForceOpsContext = createContext<ForceOps | null>(null);

export function ForceOpsProvider({ children }: { children: ReactNode }) {
  const [gelesen, setGelesen] = useState(false);
  const [forceOpsPhone, setOps] = useState(false);
  const [forceGoTablet, setGo] = useState(false);

  useEffect(() => {
    void speicher.multiGet([FORCE_OPS_PHONE, FORCE_GO_TABLET]).then(([[, ops], [, go]]) => {
      setOps(ops === 'true');
      setGo(go === 'true');
      setGelesen(true);
    });
  }, []);

  const setForceOpsPhone = useCallback((v: boolean) => {
    setOps(v);
    void speicher.setItem(FORCE_OPS_PHONE, String(v));
  }, []);
  const setForceGoTablet = useCallback((v: boolean) => {
    setGo(v);
    void speicher.setItem(FORCE_GO_TABLET, String(v));
  }, []);

  const value = useMemo(
    () => ({ forceOpsPhone, forceGoTablet, setForceOpsPhone, setForceGoTablet }),
    [forceOpsPhone, forceGoTablet, setForceOpsPhone, setForceGoTablet],
  );
  if (!gelesen) return null;
  return <ForceOpsContext.Provider value={value}>{children}</ForceOpsContext.Provider>;
}

export function useForceOps(): ForceOps {
  const v = useContext(ForceOpsContext);
  if (!v) throw new Error('useForceOps outside ForceOpsProvider');
  return v;
}

export function useFensterBreite(): number {
  const [breite, setBreite] = useState(() => window.innerWidth);
  useEffect(() => {
    const onResize = () => setBreite(window.innerWidth);
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return breite;
}

// Tablets announce themselves by a coarse pointer on a large screen.
function plattformTablet(): boolean {
  const ua = navigator.userAgent;
  return /iPad|Tablet/i.test(ua) || (/Android/i.test(ua) && !/Mobile/i.test(ua));
}

export function useAppMode(): AppMode {
  const width = useFensterBreite();
  const { profile, organization } = useAuth();
  const { forceOpsPhone, forceGoTablet } = useForceOps();
  return useMemo(
    () =>
      berechneAppMode({
        width,
        plattformTablet: plattformTablet(),
        darfOperations: darfOperations(profile, organization),
        forceOpsPhone,
        forceGoTablet,
      }),
    [width, profile, organization, forceOpsPhone, forceGoTablet],
  );
}
