import { useState } from 'react';
import { useNavigate } from 'react-router';
import { useEnabledModules } from '../../accounts/rights/useRechte';
import { useAuth } from '../../accounts/session/AuthProvider';
import { Alert } from '../../frame/dialog/meldung';
import { Icon, Spinner } from '../../ui';
import { useProjektAktionen, useProjektDarf } from '../gemeinsam/rechte';
import { StatusBadge } from '../gemeinsam/StatusBadge';
import { useProjects } from '../store/ProjectProvider';
import type { Project } from '../store/typen';
import { hubTabs } from '../../core/projecthub';
import { AlsVorlage } from '../hub/AlsVorlage';
import { dupliziere } from '../hub/hubOperationen';
import { Holzliste } from './Holzliste';
import { LeseSperre } from './LeseSperre';
import { MaterialListe } from './MaterialListe';
import { Aufgaben, Hinweise, Notizen } from './TextListen';
import { Uebersicht } from './Uebersicht';
import '../gemeinsam/projekte.css';

// The field face's tabs; the office takes the detail catalogue of the hub (core).
const TABS = [
  { key: 'uebersicht', label: 'Übersicht', modul: null, allgemein: true },
  { key: 'aufgaben', label: 'Aufgaben', modul: 'baustelle_aufgaben', allgemein: true },
  { key: 'material', label: 'Material', modul: 'baustelle_material', allgemein: false },
  { key: 'notizen', label: 'Notizen', modul: 'baustelle_notizen', allgemein: true },
  { key: 'hinweise', label: 'Hinweise', modul: 'baustelle_hinweise', allgemein: true },
  { key: 'holzliste', label: 'Holzliste', modul: 'baustelle_holzliste', allgemein: false },
] as const;
// Areas of the office catalogue that this frame shows itself; notes have no catalogue tab.
const EIGENE = new Set(['uebersicht', 'aufgaben', 'material', 'hinweise', 'holzliste', 'notizen']);
const IM_ALLGEMEINEN = new Set(TABS.filter((t) => t.allgemein).map((t) => t.key as string));

const zitat = (p: Project) => `"${p.name}"`;

