import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { statusLabel } from '../../core/projects';
import { Eingabe, LadeFehlerHinweis, Spinner } from '../../ui';
import { useProjektDarf } from '../gemeinsam/rechte';
import { useProjects } from '../store/ProjectProvider';
import type { ProjectTag } from '../store/typen';
import { filtereProjekte, sichtbareStatus, statusZahlen, zeigeAllgemein } from './projektListe';
import { AllgemeinKarte, ProjektZeile } from './ProjektZeile';
import '../gemeinsam/projekte.css';

// The project list of either face: search, status chips, the general card and the rows.
export function ProjektUebersicht({
  art,
  ordnerId,
  tagIds,
  pfad,
}: {
  art: 'go' | 'office';
  ordnerId: string | null;
  tagIds?: readonly string[];
  /** Path of a project's detail screen. */
  pfad(id: string): string;
}) {
  const store = useProjects();
  const darf = useProjektDarf();
  const navigate = useNavigate();
  const [status, setStatus] = useState('alle');
  const [suche, setSuche] = useState('');
  const sichtbar = useMemo(() => sichtbareStatus(art, darf.member, darf.istAdmin), [art, darf]);

  const tagsJe = useMemo(() => {
    const m = new Map<string, string[]>();
    for (const z of store.tagAssignments) m.set(z.project_id, [...(m.get(z.project_id) ?? []), z.tag_id]);
    return m;
  }, [store.tagAssignments]);
  const tagNach = useMemo(() => new Map(store.tags.map((t) => [t.id, t])), [store.tags]);
  const ordnerNach = useMemo(() => new Map(store.folders.map((f) => [f.id, f])), [store.folders]);

  const filter = { sichtbar, status, suche, ordnerId, unterordner: art === 'office', tagIds };
  const liste = filtereProjekte(store.projects, filter, { folders: store.folders, pinnedProjectIds: store.pinnedProjectIds, tagsJe });
  const zahlen = statusZahlen(store.projects, sichtbar);
  const allgemein = store.projects.find((p) => p.is_system_default);
  const was = art === 'office' ? 'Die Baustellen' : 'Die Projekte';

  if (!store.loaded) return <Spinner />;
  return (
    <div className="projekt-liste" data-testid="projekt-liste">
      <LadeFehlerHinweis
        fehler={store.ladeFehler}
        was={was}
        onRetry={() => void store.refreshProjects()}
        variante={store.projects.length > 0 ? 'banner' : 'voll'}
      />
      <Eingabe type="search" placeholder="Suche..." value={suche} onChange={(e) => setSuche(e.target.value)} aria-label="Projekte suchen" />
      <div className="filter-chips" role="group" aria-label="Status">
        {['alle', ...sichtbar].map((s) => (
          <button key={s} className="filter-chip" aria-pressed={status === s} onClick={() => setStatus(s)}>
            {s === 'alle' ? 'Alle' : `${statusLabel(s)} (${zahlen[s]})`}
          </button>
        ))}
      </div>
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
    </div>
  );
}
