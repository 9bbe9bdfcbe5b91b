import { useState } from 'react';
import type { KanbanSpalte } from '../../core/projecthub';
import { kanbanZiele } from '../../core/projecthub';
import { statusLabel } from '../../core/projects';
import { Icon } from '../../ui';
import type { Project } from '../store/typen';
import { useLangDruck } from './langDruck';
import { Menue } from './Menue';

const ZIEHEN = 'text/x-brixel-projekt';

function Karte({
  project,
  angeheftet,
  onOpen,
  onMenue,
}: {
  project: Project;
  angeheftet: boolean;
  onOpen(): void;
  onMenue(): void;
}) {
  const { verschluckeKlick, ...druck } = useLangDruck(onMenue);
  return (
    <button
      className="karte kanban-karte"
      data-testid="kanban-karte"
      data-name={project.name}
      draggable
      onDragStart={(e) => e.dataTransfer.setData(ZIEHEN, project.id)}
      {...druck}
      onClick={() => !verschluckeKlick() && onOpen()}
    >
      {angeheftet && <Icon name="star" size={14} color="var(--warning)" />}
      <span className="projekt-name">{project.name}</span>
      {project.client && <span className="projekt-unterzeile">{project.client}</span>}
    </button>
  );
}

// Four status columns; a card moves by drag and drop or by its long-press menu.
export function Kanban({
  spalten,
  projekte,
  istAdmin,
  istAngeheftet,
  onOpen,
  onStatus,
}: {
  spalten: readonly KanbanSpalte[];
  projekte: ReadonlyMap<string, Project>;
  istAdmin: boolean;
  istAngeheftet(id: string): boolean;
  onOpen(id: string): void;
  onStatus(id: string, status: string): void;
}) {
  const [menue, setMenue] = useState<Project | null>(null);
  const ziehbar = (id: string, status: string) => {
    const p = projekte.get(id);
    return !!p && kanbanZiele(p.status, istAdmin).includes(status);
  };
  return (
    <div className="kanban" data-testid="kanban">
      {spalten.map((s) => (
        <section
          key={s.status}
          className="kanban-spalte"
          aria-label={s.label}
          data-testid={`kanban-${s.status}`}
          onDragOver={(e) => e.preventDefault()}
          onDrop={(e) => {
            const id = e.dataTransfer.getData(ZIEHEN);
            if (ziehbar(id, s.status)) onStatus(id, s.status);
          }}
        >
          <h3>
            {s.label} <span className="zahl">{s.ids.length}</span>
          </h3>
          {s.ids.map((id) => {
            const p = projekte.get(id);
            return p ? (
              <Karte key={id} project={p} angeheftet={istAngeheftet(id)} onOpen={() => onOpen(id)} onMenue={() => setMenue(p)} />
            ) : null;
          })}
        </section>
      ))}
      {menue && (
        <Menue
          titel={menue.name}
          punkte={kanbanZiele(menue.status, istAdmin).map((ziel) => ({
            label: `→ ${statusLabel(ziel)}`,
            onClick: () => onStatus(menue.id, ziel),
          }))}
          onClose={() => setMenue(null)}
        />
      )}
    </div>
  );
}
