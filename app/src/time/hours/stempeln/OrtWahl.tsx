// Where the stamp goes: free text, the recently used and the other active projects, the
// workshop, or a new project created on the spot.
import { useEffect, useMemo, useState } from 'react';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { Eingabe, Feld, Fenster, Knopf } from '../../../ui';
import { useAktiveProjekte } from '../gemeinsam/ProjektWahl';
import { leseZuletzt } from './regeln';
import type { Ort } from './stempel';

const SUCHE_AB = 6;

export function OrtWahl({
  titel,
  werkstatt,
  bestaetigen,
  onWahl,
  onClose,
}: {
  titel: string;
  werkstatt: string | null;
  /** With it, a choice is confirmed by a button with this label (else it is taken at once). */
  bestaetigen?: (name: string) => string;
  onWahl(o: Ort): void;
  onClose(): void;
}) {
  const projekte = useAktiveProjekte();
  const { addProject } = useProjects();
  const [zuletzt, setZuletzt] = useState<string[]>([]);
  const [frei, setFrei] = useState('');
  const [suche, setSuche] = useState('');
  const [gewaehlt, setGewaehlt] = useState<Ort | null>(null);
  const [neu, setNeu] = useState<{ name: string; client: string } | null>(null);
  const [erstellt, setErstellt] = useState(false);
  useEffect(() => void leseZuletzt().then(setZuletzt), []);

  const waehle = (o: Ort) => (bestaetigen ? setGewaehlt(o) : onWahl(o));
  const s = suche.trim().toLocaleLowerCase('de');
  const treffer = s
    ? projekte.filter((p) => [p.name, p.client, p.address].some((t) => (t ?? '').toLocaleLowerCase('de').includes(s)))
    : projekte;
  const oben = useMemo(
    () => zuletzt.map((id) => treffer.find((p) => p.id === id)).filter((p) => !!p).slice(0, 3),
    [zuletzt, treffer],
  );
  const rest = treffer.filter((p) => !oben.includes(p));

  async function erstelle() {
    if (!neu || !neu.name.trim()) return;
    setErstellt(true);
    const id = await addProject({ name: neu.name.trim(), client: neu.client.trim(), status: 'aktiv' });
    setErstellt(false);
    if (id) {
      setNeu(null);
      waehle({ projectId: id, site: neu.name.trim() });
    }
  }

  const knopf = (o: Ort, text: string, unter?: string) => (
    <li key={`${o.projectId ?? ''}|${o.site}`}>
      <button aria-pressed={gewaehlt?.projectId === o.projectId && gewaehlt?.site === o.site} onClick={() => waehle(o)}>
        <span>{text}</span>
        {unter && <small>{unter}</small>}
      </button>
    </li>
  );

  return (
    <Fenster
      titel={titel}
      onClose={onClose}
      aktion={bestaetigen && gewaehlt ? { text: bestaetigen(gewaehlt.site), onClick: () => onWahl(gewaehlt) } : undefined}
    >
      <Feld label="Freitext">
        <Eingabe value={frei} onChange={(e) => setFrei(e.target.value)} placeholder="Freitext eingeben…" />
      </Feld>
      <Knopf art="sekundaer" disabled={!frei.trim()} onClick={() => waehle({ projectId: null, site: frei.trim() })}>
        Freitext übernehmen
      </Knopf>
      {projekte.length > SUCHE_AB && (
        <Feld label="Projekt suchen…">
          <Eingabe value={suche} onChange={(e) => setSuche(e.target.value)} placeholder="Projekt suchen…" />
        </Feld>
      )}
      <ul className="st-wahl" aria-label="Projekte">
        {oben.length > 0 && <li className="st-sub">Zuletzt verwendet</li>}
        {oben.map((p) => knopf({ projectId: p.id, site: p.name }, p.name, p.client))}
        {rest.length > 0 && <li className="st-sub">Aktive Projekte (A–Z)</li>}
        {rest.map((p) => knopf({ projectId: p.id, site: p.name }, p.name, p.client))}
        {projekte.length === 0 && <li className="st-sub">Keine aktiven Projekte vorhanden.</li>}
        {projekte.length > 0 && treffer.length === 0 && <li className="st-sub">Kein Projekt gefunden.</li>}
        {werkstatt && knopf({ projectId: null, site: werkstatt }, werkstatt)}
      </ul>
      {neu ? (
        <div className="st-neu">
          <Feld label="Name">
            <Eingabe value={neu.name} onChange={(e) => setNeu({ ...neu, name: e.target.value })} />
          </Feld>
          <Feld label="Auftraggeber (optional)">
            <Eingabe value={neu.client} onChange={(e) => setNeu({ ...neu, client: e.target.value })} />
          </Feld>
          <Knopf disabled={erstellt || !neu.name.trim()} onClick={() => void erstelle()}>
            {erstellt ? 'Erstelle…' : 'Erstellen'}
          </Knopf>
        </div>
      ) : (
        <Knopf art="text" onClick={() => setNeu({ name: '', client: '' })}>
          Neues Projekt
        </Knopf>
      )}
    </Fenster>
  );
}
