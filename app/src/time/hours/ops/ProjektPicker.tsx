// The office project picker: search over name and client, tabs "Favoriten", "Aktiv" and
// "Abgeschlossen", "Keine Zuordnung" and a new active project made on the spot.
import { useState } from 'react';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { Eingabe, Feld, Fenster, Icon, Knopf } from '../../../ui';
import { KEINE_ZUORDNUNG, pickerProjekte, type PickerReiter as Reiter } from './zuordnung';

export type PickerWahl = { id: string; name: string } | null;

const REITER: readonly [Reiter, string][] = [
  ['favoriten', 'Favoriten'],
  ['aktiv', 'Aktiv'],
  ['abgeschlossen', 'Abgeschlossen'],
];

export function ProjektPicker({ onWahl, onClose, titel = 'Projekt zuordnen' }: { onWahl(p: PickerWahl): void; onClose(): void; titel?: string }) {
  const { projects, pinnedProjects, addProject } = useProjects();
  const [reiter, setReiter] = useState<Reiter>('aktiv');
  const [suche, setSuche] = useState('');
  const [neu, setNeu] = useState<{ name: string; client: string } | null>(null);
  const [erstellt, setErstellt] = useState(false);
  const liste = pickerProjekte(projects, pinnedProjects, reiter, suche);

  const erstelle = async () => {
    if (!neu || !neu.name.trim()) return;
    setErstellt(true);
    const id = await addProject({ name: neu.name.trim(), client: neu.client.trim(), status: 'aktiv' });
    setErstellt(false);
    if (id) onWahl({ id, name: neu.name.trim() });
  };

  if (neu) {
    return (
      <Fenster titel="Neues Projekt" onClose={onClose}>
        <Feld label="Name *">
          <Eingabe autoFocus value={neu.name} onChange={(e) => setNeu({ ...neu, name: e.target.value })} />
        </Feld>
        <Feld label="Auftraggeber (optional)">
          <Eingabe value={neu.client} onChange={(e) => setNeu({ ...neu, client: e.target.value })} />
        </Feld>
        <div className="hl-knoepfe">
          <Knopf art="sekundaer" onClick={() => setNeu(null)}>
            Abbrechen
          </Knopf>
          <Knopf disabled={!neu.name.trim() || erstellt} onClick={() => void erstelle()}>
            {erstellt ? 'Erstelle…' : 'Erstellen'}
          </Knopf>
        </div>
      </Fenster>
    );
  }

  return (
    <Fenster titel={titel} onClose={onClose}>
      <Eingabe placeholder="Suchen…" aria-label="Suchen…" value={suche} onChange={(e) => setSuche(e.target.value)} autoFocus />
      <div className="segmente" role="tablist" aria-label="Projekte">
        {REITER.map(([k, label]) => (
          <button key={k} role="tab" aria-selected={reiter === k} aria-pressed={reiter === k} onClick={() => setReiter(k)}>
            {label}
          </button>
        ))}
      </div>
      <ul className="hl-wahlliste">
        <li>
          <button onClick={() => onWahl(null)}>
            <Icon name="close-outline" size={16} /> {KEINE_ZUORDNUNG}
          </button>
        </li>
        {liste.map((p) => (
          <li key={p.id}>
            <button onClick={() => onWahl({ id: p.id, name: p.name })}>
              <b>{p.name}</b>
              {p.client && <small>{p.client}</small>}
            </button>
          </li>
        ))}
        {!liste.length && suche.trim() && <li className="leer">Keine Projekte gefunden</li>}
      </ul>
      <div className="hl-knoepfe">
        <Knopf art="sekundaer" onClick={onClose}>
          Abbrechen
        </Knopf>
        <Knopf art="sekundaer" onClick={() => setNeu({ name: liste.length ? '' : suche.trim(), client: '' })}>
          <Icon name="add" size={16} /> Neues Projekt
        </Knopf>
      </div>
    </Fenster>
  );
}
