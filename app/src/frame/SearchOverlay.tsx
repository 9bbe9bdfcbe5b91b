import { Icon } from '../ui';
import { useGlobalSearch } from './stores';

// The global search overlay; its sources join with the search area.
export function SearchOverlay() {
  const { isSearchOpen, closeSearch } = useGlobalSearch();
  if (!isSearchOpen) return null;
  return (
    <>
      <div className="ueberlagerung" onClick={closeSearch} />
      <div className="dialog" style={{ position: 'fixed', top: 60, left: '50%', transform: 'translateX(-50%)', zIndex: 51, maxWidth: 560 }}>
        <div style={{ display: 'flex', gap: 8, alignItems: 'center' }}>
          <Icon name="search-outline" />
          <input className="eingabe" placeholder="Suche..." autoFocus onKeyDown={(e) => e.key === 'Escape' && closeSearch()} />
          <button className="rund-knopf" onClick={closeSearch} aria-label="Schließen">
            <Icon name="close-outline" />
          </button>
        </div>
      </div>
    </>
  );
}
