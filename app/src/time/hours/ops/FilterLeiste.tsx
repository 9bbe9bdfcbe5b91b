// Scope and filters of the office list: "Meine"/"Team" with the person, project, site-report
// categories, activity, hour category and "Sa/So".
import { useAuth } from '../../../accounts/session/AuthProvider';
import { Auswahl, Feld, Schalter } from '../../../ui';
import type { TeamMitglied } from '../store';
import type { Werkstatt } from './eintrag';
import type { ListenFilter } from './listenFilter';
import { ProjektFilterWahl } from './ProjektFilterWahl';
import type { Kategorie } from './useKategorien';

export interface FilterLeisteProps {
  filter: ListenFilter;
  setze(teil: Partial<ListenFilter>): void;
  teamSichtbar: boolean;
  mitglieder: TeamMitglied[];
  werkstatt: Werkstatt;
  freitexte: string[];
  taetigkeiten: string[];
  stundenKategorien: Kategorie[];
  rapportKategorien: Kategorie[];
}

/** A choice with "Alle" ('') first. */
function AlleWahl({ label, wert, onWert, optionen }: { label: string; wert: string; onWert(v: string): void; optionen: { id: string; name: string }[] }) {
  return (
    <Feld label={label}>
      <Auswahl value={wert} onChange={(e) => onWert(e.target.value)}>
        <option value="">Alle</option>
        {optionen.map((o) => (
          <option key={o.id} value={o.id}>
            {o.name}
          </option>
        ))}
      </Auswahl>
    </Feld>
  );
}

export function FilterLeiste(p: FilterLeisteProps) {
  const { organization } = useAuth();
  const { filter: f, setze } = p;
  const rapport = f.rapportKategorien;
  const umschalten = (id: string) => setze({ rapportKategorien: rapport.includes(id) ? rapport.filter((r) => r !== id) : [...rapport, id] });
  return (
    <div className="hl-filter">
      <div className="segmente" role="group" aria-label="Umfang">
        <button aria-pressed={f.scope === 'meine'} onClick={() => setze({ scope: 'meine', person: '' })}>
          Meine
        </button>
        {p.teamSichtbar && (
          <button aria-pressed={f.scope === 'team'} onClick={() => setze({ scope: 'team' })}>
            Team
          </button>
        )}
      </div>
      {f.scope === 'team' && (
        <AlleWahl label="Mitarbeiter" wert={f.person} onWert={(person) => setze({ person })} optionen={p.mitglieder} />
      )}
      <ProjektFilterWahl wert={f.projekt} onWert={(projekt) => setze({ projekt })} werkstatt={p.werkstatt} texte={p.freitexte} />
      {p.rapportKategorien.length > 0 && (
        <div className="hl-chips" role="group" aria-label={`Rapport${rapport.length ? ` (${rapport.length})` : ''}`}>
          <span className="hl-sub">Rapport{rapport.length ? ` (${rapport.length})` : ''}</span>
          <button aria-pressed={!rapport.length} onClick={() => setze({ rapportKategorien: [] })}>
            Alle
          </button>
          {p.rapportKategorien.map((k) => (
            <button key={k.id} aria-pressed={rapport.includes(k.id)} onClick={() => umschalten(k.id)}>
              {k.name}
            </button>
          ))}
        </div>
      )}
      {organization?.taetigkeit_enabled === true && p.taetigkeiten.length > 0 && (
        <AlleWahl
          label="Tätigkeit"
          wert={f.taetigkeit}
          onWert={(taetigkeit) => setze({ taetigkeit })}
          optionen={p.taetigkeiten.map((t) => ({ id: t, name: t }))}
        />
      )}
      {organization?.stunden_categories_enabled === true && p.stundenKategorien.length > 0 && (
        <AlleWahl label="Kategorie" wert={f.kategorie} onWert={(kategorie) => setze({ kategorie })} optionen={p.stundenKategorien} />
      )}
      <div className="hl-anzeige">
        <span className="hl-sub">Anzeige</span>
        <Schalter an={f.saSo} onChange={(saSo) => setze({ saSo })} label="Sa/So" />
      </div>
    </div>
  );
}
