import { useState } from 'react';
import type { Rechte } from '../../core/permissions';
import { phaseLabel } from '../../core/projects';
import { Feld, Icon, Knopf } from '../../ui';
import type { StatusAktion } from '../gemeinsam/rechte';
import { zeigeZahl } from '../gemeinsam/zahl';
import { OrdnerAuswahl } from '../ordnung/OrdnerAuswahl';
import { TagZuordnung } from '../ordnung/TagZuordnung';
import { useProjects } from '../store/ProjectProvider';
import type { Project } from '../store/typen';
import { VorlageAnwenden } from '../vorlagen/VorlageAnwenden';
import { ProjektBearbeiten } from './ProjektBearbeiten';
import { RapportKategorien } from './RapportKategorien';
import { StandardMaschinen } from './StandardMaschinen';

function Angabe({ label, wert }: { label: string; wert: string }) {
  if (!wert) return null;
  return (
    <div className="angabe">
      <span>{label}</span>
      <b>{wert}</b>
    </div>
  );
}

// The overview tab: the project's data, status moves, folder, tags, default machines, report
// categories and template; for the general project only what it holds.
export function Uebersicht({
  project,
  rechte,
  nurLesen,
  statusAktionen,
  statusErlaubt,
  onStatus,
  vorlagen,
  orgId,
}: {
  project: Project;
  rechte: Rechte;
  nurLesen: boolean;
  statusAktionen: readonly StatusAktion[];
  statusErlaubt(ziel: string): boolean;
  onStatus(ziel: string): void;
  /** Admins and poliers: apply templates, keep report categories. */
  vorlagen: boolean;
  orgId: string;
}) {
  const { folders, moveToFolder } = useProjects();
  const [bearbeiten, setBearbeiten] = useState(false);
  const allgemein = project.is_system_default;

  return (
    <div className="abschnitt" data-testid="uebersicht">
      {!allgemein && !nurLesen && statusAktionen.length > 0 && (
        <div className="knopf-reihe" data-testid="status-aktionen">
          {statusAktionen.map((a) => (
            <Knopf key={a.ziel + a.label} art="sekundaer" onClick={() => onStatus(a.ziel)}>
              <Icon name={a.icon} size={16} /> {a.label}
            </Knopf>
          ))}
        </div>
      )}
      {allgemein ? (
        <div className="karte angaben" data-testid="allgemein-inhalt">
          <Angabe label="Aufgaben" wert={String(project.todos.length)} />
          <Angabe label="Notizen" wert={String(project.notes.length)} />
          <Angabe label="Hinweise" wert={String(project.hints.length)} />
        </div>
      ) : (
        <div className="karte angaben">
          {rechte.show_project_client && <Angabe label="Auftraggeber" wert={project.client} />}
          {rechte.show_project_phone && <Angabe label="Telefon" wert={project.client_phone} />}
          {rechte.show_project_email && <Angabe label="E-Mail" wert={project.client_email} />}
          {rechte.show_project_address && <Angabe label="Adresse" wert={project.address} />}
          <Angabe label="Phase" wert={project.phase ? phaseLabel(project.phase) : ''} />
          <Angabe label="Geplante Stunden (Soll)" wert={project.planned_hours != null ? `${zeigeZahl(project.planned_hours)} h` : ''} />
          <Angabe label="Fläche (m²)" wert={project.area_m2 != null ? zeigeZahl(project.area_m2) : ''} />
          <Angabe label="Koordinaten / Rettungspunkt" wert={project.gps_coordinates ?? ''} />
          <Angabe label="Notiz" wert={project.note} />
          {rechte.can_edit_project && !nurLesen && (
            <Knopf art="text" onClick={() => setBearbeiten(true)}>
              <Icon name="create-outline" size={16} /> Bearbeiten
            </Knopf>
          )}
        </div>
      )}
      {!allgemein && (
        <>
          <Feld label="Ordner">
            <OrdnerAuswahl
              folders={folders}
              wert={project.folder_id}
              leer="Kein Ordner"
              aria-label="Ordner"
              disabled={!rechte.can_move_to_folder || nurLesen}
              onChange={(id) => void moveToFolder(project.id, id)}
            />
          </Feld>
          <p className="abschnitt-titel">Tags</p>
          <TagZuordnung projectId={project.id} darf={!!rechte.can_assign_tags} gesperrt={nurLesen} />
          <StandardMaschinen project={project} darf={!!rechte.can_edit_project && !nurLesen} />
          <RapportKategorien projectId={project.id} orgId={orgId} anlegen={!nurLesen} verwalten={vorlagen && !nurLesen} />
        </>
      )}
      {vorlagen && !nurLesen && !allgemein && <VorlageAnwenden projectId={project.id} orgId={orgId} />}
      {bearbeiten && (
        <ProjektBearbeiten project={project} rechte={rechte} statusErlaubt={statusErlaubt} onClose={() => setBearbeiten(false)} />
      )}
    </div>
  );
}