// One project: header with pin and delete, the read-only bar, and tabs over its own areas.
export function ProjektDetail({ id, art, zurueck }: { id: string; art: 'go' | 'office'; zurueck: string }) {
  const store = useProjects();
  const { profile, organization } = useAuth();
  const navigate = useNavigate();
  const module = useEnabledModules();
  const darf = useProjektDarf();
  const project = store.getProject(id);
  const { rechte, erlaubt, statusAktionen, nurLesen } = useProjektAktionen(project);
  const [tab, setTab] = useState('uebersicht');
  const [vorlage, setVorlage] = useState(false);

  if (!store.loaded) return <Spinner />;
  if (!project || !profile?.organization_id) {
    return (
      <div className="abschnitt">
        <p className="leer">Dieses Projekt gibt es nicht (mehr).</p>
      </div>
    );
  }
  const allgemein = project.is_system_default;
  const feldTabs = TABS.filter((t) => t.modul === null || module[t.modul]);
  const alleTabs: { key: string; label: string }[] =
    art === 'office'
      ? [...hubTabs('detail', profile, organization), ...feldTabs.filter((t) => t.key === 'notizen')]
      : feldTabs;
  const tabs = alleTabs.filter((t) => !allgemein || IM_ALLGEMEINEN.has(t.key));
  const aktiv = tabs.some((t) => t.key === tab) ? tab : 'uebersicht';

  const status = (ziel: string) => {
    const setzen = () => void store.updateProject(project.id, { status: ziel });
    if (ziel === 'abgeschlossen') {
      const rest = art === 'go' ? ' wird als abgeschlossen markiert und ist danach nur noch lesbar.' : ' wird als abgeschlossen markiert.';
      Alert.alert('Projekt abschließen?', zitat(project) + rest, [
        { text: 'Abbrechen', style: 'cancel' },
        { text: 'Abschließen', onPress: setzen },
      ]);
    } else if (ziel === 'archiviert') {
      Alert.alert('Projekt archivieren?', `${zitat(project)} wird archiviert und ist danach nur noch lesbar.`, [
        { text: 'Abbrechen', style: 'cancel' },
        { text: 'Archivieren', onPress: setzen },
      ]);
    } else setzen();
  };
  const loeschen = () =>
    Alert.alert('Projekt löschen?', `${zitat(project)} wird endgültig gelöscht.`, [
      { text: 'Abbrechen', style: 'cancel' },
      {
        text: 'Löschen',
        style: 'destructive',
        onPress: () => {
          void store.deleteProject(project.id);
          void navigate(zurueck);
        },
      },
    ]);
  const angeheftet = store.isPinned(project.id);
  const wiederOeffnen = nurLesen && erlaubt('aktiv') ? () => status('aktiv') : undefined;

  return (
    <div className="projekt-detail" data-testid="projekt-detail">
      <div className="detail-kopf">
        <button className="rund-knopf" onClick={() => void navigate(zurueck)} aria-label="Zurück">
          <Icon name="chevron-back-outline" size={18} />
        </button>
        <h1 data-testid="projekt-titel">{allgemein ? 'Allgemein' : project.name}</h1>
        {!allgemein && <StatusBadge status={project.status} />}
        {!allgemein && (
          <button
            className="rund-knopf"
            onClick={() => void store.togglePin(project.id)}
            aria-label={angeheftet ? 'Lösen' : 'Anheften'}
            aria-pressed={angeheftet}
          >
            <Icon name={angeheftet ? 'star' : 'star-outline'} size={18} color={angeheftet ? 'var(--warning)' : undefined} />
          </button>
        )}
        {!allgemein && art === 'office' && darf.verwalten && (
          <>
            <button
              className="rund-knopf"
              aria-label="Duplizieren"
              onClick={() => void dupliziere(project, store.refreshProjects).then((neu) => neu && void navigate(`${zurueck}/${neu}`))}
            >
              <Icon name="copy-outline" size={18} />
            </button>
            <button className="rund-knopf" aria-label="Als Vorlage speichern" onClick={() => setVorlage(true)}>
              <Icon name="document-text-outline" size={18} />
            </button>
          </>
        )}
        {!allgemein && rechte.can_delete_project && (
          <button className="rund-knopf" onClick={loeschen} aria-label="Projekt löschen">
            <Icon name="trash-outline" size={18} />
          </button>
        )}
      </div>
      {allgemein && <p className="hinweis-klein">Einkaufsliste, Notizen, Hinweise & Co.</p>}
      {nurLesen && <LeseSperre project={project} onReopen={wiederOeffnen} />}
      <div className="segmente detail-tabs" role="tablist">
        {tabs.map((t) => (
          <button key={t.key} role="tab" aria-selected={aktiv === t.key} aria-pressed={aktiv === t.key} onClick={() => setTab(t.key)}>
            {t.label}
          </button>
        ))}
      </div>
      {aktiv === 'uebersicht' && (
        <Uebersicht
          project={project}
          rechte={rechte}
          nurLesen={nurLesen}
          statusAktionen={statusAktionen}
          statusErlaubt={erlaubt}
          onStatus={status}
          vorlagen={darf.verwalten}
          orgId={profile.organization_id}
        />
      )}
      {aktiv === 'aufgaben' && <Aufgaben project={project} bearbeitbar={!nurLesen} />}
      {aktiv === 'material' && <MaterialListe project={project} bearbeitbar={!nurLesen} />}
      {aktiv === 'notizen' && <Notizen project={project} bearbeitbar={!nurLesen && !!rechte.can_edit_project} />}
      {aktiv === 'hinweise' && (
        <Hinweise
          project={project}
          bearbeitbar={!nurLesen && !!rechte.can_edit_hints}
          ich={{ id: profile.id, name: profile.name ?? '' }}
        />
      )}
      {aktiv === 'holzliste' && <Holzliste project={project} bearbeitbar={!nurLesen} />}
      {!EIGENE.has(aktiv) && (
        <p className="leer" data-testid="platzhalter">
          Noch leer: dieser Bereich wird gerade gebaut.
        </p>
      )}
      {vorlage && <AlsVorlage project={project} orgId={profile.organization_id} onClose={() => setVorlage(false)} />}
    </div>
  );
}
