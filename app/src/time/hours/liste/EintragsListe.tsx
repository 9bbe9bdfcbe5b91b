// The Go entry list: saved days with their totals, entry menus, proposals and bulk moving.
import { useMemo, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { formatDateDE, weekdayShort } from '../../../core/calendar';
import { findBestProjectMatch } from '../../../core/hours';
import { calcNetMinutes, formatHours } from '../../../core/timecalc';
import { Alert } from '../../../frame/dialog/meldung';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { Knopf } from '../../../ui';
import { istUnzugeordnet, werkstattName } from '../gemeinsam/orte';
import { ProjektWahl } from '../gemeinsam/ProjektWahl';
import { useStunden, type Eintrag } from '../store';
import { frageLoeschen, umbuchen } from './aktionen';
import { BearbeitenDialog } from './BearbeitenDialog';
import { EintragZeile } from './EintragZeile';
import { useEintragsRechte } from './rechte';

export function EintragsListe({ onBearbeiteTag }: { onBearbeiteTag(datum: string): void }) {
  const store = useStunden();
  const { organization } = useAuth();
  const { projects } = useProjects();
  const rechte = useEintragsRechte();
  const werkstatt = werkstattName(organization);
  const [bearbeite, setBearbeite] = useState<Eintrag | null>(null);
  const [verschiebe, setVerschiebe] = useState<Eintrag | null>(null);
  const [auswahl, setAuswahl] = useState<Set<string> | null>(null);
  const [umbuchenOffen, setUmbuchenOffen] = useState(false);
  const [bucht, setBucht] = useState(false);

  const kandidaten = useMemo(() => projects.filter((p) => !p.is_system_default && p.status !== 'entwurf'), [projects]);
  const vorschlaege = useMemo(() => new Map<string, ReturnType<typeof findBestProjectMatch>>(), [kandidaten]);
  const vorschlag = (site: string) => {
    const t = site.trim();
    if (!t) return null;
    if (!vorschlaege.has(t)) vorschlaege.set(t, findBestProjectMatch(t, kandidaten));
    return vorschlaege.get(t) ?? null;
  };

  const waehle = (e: Eintrag) => {
    if (!rechte.auswaehlen(e.userId)) return;
    setAuswahl((alt) => {
      const neu = new Set(alt ?? []);
      if (neu.has(e.id)) neu.delete(e.id);
      else neu.add(e.id);
      return neu.size > 0 ? neu : null;
    });
  };
  const gewaehlt = store.savedDays.flatMap((t) => t.entries).filter((e) => auswahl?.has(e.id));

  const bucheAlle = async (o: { projectId: string | null; site: string }) => {
    setBucht(true);
    for (const e of gewaehlt) {
      // A refusal has shown its dialog already; the rest stays where it is.
      if (await umbuchen(store, e, o)) break;
    }
    setBucht(false);
    setUmbuchenOffen(false);
    setAuswahl(null);
  };

  if (store.savedDays.length === 0) return <p className="st-sub">Keine Einträge</p>;
  return (
    <div data-testid="eintragsliste">
      {auswahl && (
        <div className="st-auswahl-leiste">
          <span>{auswahl.size} ausgewählt</span>
          <Knopf onClick={() => setUmbuchenOffen(true)} disabled={bucht}>
            {bucht ? 'Wird umgebucht…' : 'Umbuchen'}
          </Knopf>
        </div>
      )}
      {store.savedDays.map((t) => (
        <section key={t.id} className="karte st-tag" data-testid="tag">
          <div className="st-tag-kopf">
            <strong>
              {weekdayShort(t.date)}, {formatDateDE(t.id)}
            </strong>
            <span>{formatHours(t.entries.reduce((s, e) => s + Math.max(0, calcNetMinutes(e.from, e.to, e.pauseMin)), 0))}</span>
          </div>
          <ul className="st-eintraege">
            {t.entries.map((e) => {
              const unzugeordnet = istUnzugeordnet(e, werkstatt);
              return (
                <EintragZeile
                  key={e.id}
                  e={e}
                  ich={rechte.ich}
                  team={store.adminMode}
                  menue={rechte.menue(e.userId)}
                  unzugeordnet={unzugeordnet}
                  vorschlag={unzugeordnet ? vorschlag(e.site) : null}
                  gewaehlt={!!auswahl?.has(e.id)}
                  aktionen={{
                    onBearbeiten: () => (store.adminMode ? setBearbeite(e) : onBearbeiteTag(e.date)),
                    onProjekt: () => setVerschiebe(e),
                    onLoeschen: () => frageLoeschen(store, e, rechte.istAdmin),
                    onVorschlag: () => {
                      const v = vorschlag(e.site)!;
                      void umbuchen(store, e, { projectId: v.projectId, site: v.projectName }).then(
                        (fehler) => !fehler && Alert.alert(`„${e.site}" → ${v.projectName} zugeordnet`),
                      );
                    },
                    onLangDruck: () => !auswahl && waehle(e),
                    onAntippen: () => {
                      if (!auswahl) return false;
                      waehle(e);
                      return true;
                    },
                  }}
                />
              );
            })}
          </ul>
        </section>
      ))}
      {bearbeite && <BearbeitenDialog eintrag={bearbeite} onClose={() => setBearbeite(null)} />}
      {verschiebe && (
        <ProjektWahl
          titel="Eintrag verschieben"
          untertitel={verschiebe.site || 'Eintrag'}
          aktuell={verschiebe.projectId}
          werkstatt={werkstatt}
          onClose={() => setVerschiebe(null)}
          onWahl={(o) => {
            void umbuchen(store, verschiebe, o);
            setVerschiebe(null);
          }}
        />
      )}
      {umbuchenOffen && (
        <ProjektWahl
          titel={`${gewaehlt.length} Eintrag${gewaehlt.length > 1 ? 'e' : ''} umbuchen`}
          untertitel="Wähle das neue Projekt für die ausgewählten Einträge."
          aktuell={null}
          werkstatt={werkstatt}
          onClose={() => setUmbuchenOffen(false)}
          onWahl={(o) => void bucheAlle(o)}
        />
      )}
    </div>
  );
}
