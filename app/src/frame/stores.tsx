// Application-wide stores that later areas fill; mounted here in their fixed order.
import { createContext, useContext, useMemo, useState, type ReactNode } from 'react';

export { NetworkProvider } from '../offline/NetworkProvider';
export { ProjectProvider } from '../projects/store/ProjectProvider';
export { StundenProvider } from '../time/hours/store/StundenProvider';

export function PrivateProjectProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
}

interface GlobalSearch {
  isSearchOpen: boolean;
  openSearch: () => void;
  closeSearch: () => void;
}
const SearchContext = createContext<GlobalSearch | null>(null);

export function GlobalSearchProvider({ children }: { children: ReactNode }) {
  const [isSearchOpen, setOffen] = useState(false);
  const value = useMemo(
    () => ({ isSearchOpen, openSearch: () => setOffen(true), closeSearch: () => setOffen(false) }),
    [isSearchOpen],
  );
  return <SearchContext.Provider value={value}>{children}</SearchContext.Provider>;
}

export function useGlobalSearch(): GlobalSearch {
  const v = useContext(SearchContext);
  if (!v) throw new Error('useGlobalSearch outside GlobalSearchProvider');
  return v;
}
