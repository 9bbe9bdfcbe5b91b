// The day form's preview: sum, warnings, gaps, unassigned rows, the optional site status.
import { formatHours } from '../../../core/timecalc';
import { Eingabe, Feld, Fenster, Knopf } from '../../../ui';
import { STATUS_LABELS, ortSchluessel, type StatusAngabe, type StatusArt } from './projektStatus';
import type { FormZeile, Vorschau } from './regeln';

export function VorschauFenster({
  zeilen,
  v,
  bearbeiten,
  speichert,
  status,
  onStatus,
  onZuweisen,
  onZurueck,
  onSpeichern,
}: {
  zeilen: FormZeile[];
  v: Vorschau;
  bearbeiten: boolean;
  speichert: boolean;
  status: ReadonlyMap<string, StatusAngabe>;
  onStatus(schluessel: string, a: StatusAngabe | null): void;
  onZuweisen(key: string): void;
  onZurueck(): void;
  onSpeichern(): void;
}) {
  const orte = new Map(zeilen.filter((z) => z.projectId || z.site.trim()).map((z) => [ortSchluessel(z), z]));
  const knopf = v.warnung ? 'Trotzdem speichern' : bearbeiten ? 'Aktualisieren' : 'Bestätigen';
  return (
    <Fenster titel="Vorschau" onClose={onZurueck}>
      <div className="st-vorschau" data-testid="vorschau">
        {zeilen.map((z) => (
          <div key={z.key} className="st-vorschau-zeile">
            <strong>{z.site || '—'}</strong> {z.from}–{z.to}
            {Number(z.pause) > 0 && ` · Pause ${z.pause} min`}
            {!z.projectId && (
              <div className="st-hinweis">
                Zeitslot ohne Projekt — tippe zum Zuweisen.{' '}
                <Knopf art="text" onClick={() => onZuweisen(z.key)}>
                  Projekt zuweisen
                </Knopf>
              </div>
            )}
          </div>
        ))}
        <p>
          <strong>Gesamt: {formatHours(v.summe)}</strong>
        </p>
        {v.warnung && <p className="st-warnung">{v.warnung}</p>}
        {v.duplikat && <p className="st-fehler">{v.duplikat}</p>}
        {v.luecken && <p className="st-hinweis">{v.luecken}</p>}
        {[...orte.entries()].map(([schluessel, z]) => {
          const a = status.get(schluessel);
          return (
            <div key={schluessel} className="st-status">
              <small>{z.site}</small>
              <div className="st-chips">
                {(Object.keys(STATUS_LABELS) as StatusArt[]).map((s) => (
                  <button key={s} aria-pressed={a?.status === s} onClick={() => onStatus(schluessel, a?.status === s ? null : { ...a, status: s })}>
                    {STATUS_LABELS[s]}
                  </button>
                ))}
              </div>
              {a?.status === 'mehr_zeit' && (
                <Feld label="Noch Stunden">
                  <Eingabe value={a.remainingHours ?? ''} inputMode="decimal" onChange={(e) => onStatus(schluessel, { ...a, remainingHours: e.target.value })} />
                </Feld>
              )}
              {a?.status === 'blockiert' && (
                <>
                  <Feld label="Blockiert bis">
                    <Eingabe type="date" value={a.blockedUntil ?? ''} onChange={(e) => onStatus(schluessel, { ...a, blockedUntil: e.target.value })} />
                  </Feld>
                  <Feld label="Grund">
                    <Eingabe value={a.note ?? ''} onChange={(e) => onStatus(schluessel, { ...a, note: e.target.value })} />
                  </Feld>
                </>
              )}
            </div>
          );
        })}
      </div>
      <div className="fenster-fuss">
        <Knopf art="sekundaer" onClick={onZurueck}>
          Bearbeiten
        </Knopf>
        <Knopf onClick={onSpeichern} disabled={speichert || !!v.duplikat}>
          {knopf}
        </Knopf>
      </div>
    </Fenster>
  );
}
