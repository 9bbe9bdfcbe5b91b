// "Daten zurücksetzen": the chosen scopes' rows dated before the cut-off go to the trash in one
// step on the server; the history below offers the undo.
import { useCallback, useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import {
  RESET_UMFAENGE,
  formatKontoDatum,
  resetAnzahlen,
  resetBestaetigt,
  resetErgebnisText,
  resetFehler,
  undoErgebnisText,
} from '../../../core/timeaccount';
import { Alert } from '../../../frame/dialog/meldung';
import { Eingabe, Feld, Knopf, Schalter } from '../../../ui';
import { lokalerZeitpunkt } from '../bericht/bloecke';
import { zeitpunktText } from '../../../core/documents';
import { ersterDesMonats, fragen } from './fragen';
import { fetchDataResets, performDataReset, undoDataReset, type DatenReset } from './operationen';

const zahlen = (v: unknown): Record<string, number> =>
  v && typeof v === 'object' && !Array.isArray(v)
    ? Object.fromEntries(Object.entries(v).filter((e): e is [string, number] => typeof e[1] === 'number'))
    : {};

export function DatenZuruecksetzen() {
  const orgId = useAuth().organization?.id;
  const [umfang, setUmfang] = useState<string[]>(['hours', 'absences']);
  const [stichtag, setStichtag] = useState(() => ersterDesMonats(new Date()));
  const [bestaetigung, setBestaetigung] = useState('');
  const [laeuft, setLaeuft] = useState(false);
  const [verlauf, setVerlauf] = useState<DatenReset[]>([]);

  const laden = useCallback(async () => {
    if (orgId) setVerlauf(await fetchDataResets(orgId));
  }, [orgId]);
  useEffect(() => void laden(), [laden]);

  const gewaehlt = RESET_UMFAENGE.filter((u) => umfang.includes(u.key));
  const bereit = gewaehlt.length > 0 && resetBestaetigt(bestaetigung) && !laeuft;

  const zuruecksetzen = async () => {
    const fehler = resetFehler(umfang, stichtag);
    if (fehler) return Alert.alert('Fehler', fehler);
    setLaeuft(true);
    const antwort = await performDataReset(stichtag, umfang);
    setLaeuft(false);
    if (antwort.error !== undefined) return Alert.alert('Fehler', antwort.error);
    setBestaetigung('');
    Alert.alert('Zurückgesetzt', resetErgebnisText(antwort.counts));
    await laden();
  };

  const rueckgaengig = async (r: DatenReset) => {
    const antwort = await undoDataReset(r.id);
    if (antwort.error !== undefined) Alert.alert('Fehler', antwort.error);
    else
      Alert.alert(antwort.complete ? 'Wiederhergestellt' : 'Teilweise wiederhergestellt',
        undoErgebnisText(antwort.restored, antwort.purged));
    await laden();
  };

  return (
    <div data-testid="daten-zuruecksetzen">
      <p style={{ fontWeight: 700, margin: '8px 0 0' }}>Daten zurücksetzen</p>
      <p style={{ color: 'var(--error)', margin: '2px 0 8px' }}>Sauberer Start ab Stichtag — Gefahrenzone</p>
      {RESET_UMFAENGE.map((u) => (
        <Schalter key={u.key} label={u.label} an={umfang.includes(u.key)}
          onChange={(an) => setUmfang((alt) => (an ? [...alt, u.key] : alt.filter((k) => k !== u.key)))} />
      ))}
      <Feld label="Stichtag">
        <Eingabe type="date" value={stichtag} onChange={(e) => setStichtag(e.target.value)} style={{ maxWidth: 200 }} />
      </Feld>
      <Feld label="Zur Bestätigung ZURUECKSETZEN eingeben">
        <Eingabe value={bestaetigung} onChange={(e) => setBestaetigung(e.target.value)} placeholder="ZURUECKSETZEN" style={{ maxWidth: 260 }} />
      </Feld>
      <Knopf art="gefahr" disabled={!bereit} style={{ marginTop: 8 }} onClick={() =>
        fragen('Wirklich zurücksetzen?',
          `${gewaehlt.map((u) => u.label).join(', ')} vor dem ${formatKontoDatum(stichtag)} kommen in den Papierkorb.`,
          'Zurücksetzen', () => void zuruecksetzen())}>
        {laeuft ? 'Setze zurück…' : 'Zurücksetzen'}
      </Knopf>
      {verlauf.length > 0 && (
        <div style={{ marginTop: 12 }}>
          <p className="abschnitt-titel">Verlauf</p>
          {verlauf.map((r) => (
            <div key={r.id} data-testid="reset-zeile" style={{ display: 'flex', alignItems: 'center', gap: 8, padding: '6px 0' }}>
              <span style={{ flex: 1 }}>
                {zeitpunktText(lokalerZeitpunkt(r.performed_at))} · vor {formatKontoDatum(r.cutoff_date)}:{' '}
                {resetAnzahlen(zahlen(r.counts))}
              </span>
              {r.undone_at ? (
                <span>Rückgängig gemacht</span>
              ) : (
                <Knopf art="sekundaer" onClick={() =>
                  fragen('Rückgängig machen?',
                    'Die zurückgesetzten Daten werden wiederhergestellt (aus dem Papierkorb zurückgeholt).',
                    'Rückgängig machen', () => void rueckgaengig(r))}>
                  Rückgängig
                </Knopf>
              )}
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
