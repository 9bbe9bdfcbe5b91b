import { useEffect, useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { statusLabel } from '../../core/projects';
import { Eingabe, Knopf, LadeFehlerHinweis, Spinner } from '../../ui';
import { NamenDialog } from '../gemeinsam/NamenDialog';
import { useProjektDarf } from '../gemeinsam/rechte';
import { AnsichtenLeiste } from '../hub/AnsichtenLeiste';
import { ladeAnsichten, speichereAnsichten, type GoAnsicht } from '../hub/ansichten';
import { OrdnerAuswahl } from '../ordnung/OrdnerAuswahl';
import { useProjects } from '../store/ProjectProvider';
import type { ProjectTag } from '../store/typen';
import { projektListe, sichtbareStatus, zeigeAllgemein } from './projektListe';
import { AllgemeinKarte, ProjektZeile } from './ProjektZeile';
import '../gemeinsam/projekte.css';

// The field face's project list: exact folder, search, status chips, saved views, the general
// card and the rows.
export function GoProjektListe({ pfad }: { /** Path of a project's detail screen. */ pfad(id: string): string }) {
  const store = useProjects();
  const darf = useProjektDarf();
  const orgId = useAuth().profile?.organization_id ?? '';
  const navigate = useNavigate();
  const [status, setStatus] = useState('alle');
  const [suche, setSuche] = useState('');
  const [ordnerId, setOrdnerId] = useState<string | null>(null);
  const [ansichten, setAnsichten] = useState<GoAnsicht[]>([]);
  const [speichern, setSpeichern] = useState(false);
  useEffect(() => {
    if (orgId) void ladeAnsichten('go', orgId).then(setAnsichten);
  }, [orgId]);
  const sichtbar = useMemo(() => sichtbareStatus('go', darf.member, darf.istAdmin), [darf]);

  const tagsJe = useMemo(() => {
    const m = new Map<string, string[]>();
    for (const z of store.tagAssignments) m.set(z.project_id, [...(m.get(z.project_id) ?? []), z.tag_id]);
    return m;
  }, [store.tagAssignments]);
  const tagNach = useMemo(() => new Map(store.tags.map((t) => [t.id, t])), [store.tags]);
  const ordnerNach = useMemo(() => new Map(store.folders.map((f) => [f.id, f])), [store.folders]);

  const filter = { sichtbar, status, suche, ordnerId, unterordner: false };
  const { projekte: liste, zahlen } = useMemo(
    () =>
      projektListe(store.projects, filter, {
        folders: store.folders,
        pinnedProjectIds: store.pinnedProjectIds,
        istAdmin: darf.istAdmin,
      }),
    // The filter is compared by its parts, not by identity.
    [store.projects, store.folders, store.pinnedProjectIds, darf.istAdmin, sichtbar, status, suche, ordnerId],
  );
  const allgemein = store.projects.find((p) => p.is_system_default);
  const ansichtenAendern = (neu: GoAnsicht[]) => {
    setAnsichten(neu);
    void speichereAnsichten('go', orgId, neu);
  };

  if (!store.loaded) return <Spinner />;
  return (
    <div className="projekt-liste" data-testid="projekt-liste">
      <LadeFehlerHinweis
        fehler={store.ladeFehler}
        was="Die Projekte"
        onRetry={() => void store.refreshProjects()}
        variante={store.projects.length > 0 ? 'banner' : 'voll'}
      />
      {store.folders.length > 0 && (
        <OrdnerAuswahl folders={store.folders} wert={ordnerId} leer="Alle Ordner" onChange={setOrdnerId} aria-label="Ordner" />
      )}
      <Eingabe type="search" placeholder="Suche..." value={suche} onChange={(e) => setSuche(e.target.value)} aria-label="Projekte suchen" />
      <div className="filter-chips" role="group" aria-label="Status">
        {['alle', ...sichtbar].map((s) => (
          <button key={s} className="filter-chip" aria-pressed={status === s} onClick={() => setStatus(s)}>
            {s === 'alle' ? 'Alle' : `${statusLabel(s)} (${zahlen[s]})`}
          </button>
        ))}
        <Knopf art="sekundaer" onClick={() => setSpeichern(true)}>
          Ansicht speichern
        </Knopf>
      </div>
      <AnsichtenLeiste
        ansichten={ansichten}
        onAnwenden={(a) => {
          setStatus(a.projectFilter);
          setOrdnerId(a.selectedFolderId);
        }}
        onAendern={ansichtenAendern}
      />
      {allgemein && zeigeAllgemein(filter) && <AllgemeinKarte onOpen={() => void navigate(pfad(allgemein.id))} />}
      {liste.map((p) => (
        <ProjektZeile
          key={p.id}
          project={p}
          folder={p.folder_id ? ordnerNach.get(p.folder_id) : undefined}
          tags={(tagsJe.get(p.id) ?? []).flatMap((id) => tagNach.get(id) ?? ([] as ProjectTag[]))}
          angeheftet={store.isPinned(p.id)}
          onPin={() => void store.togglePin(p.id)}
          onOpen={() => void navigate(pfad(p.id))}
        />
      ))}
      {liste.length === 0 && !store.ladeFehler && <p className="leer">Keine Projekte gefunden.</p>}
      {speichern && (
        <NamenDialog
          titel="Ansicht speichern"
          onSave={(name) =>
            ansichtenAendern([...ansichten, { id: String(Date.now()), name, projectFilter: status, selectedFolderId: ordnerId }])
          }
          onClose={() => setSpeichern(false)}
        />
      )}
    </div>
  );
}
