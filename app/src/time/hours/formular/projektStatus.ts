// The optional site status given per project of a saved sheet (failures are ignored).
import { supabase } from '../../../data/backend/supabase';

export type StatusArt = 'fertig' | 'mehr_zeit' | 'blockiert';
export interface StatusAngabe {
  status: StatusArt;
  remainingHours?: string;
  blockedUntil?: string;
  note?: string;
}

export const STATUS_LABELS: Record<StatusArt, string> = { fertig: 'Fertig', mehr_zeit: 'Noch Zeit', blockiert: 'Blockiert' };

/** Key of a sheet row's place: its project, else its free text. */
export const ortSchluessel = (z: { projectId: string | null; site: string }) => z.projectId ?? `text:${z.site.trim()}`;

export function meldeProjektStatus(
  orgId: string,
  angaben: ReadonlyMap<string, StatusAngabe>,
  orte: ReadonlyMap<string, { projectId: string | null; site: string }>,
): void {
  const zeilen = [...angaben.entries()].flatMap(([schluessel, a]) => {
    const ort = orte.get(schluessel);
    if (!ort) return [];
    const stunden = Number((a.remainingHours ?? '').replace(',', '.'));
    return [
      {
        organization_id: orgId,
        project_id: ort.projectId,
        site: ort.site.trim(),
        status: a.status,
        remaining_hours: a.status === 'mehr_zeit' && Number.isFinite(stunden) && a.remainingHours ? stunden : null,
        blocked_until: a.status === 'blockiert' && a.blockedUntil ? a.blockedUntil : null,
        note: a.status === 'blockiert' ? (a.note ?? '').trim() : '',
      },
    ];
  });
  if (zeilen.length === 0) return;
  void supabase
    .from('project_status_reports')
    .insert(zeilen)
    .then(({ error }) => {
      if (error) console.warn('[Stunden] Projektstatus nicht gespeichert:', error.message);
    });
}
