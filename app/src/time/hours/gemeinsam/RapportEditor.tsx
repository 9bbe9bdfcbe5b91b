// The site-report split of one entry: the project's categories, each booked by duration or by
// clock time, "Ganzer Tag", the sum line and creating a category on the spot.
import { useEffect, useRef, useState } from 'react';
import { Eingabe, Feld, Knopf } from '../../../ui';
import type { RapportTeil } from '../store';
import { ANGEPASST_TEXT, RAPPORT_FARBEN, alsZeit, ganzerTag, klemme, nachZeit, passeAn, summe, type Spanne } from './rapport';
import { useRapportKategorien } from './rapportKategorien';

export function RapportEditor({
  projectId,
  spanne,
  wert,
  onChange,
}: {
  projectId: string | null;
  spanne: Spanne;
  wert: RapportTeil[];
  onChange(teile: RapportTeil[]): void;
}) {
  const { liste, erstelle } = useRapportKategorien(projectId);
  const [angepasst, setAngepasst] = useState(false);
  const [neu, setNeu] = useState<{ name: string; color: string } | null>(null);

  // The entry's times or pause changed: time-booked categories follow.
  const aktuell = useRef({ wert, onChange });
  aktuell.current = { wert, onChange };
  const erste = useRef(true);
  useEffect(() => {
    if (erste.current) {
      erste.current = false;
      return;
    }
    const r = passeAn(aktuell.current.wert, spanne);
    if (!r.angepasst) return;
    aktuell.current.onChange(r.teile);
    setAngepasst(true);
  }, [spanne.from, spanne.to, String(spanne.pause)]);

  if (!projectId) return null;
  const setze = (i: number, t: RapportTeil) => onChange(wert.map((x, j) => (j === i ? t : x)));
  const umschalten = (k: { id: string; name: string; color: string }) =>
    onChange(
      wert.some((t) => t.categoryId === k.id)
        ? wert.filter((t) => t.categoryId !== k.id)
        : [...wert, { categoryId: k.id, categoryName: k.name, categoryColor: k.color, minutes: 0 }],
    );
  const s = summe(wert, spanne);

  return (
    <div className="st-rapport" data-testid="rapport-editor">
      <strong>Rapport</strong>
      <div className="st-chips" role="group" aria-label="Rapport-Kategorien">
        {liste.map((k) => (
          <button key={k.id} aria-pressed={wert.some((t) => t.categoryId === k.id)} style={{ borderLeft: `4px solid ${k.color}` }} onClick={() => umschalten(k)}>
            {k.name}
          </button>
        ))}
        {!neu && <button onClick={() => setNeu({ name: '', color: RAPPORT_FARBEN[0] })}>Neue Kategorie erstellen</button>}
      </div>
      {neu && (
        <div className="st-anpassung">
          <Feld label="Name">
            <Eingabe value={neu.name} onChange={(e) => setNeu({ ...neu, name: e.target.value })} />
          </Feld>
          <div className="st-chips" role="group" aria-label="Farbe">
            {RAPPORT_FARBEN.map((f) => (
              <button key={f} aria-label={f} aria-pressed={neu.color === f} style={{ background: f, width: 26, height: 26 }} onClick={() => setNeu({ ...neu, color: f })} />
            ))}
          </div>
          <div className="st-chips">
            <Knopf art="text" onClick={() => setNeu(null)}>
              Abbrechen
            </Knopf>
            <Knopf
              art="sekundaer"
              disabled={!neu.name.trim()}
              onClick={async () => {
                const k = await erstelle(neu.name, neu.color);
                if (!k) return;
                setNeu(null);
                umschalten(k);
              }}
            >
              Erstellen
            </Knopf>
          </div>
        </div>
      )}
      {wert.map((t, i) => (
        <div key={t.categoryId} className="st-rapport-teil" data-testid="rapport-teil" style={{ borderLeft: `4px solid ${t.categoryColor}` }}>
          <div className="st-zeile-kopf">
            <span>{t.categoryName}</span>
            <label className="st-person">
              <input type="checkbox" checked={nachZeit(t)} onChange={(e) => setze(i, alsZeit(t, e.target.checked, spanne))} />
              Nach Uhrzeit
            </label>
            <Knopf art="text" onClick={() => onChange(ganzerTag(wert, i, spanne))}>
              Ganzer Tag
            </Knopf>
          </div>
          {nachZeit(t) ? (
            <div className="st-zeiten">
              <Feld label="Von">
                <Eingabe value={t.fromTime} onChange={(e) => setze(i, { ...t, fromTime: e.target.value })} onBlur={() => setze(i, klemme(t, spanne))} />
              </Feld>
              <Feld label="Bis">
                <Eingabe value={t.toTime} onChange={(e) => setze(i, { ...t, toTime: e.target.value })} onBlur={() => setze(i, klemme(t, spanne))} />
              </Feld>
              <Feld label="Pause (min)">
                <Eingabe
                  inputMode="numeric"
                  value={String(t.breakMin ?? 0)}
                  onChange={(e) => setze(i, klemme({ ...t, breakMin: parseInt(e.target.value, 10) || 0 }, spanne))}
                />
              </Feld>
            </div>
          ) : (
            <Feld label={`Minuten ${t.categoryName}`}>
              <Eingabe
                inputMode="numeric"
                value={String(t.minutes)}
                onChange={(e) => setze(i, { ...t, minutes: Math.max(0, parseInt(e.target.value, 10) || 0) })}
              />
            </Feld>
          )}
        </div>
      ))}
      {wert.length > 0 && (
        <p className={s.komplett ? 'st-erfolg' : 'st-sub'} data-testid="rapport-summe">
          {s.text}
        </p>
      )}
      {angepasst && <p className="st-info">{ANGEPASST_TEXT}</p>}
    </div>
  );
}
