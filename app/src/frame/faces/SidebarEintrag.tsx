import type { MouseEvent } from 'react';
import { Link } from 'react-router';
import { RouteDragSource, openNewWindow } from '../../desktop';
import { Icon } from '../../ui';

interface Props {
  to: string;
  icon: string;
  label: string;
  aktiv?: boolean;
  eingeklappt: boolean;
}

// A sidebar entry: a drag source for its path (drop it on any window to open it
// there) and, while hovered and inactive, a button that opens it in a new window.
export function SidebarEintrag({ to, icon, label, aktiv = false, eingeklappt }: Props) {
  const neuesFenster = (e: MouseEvent) => {
    e.preventDefault();
    e.stopPropagation();
    void openNewWindow(to);
  };
  return (
    <RouteDragSource path={to}>
      <div className="eintrag-zeile">
        <Link
          to={to}
          className={`eintrag${aktiv ? ' aktiv' : ''}`}
          title={label.replace('\n', ' ')}
          aria-current={aktiv ? 'page' : undefined}
        >
          <Icon name={icon} />
          {!eingeklappt && <span className="eintrag-text">{label}</span>}
        </Link>
        {!eingeklappt && !aktiv && (
          <button
            type="button"
            className="eintrag-fenster"
            title="In neuem Fenster öffnen"
            aria-label={`${label.replace('\n', ' ')} in neuem Fenster öffnen`}
            onClick={neuesFenster}
          >
            <Icon name="open-outline" size={16} />
          </button>
        )}
      </div>
    </RouteDragSource>
  );
}
