// An on/off switch with its label (and an optional description below it).
export function Schalter({
  label,
  beschreibung,
  an,
  aktiv = true,
  onChange,
}: {
  label: string;
  beschreibung?: string;
  an: boolean;
  aktiv?: boolean;
  onChange(an: boolean): void;
}) {
  return (
    <label className="schalter-zeile" style={{ display: 'flex', gap: 12, alignItems: 'flex-start', padding: '8px 0', opacity: aktiv ? 1 : 0.6 }}>
      <input
        type="checkbox"
        role="switch"
        checked={an}
        disabled={!aktiv}
        aria-checked={an}
        onChange={(e) => onChange(e.target.checked)}
        style={{ marginTop: 3, width: 18, height: 18, accentColor: 'var(--active)' }}
      />
      <span>
        <span style={{ display: 'block', fontWeight: 600 }}>{label}</span>
        {beschreibung && <small style={{ color: 'var(--sub)' }}>{beschreibung}</small>}
      </span>
    </label>
  );
}
