import { useState } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { hubTabs } from '../../core/projecthub';
import { Icon, Knopf } from '../../ui';
import { useProjektDarf } from '../../projects/gemeinsam/rechte';
import { HubListe, type HubAuswahl } from '../../projects/hub/HubListe';
import { NeuesProjekt } from '../../projects/liste/NeuesProjekt';
import { OrdnerBaum } from '../../projects/ordnung/OrdnerBaum';
import { TagFilter } from '../../projects/ordnung/TagFilter';
import { TagVerwaltung } from '../../projects/ordnung/TagVerwaltung';
import { VorlagenListe } from '../../projects/vorlagen/VorlagenListe';
import { Platzhalter } from '../Platzhalter';

const pfad = (id: string) => `/operations/baustellen/${id}`;

// Operations "Projekte": the hub's tab row (catalogue order; areas of later work are marked
// empty), the project list with folder tree and tags, and the templates.
export function Baustellen() {
  const { profile, organization } = useAuth();
  const darf = useProjektDarf();
  const navigate = useNavigate();
  const [param, setParam] = useSearchParams();
  const [auswahl, setAuswahl] = useState<HubAuswahl>({ ordnerId: null, tagIds: [] });
  const [dialog, setDialog] = useState<'neu' | 'tags' | null>(null);
  const tabs = hubTabs('hub', profile, organization);
  const gewuenscht = param.get('tab');
  const tab = tabs.find((t) => t.key === gewuenscht)?.key ?? 'alle';

  const inhalt = () => {
    if (tab === 'vorlagen' && profile?.organization_id) return <VorlagenListe orgId={profile.organization_id} />;
    if (tab !== 'alle') return <Platzhalter titel="" />;
    return (
      <div className="hub">
        <OrdnerBaum gewaehlt={auswahl.ordnerId} onWahl={(ordnerId) => setAuswahl({ ...auswahl, ordnerId })} verwalten={darf.verwalten} />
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
          <TagFilter gewaehlt={auswahl.tagIds} onChange={(tagIds) => setAuswahl({ ...auswahl, tagIds })} />
          <HubListe auswahl={auswahl} onAuswahl={setAuswahl} pfad={pfad} />
        </div>
      </div>
    );
  };

  return (
    <div className="ops-seite" data-testid="baustellen">
      <h1>Projekte</h1>
      {tabs.length > 1 && (
        <div className="segmente hub-tabs" role="tablist">
          {tabs.map(({ key, label }) => (
            <button key={key} role="tab" aria-selected={tab === key} aria-pressed={tab === key} onClick={() => setParam(key === 'alle' ? {} : { tab: key })}>
              {label}
            </button>
          ))}
        </div>
      )}
      {inhalt()}
      {dialog === 'neu' && <NeuesProjekt art="office" onClose={() => setDialog(null)} onCreated={(id) => void navigate(pfad(id))} />}
      {dialog === 'tags' && <TagVerwaltung onClose={() => setDialog(null)} />}
    </div>
  );
}
