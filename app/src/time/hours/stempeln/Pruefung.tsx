// "Stempel bestätigen": the day's stamps with booked pauses and the automatic top-up, editable;
// category, machines and the crew; saving adds the entries to the day (never replaces it).
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { buildReview, crewOutcome, entryEnd, mainButtonText, reviewTotals, stampNetMinutes } from '../../../core/stamp';
import { formatHours } from '../../../core/timecalc';
import { fmtDay } from '../../../core/format';
import { Alert } from '../../../frame/dialog/meldung';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { Auswahl, Feld, Fenster, Knopf } from '../../../ui';
import { MaschinenWahl } from '../gemeinsam/MaschinenWahl';
import { useStundenKategorien } from '../gemeinsam/kategorien';
import { useStunden, type EintragEingabe, type Konflikt, type MaschinenEintrag } from '../store';
import { doppelt, eintraegeAus, type RapportKategorie } from './eintraege';
import { Einstellungen } from './Einstellungen';
import { Kolonne } from './Kolonne';
import { leseAutoPause } from './regeln';
import { ListenBearbeiten } from './StempelBearbeiten';
import type { Stempel } from './stempel';

export function Pruefung({
  datum,
  liste,
  pausenSchritt,
  rapportKategorien,
  onGespeichert,
  onClose,
}: {
  datum: string;
  liste: Stempel[];
  pausenSchritt: number;
  rapportKategorien: RapportKategorie[];
  /** After the entries are stored (or queued): clears the day's stamps. */
  onGespeichert(): Promise<void>;
  onClose(): void;
}) {
  const { organization, session } = useAuth();
  const { projects } = useProjects();
  const { addEntries, loadDay, checkConflicts, saveDayForUsers, adminMode, savedDays } = useStunden();
  const kategorien = useStundenKategorien();
  const [stempel, setStempel] = useState<Stempel[]>([]);
  const [autoText, setAutoText] = useState('');
  const [bearbeiten, setBearbeiten] = useState<number | null>(null);
  const [einstellungen, setEinstellungen] = useState(false);
  const [kategorieId, setKategorieId] = useState<string | null>(null);
  const [maschinen, setMaschinen] = useState<MaschinenEintrag[]>([]);
  const [kollegen, setKollegen] = useState<string[]>([]);
  const [konflikte, setKonflikte] = useState<{ wer: Konflikt[]; eintraege: EintragEingabe[] } | null>(null);
  const [speichert, setSpeichert] = useState(false);
  const [fehler, setFehler] = useState<string | null>(null);

  // Built from the stored list: pauses recomputed and the automatic pause applied.
  const aufbauen = useCallback(async () => {
    const r = buildReview(liste, pausenSchritt, await leseAutoPause());
    setStempel(liste.map((st, i) => ({ ...st, pauseMin: r.pauses[i] ?? st.pauseMin })));
    setAutoText(r.autoText);
  }, [liste, pausenSchritt]);
  useEffect(() => void aufbauen(), [aufbauen]);

  const ersteMaschinen = useMemo(
    () => projects.find((p) => p.id === liste[0]?.projectId)?.default_machines ?? [],
    [projects, liste],
  );
  useEffect(() => setMaschinen(ersteMaschinen), [ersteMaschinen]);

  const summe = reviewTotals(stempel);

  async function speichereKolonne(eintraege: EintragEingabe[], skipExisting: boolean) {
    setKonflikte(null);
    try {
      const r = await saveDayForUsers(datum, eintraege, kollegen, {}, { skipExisting });
      if (!r.fehler) Alert.alert('Kolonne', crewOutcome(r.succeeded.length, r.skipped.length));
    } catch (e) {
      console.error('[Stempeln] Kolonne:', e);
      Alert.alert('Fehler', 'Kolonne konnte nicht gespeichert werden.');
    }
  }

  async function speichern() {
    if (stempel.some((st) => !st.site.trim())) {
      Alert.alert('Projekt fehlt', 'Bitte wähle für jeden Eintrag ein Projekt oder gib einen Freitext ein.');
      return;
    }
    const eintraege = eintraegeAus(stempel, { kategorieId, maschinen }, rapportKategorien);
    setSpeichert(true);
    setFehler(null);
    // The own view holds the day already (kept current by the change feed); no wait offline.
    const tag = adminMode ? await loadDay(datum) : (savedDays.find((t) => t.id === datum)?.entries ?? []);
    const schonDa = doppelt(eintraege, tag);
    if (schonDa) {
      setSpeichert(false);
      setFehler(schonDa);
      return;
    }
    const f = await addEntries(datum, eintraege);
    if (f) {
      setSpeichert(false);
      setFehler(`Nicht gespeichert: ${f} Deine Stempel bleiben auf diesem Gerät.`);
      return;
    }
    await onGespeichert();
    if (kollegen.length > 0) {
      const wer = await checkConflicts(kollegen, datum);
      if (wer.length > 0) return setKonflikte({ wer, eintraege });
      await speichereKolonne(eintraege, false);
    }
    onClose();
  }

  const andere = session?.user.id;
  if (konflikte) {
    const kolonneFertig = async (skip: boolean) => {
      await speichereKolonne(konflikte.eintraege, skip);
      onClose();
    };
    return (
      <Fenster titel="Bestehende Einträge gefunden" onClose={onClose}>
        <p>Folgende Kollegen haben bereits Einträge für diesen Tag:</p>
        <ul>
          {konflikte.wer.map((k) => (
            <li key={k.userId}>{`${k.name}: ${k.count}${k.count === 1 ? ' Eintrag' : ' Einträge'}`}</li>
          ))}
        </ul>
        <div className="fenster-fuss">
          <Knopf art="sekundaer" onClick={() => void kolonneFertig(true)}>
            Überspringen
          </Knopf>
          <Knopf art="gefahr" onClick={() => void kolonneFertig(false)}>
            Überschreiben
          </Knopf>
        </div>
      </Fenster>
    );
  }

  return (
    <Fenster titel="Stempel bestätigen" onClose={onClose} breit>
      <div className="st-pruef-kopf">
        <p>
          <strong>{fmtDay(datum)}</strong> · {summe.countText} · {summe.totalText}
        </p>
        <Knopf art="text" aria-label="Stempel-Einstellungen" onClick={() => setEinstellungen(true)}>
          ⚙
        </Knopf>
      </div>
      {autoText && <p className="st-hinweis">{autoText}</p>}
      <table className="st-tabelle" data-testid="pruef-tabelle">
        <thead>
          <tr>
            <th>#</th>
            <th>Projekt</th>
            <th>Zeitraum</th>
            <th>Std.</th>
          </tr>
        </thead>
        <tbody>
          {stempel.map((st, i) => {
            const netto = stampNetMinutes(st);
            return (
              <tr key={st.id} onClick={() => setBearbeiten(i)} data-testid="pruef-zeile">
                <td>{i + 1}</td>
                <td>
                  {st.site || 'Ohne Projekt'}
                  {st.note && <small> · {st.note}</small>}
                  {st.taetigkeit && <small> · {st.taetigkeit}</small>}
                </td>
                <td>
                  {st.roundedFrom}–{entryEnd(st)}
                  {st.pauseMin > 0 && <span className="st-badge" title="cafe">☕ {st.pauseMin} min</span>}
                </td>
                <td>{netto === null ? '—' : formatHours(netto)}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
      {organization?.stunden_categories_enabled && kategorien.length > 0 && (
        <Feld label="Kategorie">
          <Auswahl value={kategorieId ?? ''} onChange={(e) => setKategorieId(e.target.value || null)}>
            <option value="">Keine</option>
            {kategorien.map((k) => (
              <option key={k.id} value={k.id}>
                {k.name}
              </option>
            ))}
          </Auswahl>
        </Feld>
      )}
      <MaschinenWahl wert={maschinen} onChange={setMaschinen} />
      {organization?.kolonne_enabled !== false && <Kolonne ohne={andere ?? ''} gewaehlt={kollegen} onChange={setKollegen} />}
      {fehler && <p className="st-fehler">{fehler}</p>}
      <Knopf breit disabled={speichert || stempel.length === 0} onClick={() => void speichern()}>
        {mainButtonText({ running: false, hasStamps: true, reviewOpen: true, saved: false, colleagues: kollegen.length })}
      </Knopf>
      {bearbeiten !== null && (
        <ListenBearbeiten liste={stempel} index={bearbeiten} onAendern={setStempel} onClose={() => setBearbeiten(null)} />
      )}
      {einstellungen && (
        <Einstellungen
          onClose={() => setEinstellungen(false)}
          onGespeichert={() => {
            setEinstellungen(false);
            void aufbauen();
          }}
        />
      )}
    </Fenster>
  );
}
