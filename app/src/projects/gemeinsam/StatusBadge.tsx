import { statusLabel, statusListLabel } from '../../core/projects';

// Status colours from the theme: drafts warn, active is success, the rest are plain chips;
// an unknown status looks active.
const THEMA: Record<string, [string, string]> = {
  entwurf: ['var(--warningBg)', 'var(--warning)'],
  aktiv: ['var(--successBg)', 'var(--success)'],
  abgeschlossen: ['var(--chip)', 'var(--sub)'],
  archiviert: ['var(--chip)', 'var(--sub)'],
};

export function StatusBadge({ status, kurz }: { status: string; kurz?: boolean }) {
  const [bg, text] = THEMA[status] ?? THEMA.aktiv;
  return (
    <span className="chip" style={{ background: bg, color: text }} data-testid="status-badge">
      {kurz ? statusListLabel(status) : statusLabel(status)}
    </span>
  );
}
