import { useAuth } from '../../accounts/session/AuthProvider';
import { initialen } from '../../accounts/session/registrierung';
import { Icon } from '../../ui';
import { useProfile } from '../profile/ProfileProvider';
import { useGlobalSearch } from '../stores';

// The shared header of the Go screens.
export function GoKopf({
  titel,
  onRefresh,
  onAdd,
  addIcon = 'add',
}: {
  titel: string;
  onRefresh?: () => void;
  onAdd?: () => void;
  addIcon?: string;
}) {
  const { profile } = useAuth();
  const { openDrawer } = useProfile();
  const { openSearch } = useGlobalSearch();
  return (
    <header className="go-kopf">
      <button className="initialen" onClick={openDrawer} aria-label="Profil" data-testid="profil-knopf">
        {initialen(profile?.name)}
      </button>
      <h1>{titel}</h1>
      {onRefresh && (
        <button className="rund-knopf" onClick={onRefresh} aria-label="Aktualisieren">
          <Icon name="refresh-outline" size={18} />
        </button>
      )}
      <button className="rund-knopf" onClick={openSearch} aria-label="Suche">
        <Icon name="search-outline" size={18} />
      </button>
      {onAdd && (
        <button className="rund-knopf" onClick={onAdd} aria-label="Neu">
          <Icon name={addIcon} size={20} />
        </button>
      )}
    </header>
  );
}
