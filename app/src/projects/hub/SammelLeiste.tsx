import { useState } from 'react';
import { BULK_ZIELE } from '../../core/projecthub';
import { Knopf } from '../../ui';
import { OrdnerAuswahl } from '../ordnung/OrdnerAuswahl';
import type { ProjectFolder } from '../store/typen';

// Selection mode: status changes and a move into a folder for the marked projects.
export function SammelLeiste({
  anzahl,
  folders,
  onStatus,
  onOrdner,
}: {
  anzahl: number;
  folders: readonly ProjectFolder[];
  onStatus(status: string): void;
  onOrdner(folderId: string | null): void;
}) {
  const [ordner, setOrdner] = useState<string | null>(null);
  return (
    <div className="karte sammel-leiste" data-testid="sammel-leiste">
      <b>{anzahl} ausgewählt</b>
      {BULK_ZIELE.map((z) => (
        <Knopf key={z.status} art="sekundaer" disabled={anzahl === 0} onClick={() => onStatus(z.status)}>
          {z.label}
        </Knopf>
      ))}
      <OrdnerAuswahl folders={folders} wert={ordner} leer="Kein Ordner" onChange={setOrdner} aria-label="Zielordner" />
      <Knopf art="sekundaer" disabled={anzahl === 0} onClick={() => onOrdner(ordner)}>
        {anzahl} Projekt(e) verschieben
      </Knopf>
    </div>
  );
}
