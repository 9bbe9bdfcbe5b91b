import { NavLink, Outlet, useLocation } from 'react-router';
import { GO_TABS } from './katalog';
import { Icon } from '../../ui';
import { pfad, segmente } from '../routing/routen';

// The Go face: the screen above, five tabs below.
export function GoFrame() {
  const zweites = segmente(useLocation().pathname)[1] ?? 'index';
  return (
    <div className="go-rahmen" data-testid="go-face">
      <div className="go-inhalt">
        <Outlet />
      </div>
      <nav className="tab-leiste" aria-label="Go">
        {GO_TABS.map((t) => (
          <NavLink key={t.key} to={pfad(t.route)} className={zweites === t.key ? 'aktiv' : ''} end={t.key === 'index'}>
            <Icon name={t.icon} size={24} />
            {t.label}
          </NavLink>
        ))}
      </nav>
    </div>
  );
}
