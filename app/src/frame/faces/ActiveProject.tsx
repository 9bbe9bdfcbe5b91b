import { createContext, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { Icon } from '../../ui';
import { segmente } from '../routing/routen';

export interface AktivesProjekt {
  id: string;
  name: string;
  status: string;
}

interface ActiveProjectValue {
  activeProject: AktivesProjekt | null;
  setActiveProject: (p: AktivesProjekt | null) => void;
}

const ActiveProjectContext = createContext<ActiveProjectValue | null>(null);

export function ActiveProjectProvider({ children }: { children: ReactNode }) {
  const [activeProject, setActiveProject] = useState<AktivesProjekt | null>(null);
  const { pathname } = useLocation();
  const zweites = segmente(pathname)[1];
  const vorher = useRef(zweites);
  useEffect(() => {
    if (vorher.current !== zweites) setActiveProject(null);
    vorher.current = zweites;
  }, [zweites]);
  const value = useMemo(() => ({ activeProject, setActiveProject }), [activeProject]);
  return <ActiveProjectContext.Provider value={value}>{children}</ActiveProjectContext.Provider>;
}

export function useActiveProject(): ActiveProjectValue {
  const v = useContext(ActiveProjectContext);
  if (!v) throw new Error('useActiveProject outside ActiveProjectProvider');
  return v;
}

const STATUS: Record<string, [string, string]> = {
  entwurf: ['Entwurf', 'var(--warning)'],
  aktiv: ['Aktiv', 'var(--success)'],
};

export function ActiveProjectBanner() {
  const { activeProject, setActiveProject } = useActiveProject();
  const navigate = useNavigate();
  if (!activeProject) return null;
  const [label, farbe] = STATUS[activeProject.status] ?? ['Abgeschlossen', 'var(--sub)'];
  return (
    <div className="projekt-banner" data-testid="projekt-banner">
      <Icon name="briefcase-outline" size={18} />
      <span style={{ flex: 1, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>{activeProject.name}</span>
      <span className="chip" style={{ color: farbe }}>
        {label}
      </span>
      <button
        className="rund-knopf"
        style={{ width: 32, height: 32 }}
        onClick={() => {
          setActiveProject(null);
          void navigate(-1);
        }}
        aria-label="Schließen"
      >
        <Icon name="close-outline" size={18} />
      </button>
    </div>
  );
}
