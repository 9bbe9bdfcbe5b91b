import { useEffect, useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { GROUP_KEYS, hubListe, SORT_KEYS, type HubFilter } from '../../core/projecthub';
import { statusLabel } from '../../core/projects';
import { Auswahl, Eingabe, Feld, Fenster, Knopf, LadeFehlerHinweis, Spinner } from '../../ui';
import { NamenDialog } from '../gemeinsam/NamenDialog';
import { useProjektDarf } from '../gemeinsam/rechte';
import { AllgemeinKarte } from '../liste/ProjektZeile';
import { OrdnerAuswahl } from '../ordnung/OrdnerAuswahl';
import { TagZuordnung } from '../ordnung/TagZuordnung';
import { useProjects } from '../store/ProjectProvider';
import type { Project, ProjectTag } from '../store/typen';
import { ladeAnsichten, speichereAnsichten, type GespeicherteAnsicht } from './ansichten';
import { AnsichtenLeiste } from './AnsichtenLeiste';
import { hubEingabe, hubProjekte } from './hubEingabe';
import { aendereStatus, dupliziere, verschiebe } from './hubOperationen';
import { HubZeile } from './HubZeile';
import { Kanban } from './Kanban';
import { Menue } from './Menue';
import { SammelLeiste } from './SammelLeiste';
import { VirtuelleListe, type ListenEintrag } from './VirtuelleListe';
import '../gemeinsam/projekte.css';
import './hub.css';

const ZEILE = 78;
const KOPF = 40;
const LEER = 34;
const STATUS = ['entwurf', 'aktiv', 'abgeschlossen', 'archiviert'];

export interface HubAuswahl {
  ordnerId: string | null;
  tagIds: string[];
}

// The office's project list: search, status chips, sort, groups, kanban, selection, saved views.
export function HubListe({
  auswahl,
  onAuswahl,
  pfad,
}: {
  /** Folder and tags, chosen beside the list. */
  auswahl: HubAuswahl;
  onAuswahl(a: HubAuswahl): void;
  pfad(id: string): string;
}) {
  const store = useProjects();
  const darf = useProjektDarf();
  const { profile } = useAuth();
  const orgId = profile?.organization_id ?? '';
  const navigate = useNavigate();
  const [status, setStatus] = useState('alle');
  const [suche, setSuche] = useState('');
  const [sortBy, setSortBy] = useState('aktualisiert');
  const [groupBy, setGroupBy] = useState('keine');
  const [kanban, setKanban] = useState(false);
  const [markiert, setMarkiert] = useState<Set<string> | null>(null);
  const [menue, setMenue] = useState<Project | null>(null);
  const [dialog, setDialog] = useState<{ art: 'tags' | 'ordner'; project: Project } | 'ansicht' | null>(null);
  const [ansichten, setAnsichten] = useState<GespeicherteAnsicht[]>([]);
  useEffect(() => {
    if (orgId) void ladeAnsichten('office', orgId).then(setAnsichten);
  }, [orgId]);

  const projekte = useMemo(() => hubProjekte(store.projects, store.tagAssignments), [store.projects, store.tagAssignments]);
  const filter: HubFilter = {
    office: true,
    isAdmin: darf.istAdmin,
    status,
    search: suche,
    tagIds: auswahl.tagIds,
    folderId: auswahl.ordnerId,
    sortBy,
    groupBy: kanban ? 'keine' : groupBy,
  };
  const schluessel = JSON.stringify(filter);
  const liste = useMemo(
    () => hubListe(hubEingabe(projekte, store.folders, store.tags, store.pinnedProjectIds, filter)),
    // The filter is compared by value (its JSON text), not by identity.
    [projekte, store.folders, store.tags, store.pinnedProjectIds, schluessel],
  );
  const nachId = useMemo(() => new Map(store.projects.map((p) => [p.id, p])), [store.projects]);
  const ordnerNach = useMemo(() => new Map(store.folders.map((f) => [f.id, f])), [store.folders]);
  const tagNach = useMemo(() => new Map(store.tags.map((t) => [t.id, t])), [store.tags]);
  const tagsJe = useMemo(() => new Map(projekte.map((p) => [p.id, p.tagIds])), [projekte]);
  const allgemein = store.projects.find((p) => p.is_system_default);
  const sichtbareStatus = STATUS.filter((s) => s !== 'entwurf' || darf.istAdmin);

  const zeile = (p: Project): ListenEintrag => ({
    key: p.id,
    hoehe: ZEILE,
    inhalt: () => (
      <HubZeile
        project={p}
        folder={p.folder_id ? ordnerNach.get(p.folder_id) : undefined}
        tags={(tagsJe.get(p.id) ?? []).flatMap((id) => tagNach.get(id) ?? ([] as ProjectTag[]))}
        angeheftet={store.isPinned(p.id)}
        auswahl={markiert ? markiert.has(p.id) : undefined}
        onPin={() => void store.togglePin(p.id)}
        onOpen={() => void navigate(pfad(p.id))}
        onMenue={darf.verwalten ? () => setMenue(p) : undefined}
        onAuswahl={() =>
          setMarkiert((alt) => {
            const neu = new Set(alt);
            if (!neu.delete(p.id)) neu.add(p.id);
            return neu;
          })
        }
      />
    ),
  });
  const eintraege: ListenEintrag[] = [];
  if (liste.groups.length > 0) {
    for (const g of liste.groups) {
      eintraege.push({
        key: `g:${g.key}`,
        hoehe: KOPF,
        inhalt: () => (
          <h3 className="gruppen-kopf" data-testid="gruppen-kopf">
            {g.label} <span className="zahl">{g.ids.length}</span>
          </h3>
        ),
      });
      for (const id of g.ids) eintraege.push(zeile(nachId.get(id)!));
      if (g.ids.length === 0) eintraege.push({ key: `l:${g.key}`, hoehe: LEER, inhalt: () => <p className="leer">Leer</p> });
    }
  } else for (const id of liste.ids) eintraege.push(zeile(nachId.get(id)!));

  const neuLaden = store.refreshProjects;
  const anwenden = (a: GespeicherteAnsicht) => {
    setStatus(a.filter);
    setSortBy(a.sortBy);
    setGroupBy(a.groupBy);
    onAuswahl({ ordnerId: a.selectedFolderId, tagIds: a.selectedTagIds });
  };
  const ansichtenAendern = (neu: GespeicherteAnsicht[]) => {
    setAnsichten(neu);
    void speichereAnsichten('office', orgId, neu);
  };

  if (!store.loaded) return <Spinner />;
  return (
    <div className="projekt-liste" data-testid="projekt-liste">
      <LadeFehlerHinweis
        fehler={store.ladeFehler}
        was="Die Baustellen"
        onRetry={() => void neuLaden()}
        variante={store.projects.length > 0 ? 'banner' : 'voll'}
      />
      <p className="hub-summe" data-testid="hub-summe">
        {liste.summary}
      </p>
      <Eingabe type="search" placeholder="Suche..." value={suche} onChange={(e) => setSuche(e.target.value)} aria-label="Projekte suchen" />
      <div className="filter-chips" role="group" aria-label="Status">
        {['alle', ...sichtbareStatus].map((s) => (
          <button key={s} className="filter-chip" aria-pressed={status === s} onClick={() => setStatus(s)}>
            {s === 'alle' ? 'Alle' : `${statusLabel(s)} (${liste.statusCounts[s] ?? 0})`}
          </button>
        ))}
      </div>
      <div className="hub-werkzeuge">
        <Feld label="Sortieren">
          <Auswahl value={sortBy} onChange={(e) => setSortBy(e.target.value)}>
            {SORT_KEYS.map((k) => (
              <option key={k.key} value={k.key}>
                {k.label}
              </option>
            ))}
          </Auswahl>
        </Feld>
        {!kanban && (
          <Feld label="Gruppieren nach">
            <Auswahl value={groupBy} onChange={(e) => setGroupBy(e.target.value)}>
              {GROUP_KEYS.map((k) => (
                <option key={k.key} value={k.key}>
                  {k.label}
                </option>
              ))}
            </Auswahl>
          </Feld>
        )}
        <Knopf art="sekundaer" onClick={() => setKanban(!kanban)}>
          {kanban ? 'Liste' : 'Kanban'}
        </Knopf>
        {darf.verwalten && !kanban && (
          <Knopf art="sekundaer" aria-pressed={!!markiert} onClick={() => setMarkiert(markiert ? null : new Set())}>
            Auswahl
          </Knopf>
        )}
        <Knopf art="sekundaer" onClick={() => setDialog('ansicht')}>
          Ansicht speichern
        </Knopf>
      </div>
      <AnsichtenLeiste ansichten={ansichten} onAnwenden={anwenden} onAendern={ansichtenAendern} />
      {markiert && (
        <SammelLeiste
          anzahl={markiert.size}
          folders={store.folders}
          onStatus={(s) => void aendereStatus([...markiert], s, neuLaden).then(() => setMarkiert(null))}
          onOrdner={(f) => void verschiebe([...markiert], f, neuLaden).then(() => setMarkiert(null))}
        />
      )}
      {allgemein && liste.showGeneral && <AllgemeinKarte onOpen={() => void navigate(pfad(allgemein.id))} />}
      {kanban ? (
        <Kanban
          spalten={liste.kanban.filter((s) => s.status !== 'entwurf' || darf.istAdmin)}
          projekte={nachId}
          istAdmin={darf.istAdmin}
          istAngeheftet={store.isPinned}
          onOpen={(id) => void navigate(pfad(id))}
          onStatus={(id, s) => void aendereStatus([id], s, neuLaden)}
        />
      ) : (
        <VirtuelleListe eintraege={eintraege} label="Projekte" />
      )}
      {liste.ids.length === 0 && !store.ladeFehler && <p className="leer">Keine Projekte gefunden.</p>}
      {menue && (
        <Menue
          titel={menue.name}
          punkte={[
            { label: 'Tags', onClick: () => setDialog({ art: 'tags', project: menue }) },
            { label: 'In Ordner verschieben…', onClick: () => setDialog({ art: 'ordner', project: menue }) },
            { label: 'Duplizieren', onClick: () => void dupliziere(menue, neuLaden) },
          ]}
          onClose={() => setMenue(null)}
        />
      )}
      {dialog === 'ansicht' && (
        <NamenDialog
          titel="Ansicht speichern"
          onSave={(name) =>
            ansichtenAendern([
              ...ansichten,
              {
                id: String(Date.now()),
                name,
                filter: status,
                selectedTagIds: auswahl.tagIds,
                selectedFolderId: auswahl.ordnerId,
                sortBy,
                groupBy,
              },
            ])
          }
          onClose={() => setDialog(null)}
        />
      )}
      {dialog && dialog !== 'ansicht' && dialog.art === 'tags' && (
        <Fenster titel="Tags" onClose={() => setDialog(null)}>
          <TagZuordnung projectId={dialog.project.id} darf={darf.member.can_assign_tags === true || darf.verwalten} gesperrt={false} />
        </Fenster>
      )}
      {dialog && dialog !== 'ansicht' && dialog.art === 'ordner' && (
        <OrdnerDialog
          start={dialog.project.folder_id}
          onSave={(f) => void verschiebe([dialog.project.id], f, neuLaden)}
          onClose={() => setDialog(null)}
        />
      )}
    </div>
  );
}

function OrdnerDialog({ start, onSave, onClose }: { start: string | null; onSave(id: string | null): void; onClose(): void }) {
  const { folders } = useProjects();
  const [ordner, setOrdner] = useState(start);
  return (
    <Fenster
      titel="In Ordner verschieben…"
      onClose={onClose}
      aktion={{
        text: 'Verschieben',
        onClick: () => {
          onSave(ordner);
          onClose();
        },
      }}
    >
      <Feld label="Ordner">
        <OrdnerAuswahl folders={folders} wert={ordner} leer="Kein Ordner" onChange={setOrdner} />
      </Feld>
    </Fenster>
  );
}
