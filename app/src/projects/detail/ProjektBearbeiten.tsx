import { useState } from 'react';
import type { Rechte } from '../../core/permissions';
import { Eingabe, Feld, Fenster } from '../../ui';
import { StatusFeld } from '../gemeinsam/StatusFeld';
import { bearbeitbareStatus, flaecheLesen, sollStundenLesen } from '../../core/projecthub';
import { zeigeFehler } from '../../data/backend/fehler';
import { useProjects } from '../store/ProjectProvider';
import type { Project, ProjektAenderung } from '../store/typen';

const text = (n: number | null) => (n == null ? '' : String(n).replace('.', ','));

// "Projekt bearbeiten": the fields a user may see, and the statuses the rule allows.
export function ProjektBearbeiten({
  project,
  rechte,
  statusErlaubt,
  onClose,
}: {
  project: Project;
  rechte: Rechte;
  statusErlaubt(ziel: string): boolean;
  onClose(): void;
}) {
  const { updateProject } = useProjects();
  const [f, setF] = useState({
    name: project.name,
    client: project.client,
    client_phone: project.client_phone,
    client_email: project.client_email,
    address: project.address,
    note: project.note,
    area_m2: text(project.area_m2),
    gps_coordinates: project.gps_coordinates ?? '',
    planned_hours: text(project.planned_hours),
    status: project.status,
  });
  const feld = (k: keyof typeof f) => (e: { target: { value: string } }) => setF((alt) => ({ ...alt, [k]: e.target.value }));
  // Archiving is a flow of its own: the dialog only keeps `archiviert`, never sets it.
  const stati = bearbeitbareStatus(project.status).filter((s) => s === project.status || statusErlaubt(s));

  const speichern = () => {
    const flaeche = flaecheLesen(f.area_m2);
    if (flaeche.error) return zeigeFehler(flaeche.error);
    const neu: ProjektAenderung = {
      // A blank name keeps the old one.
      name: f.name.trim() || project.name,
      note: f.note,
      area_m2: flaeche.value,
      gps_coordinates: f.gps_coordinates.trim() || null,
      planned_hours: sollStundenLesen(f.planned_hours),
      status: f.status,
    };
    // Hidden contact fields are never written back.
    if (rechte.show_project_client) neu.client = f.client;
    if (rechte.show_project_phone) neu.client_phone = f.client_phone;
    if (rechte.show_project_email) neu.client_email = f.client_email;
    if (rechte.show_project_address) neu.address = f.address;
    const geaendert = Object.fromEntries(
      Object.entries(neu).filter(([k, v]) => v !== project[k as keyof Project]),
    ) as ProjektAenderung;
    if (Object.keys(geaendert).length > 0) void updateProject(project.id, geaendert);
    onClose();
  };

  return (
    <Fenster
      titel="Projekt bearbeiten"
      onClose={onClose}
      aktion={{ text: 'Speichern', onClick: speichern }}
    >
      <Feld label="Name">
        <Eingabe value={f.name} onChange={feld('name')} />
      </Feld>
      {rechte.show_project_client && (
        <Feld label="Auftraggeber">
          <Eingabe value={f.client} onChange={feld('client')} />
        </Feld>
      )}
      {rechte.show_project_phone && (
        <Feld label="Telefon">
          <Eingabe type="tel" value={f.client_phone} onChange={feld('client_phone')} />
        </Feld>
      )}
      {rechte.show_project_email && (
        <Feld label="E-Mail">
          <Eingabe type="email" value={f.client_email} onChange={feld('client_email')} />
        </Feld>
      )}
      {rechte.show_project_address && (
        <Feld label="Adresse">
          <Eingabe value={f.address} onChange={feld('address')} />
        </Feld>
      )}
      <Feld label="Fläche (m²)">
        <Eingabe inputMode="decimal" value={f.area_m2} onChange={feld('area_m2')} />
      </Feld>
      <Feld label="Koordinaten / Rettungspunkt">
        <Eingabe value={f.gps_coordinates} onChange={feld('gps_coordinates')} placeholder="48.7632, 9.1802 oder RP 1234" />
      </Feld>
      <Feld label="Geplante Stunden (Soll)">
        <Eingabe inputMode="decimal" value={f.planned_hours} onChange={feld('planned_hours')} />
      </Feld>
      <Feld label="Notiz">
        <Eingabe value={f.note} onChange={feld('note')} />
      </Feld>
      {!project.is_system_default && stati.length > 1 && (
        <StatusFeld stati={stati} wert={f.status} onChange={(status) => setF((alt) => ({ ...alt, status }))} />
      )}
    </Fenster>
  );
}
