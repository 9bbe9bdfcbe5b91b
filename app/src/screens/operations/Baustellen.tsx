import { useState } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { Icon, Knopf } from '../../ui';
import { useProjektDarf } from '../../projects/gemeinsam/rechte';
import { NeuesProjekt } from '../../projects/liste/NeuesProjekt';
import { ProjektUebersicht } from '../../projects/liste/ProjektUebersicht';
import { OrdnerBaum } from '../../projects/ordnung/OrdnerBaum';
import { TagFilter } from '../../projects/ordnung/TagFilter';
import { TagVerwaltung } from '../../projects/ordnung/TagVerwaltung';
import { VorlagenListe } from '../../projects/vorlagen/VorlagenListe';

const pfad = (id: string) => `/operations/baustellen/${id}`;

// Operations "Projekte": the project list with folder tree and tags, and the templates.
export function Baustellen() {
  const { profile } = useAuth();
  const darf = useProjektDarf();
  const navigate = useNavigate();
  const [param, setParam] = useSearchParams();
  const [ordner, setOrdner] = useState<string | null>(null);
  const [tagIds, setTagIds] = useState<string[]>([]);
  const [dialog, setDialog] = useState<'neu' | 'tags' | null>(null);
  const tab = darf.verwalten && param.get('tab') === 'vorlagen' ? 'vorlagen' : 'alle';

  return (
    <div className="ops-seite" data-testid="baustellen">
      <h1>Projekte</h1>
      {darf.verwalten && (
        <div className="segmente hub-tabs" role="tablist">
          {[
            ['alle', 'Projekte'],
            ['vorlagen', 'Vorlagen'],
          ].map(([key, label]) => (
            <button key={key} role="tab" aria-selected={tab === key} aria-pressed={tab === key} onClick={() => setParam(key === 'alle' ? {} : { tab: key })}>
              {label}
            </button>
          ))}
        </div>
      )}
      {tab === 'vorlagen' && profile?.organization_id ? (
        <VorlagenListe orgId={profile.organization_id} />
      ) : (
        <div className="hub">
          <OrdnerBaum gewaehlt={ordner} onWahl={setOrdner} verwalten={darf.verwalten} />
          <div className="abschnitt">
            <div className="knopf-reihe">
              {darf.anlegen && (
                <Knopf onClick={() => setDialog('neu')}>
                  <Icon name="add" size={18} /> Neues Projekt
                </Knopf>
              )}
              {darf.verwalten && (
                <Knopf art="sekundaer" onClick={() => setDialog('tags')}>
                  <Icon name="pricetag-outline" size={16} /> Tags verwalten
                </Knopf>
              )}
            </div>
            <TagFilter gewaehlt={tagIds} onChange={setTagIds} />
            <ProjektUebersicht art="office" ordnerId={ordner} tagIds={tagIds} pfad={pfad} />
          </div>
        </div>
      )}
      {dialog === 'neu' && <NeuesProjekt art="office" onClose={() => setDialog(null)} onCreated={(id) => void navigate(pfad(id))} />}
      {dialog === 'tags' && <TagVerwaltung onClose={() => setDialog(null)} />}
    </div>
  );
}
