// The office hours list: range and filters, unassigned entries and their proposals, selection
// with moving to a project, the listed days, the result box and the trash.
import { useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import type { ProjektVorschlag } from '../../../core/hours';
import { Alert } from '../../../frame/dialog/meldung';
import { useAppMode } from '../../../frame/faces/ForceOpsProvider';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { Icon, Knopf, LadeFehlerHinweis } from '../../../ui';
import { useStunden, type Eintrag } from '../store';
import { BearbeitenDialog } from './BearbeitenDialog';
import { ergebnis } from './ergebnis';
import { ErgebnisBox } from './ErgebnisBox';
import { FilterLeiste } from './FilterLeiste';
import { ListenAnsicht } from './ListenAnsicht';
import { ANFANGS_FILTER, freitexte, listenTage, scopeEintraege, taetigkeiten, type ListenFilter } from './listenFilter';
import { PapierkorbDialog } from './PapierkorbDialog';
import { ProjektPicker, type PickerWahl } from './ProjektPicker';
import { bucheUm } from './umbuchen';
import { useKategorien } from './useKategorien';
import { ZeitraumLeiste } from './ZeitraumLeiste';
import { anfangsWahl, zeitraum } from './zeitraum';
import { ZuordnungsBereich } from './ZuordnungsBereich';
import { istUnzugeordnet, werkstattName } from '../gemeinsam/orte';
import { meldeSperre } from '../gemeinsam/sperre';
import { useEintragsRechte } from '../liste/rechte';
import { freitextGruppen, KEINE_ZUORDNUNG, umbuchenErgebnis, umbuchenFrage, unzugeordnet } from './zuordnung';
import './stunden-ops.css';

/** Whose ids a pick in the project picker moves. */
type PickerZiel = { ids: string[]; frage: boolean } | null;

export function StundenListe({ onErfassen }: { onErfassen?: () => void }) {
  const store = useStunden();
  const { profile, organization } = useAuth();
  const { projects, getProject } = useProjects();
  const kategorien = useKategorien();
  const fenster = useAppMode();
  const breit = !fenster.isPhone && !fenster.isCompact;
  const [wahl, setWahl] = useState(() => anfangsWahl(new Date()));
  const [filter, setFilter] = useState<ListenFilter>(ANFANGS_FILTER);
  const [auswahl, setAuswahl] = useState<{ an: boolean; ids: Set<string> }>({ an: false, ids: new Set() });
  const [bearbeiten, setBearbeiten] = useState<Eintrag | null>(null);
  const [picker, setPicker] = useState<PickerZiel>(null);
  const [papierkorb, setPapierkorb] = useState(false);
  const [hinweis, setHinweis] = useState('');

  const ichId = profile?.id ?? '';
  const rolle = profile?.role;
  const chefOderPolier = rolle === 'admin' || rolle === 'polier';
  const werkstatt = werkstattName(organization);
  const rechte = useEintragsRechte();
  const workDays = Array.isArray(organization?.work_days) ? (organization.work_days as number[]) : null;
  const umfeld = { ichId, werkstatt, workDays };

  // The list's scope drives the store's team view: "Team" with the chosen person, "Meine" off.
  const team = store.teamSichtbar && store.adminMode;
  const f: ListenFilter = { ...filter, scope: team ? 'team' : 'meine', person: team ? (store.selectedUserId ?? '') : '' };
  useEffect(() => {
    if (store.teamSichtbar) {
      store.setAdminMode(true);
      store.setSelectedUserId(null);
    }
    // Once per opening: the list starts in team scope without a person.
  }, [store.teamSichtbar]);
  const setze = (teil: Partial<ListenFilter>) => {
    if (teil.scope) store.setAdminMode(teil.scope === 'team');
    if (teil.person !== undefined) store.setSelectedUserId(teil.person || null);
    setFilter((alt) => ({ ...alt, ...teil }));
  };

  const { fetchTrash } = store;
  useEffect(() => {
    void fetchTrash();
  }, [fetchTrash]);
  useEffect(() => {
    if (!hinweis) return;
    const t = window.setTimeout(() => setHinweis(''), 2500);
    return () => window.clearTimeout(t);
  }, [hinweis]);

  const z = zeitraum(wahl);
  const tage = listenTage(store.savedDays, z, f, umfeld);
  const basis = scopeEintraege(store.savedDays, z, f, umfeld);
  const gruppen = freitextGruppen(basis, werkstatt, projects);
  const vorschlaege = new Map(gruppen.map((g) => [g.text, g.vorschlag]));
  const res = ergebnis(tage, {
    werkstatt,
    team,
    projektName: (id) => getProject(id)?.name,
    personName: (e) => (e as Eintrag).userName || 'Unbekannt',
  });

  const waehle = (e: Eintrag) =>
    setAuswahl((a) => {
      const ids = new Set(a.ids);
      if (ids.has(e.id)) ids.delete(e.id);
      else ids.add(e.id);
      return { an: true, ids };
    });

  const weiseZu = async (ids: string[], p: ProjektVorschlag | PickerWahl, meldung?: string) => {
    const ziel = p && ('projectId' in p ? { id: p.projectId, name: p.projectName } : p);
    const r = await bucheUm(store.editEntry, ids, ziel);
    if (meldeSperre(r.fehler)) return false;
    if (meldung) setHinweis(meldung);
    return true;
  };

  const umbuchen = (ids: string[], ziel: PickerWahl) => {
    const label = ziel?.name ?? KEINE_ZUORDNUNG;
    Alert.alert('Umbuchen bestätigen', umbuchenFrage(ids.length, label), [
      { text: 'Abbrechen', style: 'cancel' },
      {
        text: 'Umbuchen',
        onPress: () =>
          void bucheUm(store.editEntry, ids, ziel).then((r) => {
            setAuswahl({ an: false, ids: new Set() });
            if (!meldeSperre(r.fehler)) Alert.alert('Umgebucht', umbuchenErgebnis(r.bewegt, label), [{ text: 'OK' }]);
          }),
      },
    ]);
  };

  const pickerGewaehlt = (p: PickerWahl) => {
    const ziel = picker;
    setPicker(null);
    if (!ziel) return;
    if (ziel.frage) umbuchen(ziel.ids, p);
    else if (p) void weiseZu(ziel.ids, p);
  };

  const unzu = unzugeordnet(basis, werkstatt);
  return (
    <div className="hl-liste" data-testid="stunden-liste">
      <div className="hl-kopfzeile">
        <ZeitraumLeiste wahl={wahl} onWahl={setWahl} schmal={!breit} />
        <span className="hl-wachsen" />
        {chefOderPolier && onErfassen && <Knopf onClick={onErfassen}>Stunden eintragen</Knopf>}
        <Knopf art="sekundaer" onClick={() => setPapierkorb(true)} aria-label="Papierkorb">
          <Icon name="trash-outline" size={16} /> {store.trashEntries.length}
        </Knopf>
      </div>
      <FilterLeiste
        filter={f}
        setze={setze}
        teamSichtbar={store.teamSichtbar}
        mitglieder={store.orgMembers}
        werkstatt={werkstatt}
        freitexte={freitexte(basis, werkstatt)}
        taetigkeiten={taetigkeiten(basis)}
        stundenKategorien={kategorien.stunden}
        rapportKategorien={kategorien.rapport}
      />
      <LadeFehlerHinweis
        fehler={store.ladeFehler}
        was="Die Zeiten"
        variante={store.savedDays.length ? 'banner' : 'voll'}
        onRetry={() => void store.refreshEntries()}
      />
      <ZuordnungsBereich
        anzahl={unzu.length}
        gruppen={gruppen}
        filterUnzugeordnet={f.projekt.art === 'nicht_zugeordnet'}
        zeigeUnzugeordnete={() => setze({ projekt: { art: 'nicht_zugeordnet' } })}
        uebernimmAlle={() => void weiseZuAlle()}
        weiseGruppeZu={(g) =>
          void weiseZu(
            g.eintraege.map((e) => e.id),
            g.vorschlag,
            `Erfolgreich zu „${g.vorschlag!.projectName}" zugewiesen`,
          )
        }
        waehleFuerGruppe={(g) => setPicker({ ids: g.eintraege.map((e) => e.id), frage: false })}
      />
      {auswahl.an && (
        <div className="hl-auswahlleiste" data-testid="auswahl-leiste">
          <b>{auswahl.ids.size} ausgewählt</b>
          <Knopf
            art="sekundaer"
            onClick={() => setAuswahl({ an: true, ids: new Set(tage.flatMap((t) => t.zeilen.map((r) => r.eintrag)).filter((e) => istUnzugeordnet(e, werkstatt)).map((e) => e.id)) })}
          >
            Alle unzugeordneten
          </Knopf>
          <Knopf disabled={!auswahl.ids.size} onClick={() => setPicker({ ids: [...auswahl.ids], frage: true })}>
            Umbuchen{auswahl.ids.size ? ` (${auswahl.ids.size})` : ''}
          </Knopf>
          <Knopf art="text" onClick={() => setAuswahl({ an: false, ids: new Set() })}>
            Abbrechen
          </Knopf>
        </div>
      )}
      {hinweis && (
        <div className="erfolg-box" role="status">
          {hinweis}
        </div>
      )}
      <ListenAnsicht
        tage={tage}
        team={team}
        breit={breit}
        umfeld={{
          werkstatt,
          vorschlag: (t) => vorschlaege.get(t) ?? null,
          weiseZu: (e, v) => void weiseZu([e.id], v, `„${e.site}" → ${v.projectName} zugeordnet`),
        }}
        aktionen={{ bearbeiten: setBearbeiten, zuordnen: (e) => setPicker({ ids: [e.id], frage: false }) }}
        darfMenue={(e) => rechte.menue(e.userId)}
        darfAuswaehlen={chefOderPolier}
        auswahl={auswahl}
        waehle={waehle}
      />
      <ErgebnisBox e={res} />
      {bearbeiten && <BearbeitenDialog eintrag={bearbeiten} kategorien={kategorien.stunden} onClose={() => setBearbeiten(null)} />}
      {picker && <ProjektPicker onWahl={pickerGewaehlt} onClose={() => setPicker(null)} />}
      {papierkorb && <PapierkorbDialog onClose={() => setPapierkorb(false)} />}
    </div>
  );

  async function weiseZuAlle() {
    for (const g of gruppen) {
      if (g.vorschlag && !(await weiseZu(g.eintraege.map((e) => e.id), g.vorschlag))) return;
    }
  }
}
