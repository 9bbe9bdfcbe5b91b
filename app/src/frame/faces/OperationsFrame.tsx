import { createContext, useContext, useEffect, useMemo, useRef, useState } from 'react';
import { Outlet, useLocation } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { useWindowDropTarget } from '../../desktop';
import { initialen } from '../../accounts/session/registrierung';
import { hatRolleFuer } from '../../accounts/rights/rechte';
import { ActiveProjectBanner } from './ActiveProject';
import { frageAbmelden, useAbmelden } from '../../accounts/session/abmelden';
import { useAppMode } from './ForceOpsProvider';
import { DoppelChevron, Icon } from '../../ui';
import { MAIN_TAB_HREF, MAIN_TAB_IONICON, OPERATIONS_MAIN_CATALOG, istAktiv } from './katalog';
import { useProfile } from '../profile/ProfileProvider';
import { SidebarEintrag } from './SidebarEintrag';
import { pfad, segmente } from '../routing/routen';
import { useGlobalSearch } from '../stores';
import { KOMPAKT_UNTER } from './appMode';

export const SIDEBAR_EINGEKLAPPT = 54;
export const SIDEBAR_AUSGEKLAPPT = 220;

interface SidebarToggle {
  sidebarCollapsed: boolean;
  setSidebarCollapsed: (v: boolean) => void;
}
const SidebarContext = createContext<SidebarToggle | null>(null);

export function useSidebarToggle(): SidebarToggle {
  const v = useContext(SidebarContext);
  if (!v) throw new Error('useSidebarToggle outside the Operations frame');
  return v;
}

export function useOperationsPhone() {
  const { setSidebarCollapsed } = useSidebarToggle();
  return {
    openDrawer: () => setSidebarCollapsed(false),
    setHeaderAdd: (_: unknown) => undefined,
    setHeaderRefresh: (_: unknown) => undefined,
  };
}

export function OperationsFrame() {
  const { isPhone, width } = useAppMode();
  const [sidebarCollapsed, setSidebarCollapsed] = useState(isPhone);
  const vorherigeBreite = useRef(width);
  const segs = segmente(useLocation().pathname);
  // In the desktop program a route dragged from another window opens here.
  useWindowDropTarget();

  // Narrowing below 900 collapses an expanded sidebar; widening never expands it.
  useEffect(() => {
    if (width !== vorherigeBreite.current && width < KOMPAKT_UNTER) setSidebarCollapsed(true);
    vorherigeBreite.current = width;
  }, [width]);

  const value = useMemo(() => ({ sidebarCollapsed, setSidebarCollapsed }), [sidebarCollapsed]);

  if (segs[1] === 'superadmin') {
    return (
      <SidebarContext.Provider value={value}>
        <Outlet />
      </SidebarContext.Provider>
    );
  }
  return (
    <SidebarContext.Provider value={value}>
      <div className="ops-rahmen" data-testid="operations-face">
        <Sidebar segs={segs} />
        <div className="ops-spalte">
          <ActiveProjectBanner />
          <main className="ops-inhalt">
            <Outlet />
          </main>
        </div>
      </div>
    </SidebarContext.Provider>
  );
}

function Sidebar({ segs }: { segs: string[] }) {
  const { profile, organization } = useAuth();
  const abmelden = useAbmelden();
  const { openDrawer } = useProfile();
  const { openSearch } = useGlobalSearch();
  const { sidebarCollapsed: zu, setSidebarCollapsed } = useSidebarToggle();
  const eintraege = OPERATIONS_MAIN_CATALOG.filter((e) =>
    hatRolleFuer(e.gate === 'pinned' ? null : e.gate, profile, organization),
  );

  return (
    <nav
      className="seitenleiste"
      style={{ width: zu ? SIDEBAR_EINGEKLAPPT : SIDEBAR_AUSGEKLAPPT }}
      aria-label="Operations"
      data-collapsed={zu}
    >
      {!zu && <div className="marke">BRIXEL</div>}
      <button className="nutzer-block" onClick={openDrawer} title={profile?.name} data-testid="profil-knopf">
        <span className="initialen">{initialen(profile?.name)}</span>
        {!zu && (
          <span className="nutzer-text">
            <b>{profile?.name || 'Laden...'}</b>
            <span>{organization?.name ?? ''}</span>
          </span>
        )}
      </button>
      {zu ? (
        <button className="eintrag" onClick={openSearch} title="Suche...">
          <Icon name="search-outline" />
        </button>
      ) : (
        <button className="such-feld" onClick={openSearch}>
          <Icon name="search-outline" size={16} /> Suche...
        </button>
      )}
      {profile?.is_superadmin && (
        <SidebarEintrag to={pfad('/(operations)/superadmin')} icon="flask-outline" label="Cockpit" eingeklappt={zu} />
      )}
      {eintraege.map((e) => (
        <SidebarEintrag
          key={e.key}
          to={pfad(MAIN_TAB_HREF[e.key])}
          icon={MAIN_TAB_IONICON[e.key]}
          label={e.label}
          aktiv={istAktiv(e.key, segs)}
          eingeklappt={zu}
        />
      ))}
      <div className="seitenleiste-fuss">
        <button className="eintrag" onClick={() => setSidebarCollapsed(!zu)} title="Zuklappen">
          <DoppelChevron zurueck={!zu} />
          {!zu && <span className="eintrag-text">Zuklappen</span>}
        </button>
        <button className="eintrag eintrag-abmelden" onClick={() => frageAbmelden(abmelden)} title="Abmelden">
          <Icon name="log-out-outline" />
          {!zu && <span className="eintrag-text">Abmelden</span>}
        </button>
      </div>
    </nav>
  );
}
