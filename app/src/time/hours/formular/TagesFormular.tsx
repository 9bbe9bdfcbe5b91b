// Go "Eigene": the whole sheet of one date, checked and previewed before the store saves it.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { toDateStr } from '../../../core/calendar';
import { isWeekendDay } from '../../../core/holidays';
import { Eingabe, Feld, Knopf, Spinner } from '../../../ui';
import { useStundenKategorien } from '../gemeinsam/kategorien';
import { projektWechsel, vorbelegung } from '../gemeinsam/maschinen';
import { leseLetztenOrt, merkeOrt, vorgabenAus, werkstattName } from '../gemeinsam/orte';
import { ProjektWahl } from '../gemeinsam/ProjektWahl';
import { zeigeSperre } from '../gemeinsam/sperre';
import { useStunden, type Eintrag } from '../store';
import { meldeProjektStatus, ortSchluessel, type StatusAngabe } from './projektStatus';
import { eingabeAus, leereZeile, vorschau, zeileDazu, zeilenAus, type FormZeile } from './regeln';
import { VorschauFenster } from './VorschauFenster';
import { ZeileKarte } from './ZeileKarte';

/** A request from the lists: load this date's sheet for editing. */
export interface TagAuftrag {
  datum: string;
  n: number;
}

export function TagesFormular({ auftrag }: { auftrag: TagAuftrag | null }) {
  return useStunden().loaded ? <Blatt auftrag={auftrag} /> : <Spinner />;
}

function Blatt({ auftrag }: { auftrag: TagAuftrag | null }) {
  const { profile, organization } = useAuth();
  const store = useStunden();
  const { getProject } = useProjects();
  const v = useMemo(() => vorgabenAus(profile), [profile]);
  const werkstatt = werkstattName(organization);
  const kategorien = useStundenKategorien();
  const [datum, setDatum] = useState(() => auftrag?.datum ?? toDateStr(new Date()));
  const [zeilen, setZeilen] = useState<FormZeile[]>(() => [leereZeile(v)]);
  const [bearbeiten, setBearbeiten] = useState(false);
  const [ausListe, setAusListe] = useState(false);
  const [wahlFuer, setWahlFuer] = useState<string | null>(null);
  const [zeigeVorschau, setZeigeVorschau] = useState(false);
  const [status, setStatus] = useState<Map<string, StatusAngabe>>(new Map());
  const [speichert, setSpeichert] = useState(false);
  const [gespeichert, setGespeichert] = useState(false);

  // The stored sheet of the date: the duplicate check's reference and what a save replaces.
  const [live, setLive] = useState<Eintrag[]>([]);
  const anfrage = useRef(0);

  // A new sheet: one row with the defaults and the last used place.
  const neuesBlatt = async () => {
    const ort = await leseLetztenOrt();
    const zeile = leereZeile(
      v,
      ort?.type === 'project' ? { projectId: ort.projectId, site: ort.name } : ort && werkstatt ? { projectId: null, site: werkstatt } : undefined,
    );
    setZeilen([{ ...zeile, maschinen: vorbelegung([], zeile.projectId ? getProject(zeile.projectId) : null) }]);
    setBearbeiten(false);
  };

  // Picking a date (or an edit request) loads that date's whole stored sheet.
  const ladeBlatt = async (d: string, ausDerListe: boolean) => {
    const n = ++anfrage.current;
    const eintraege = await store.loadDay(d);
    if (n !== anfrage.current) return;
    setLive(eintraege);
    setAusListe(ausDerListe);
    if (eintraege.length === 0) return neuesBlatt();
    setZeilen(zeilenAus(eintraege));
    setBearbeiten(true);
  };
  const waehleDatum = (d: string) => {
    setDatum(d);
    void ladeBlatt(d, false);
  };
  // On opening, and for every edit request from the lists.
  useEffect(() => {
    if (auftrag) setDatum(auftrag.datum);
    void ladeBlatt(auftrag?.datum ?? datum, !!auftrag);
  }, [auftrag]);

  const aendere = (key: string, z: Partial<FormZeile>) => setZeilen((alt) => alt.map((a) => (a.key === key ? { ...a, ...z } : a)));
  const wochenende = isWeekendDay(datum, (organization?.work_days as number[] | null) ?? undefined);
  const gesperrt = profile?.role !== 'admin' && store.isMonthLocked(datum);
  const pv = useMemo(() => vorschau(zeilen, live, bearbeiten), [zeilen, live, bearbeiten]);

  const pruefen = () => {
    if (gesperrt) return zeigeSperre('aendern');
    const ohneOrt = zeilen.find((z) => !z.projectId && !z.site.trim());
    if (ohneOrt) return setWahlFuer(ohneOrt.key);
    setZeigeVorschau(true);
  };

  const speichern = async () => {
    setSpeichert(true);
    const fehler = await store.saveDay(datum, zeilen.map(eingabeAus), bearbeiten ? live : undefined);
    setSpeichert(false);
    setZeigeVorschau(false);
    if (fehler) return;
    const oben = zeilen[0]!;
    if (oben.projectId) merkeOrt({ type: 'project', projectId: oben.projectId, name: oben.site });
    else if (werkstatt && oben.site === werkstatt) merkeOrt({ type: 'werkstatt' });
    if (organization) meldeProjektStatus(organization.id, status, new Map(zeilen.map((z) => [ortSchluessel(z), z])));
    setStatus(new Map());
    setGespeichert(true);
    setTimeout(() => setGespeichert(false), 1800);
    // The form keeps holding the whole sheet, so a further save cannot drop what was just saved.
    await ladeBlatt(datum, false);
  };

  const wahlZeile = zeilen.find((z) => z.key === wahlFuer);
  return (
    <section className="karte st-karte" data-testid="tagesformular">
      <Feld label="Datum">
        <Eingabe type="date" value={datum} onChange={(e) => e.target.value && waehleDatum(e.target.value)} />
      </Feld>
      {ausListe && bearbeiten && <p className="st-info">Eintrag bereits vorhanden — du bearbeitest ihn.</p>}
      {gespeichert && <p className="st-erfolg">Gespeichert ✓</p>}
      <Knopf art="sekundaer" onClick={() => setZeilen((alt) => zeileDazu(alt, v, bearbeiten))}>
        Projekt hinzufügen
      </Knopf>
      {zeilen.map((z) => (
        <ZeileKarte
          key={z.key}
          zeile={z}
          taetigkeit={organization?.taetigkeit_enabled === true}
          kategorien={kategorien}
          wochenende={wochenende}
          entfernbar={zeilen.length > 1}
          onChange={(teil) => aendere(z.key, teil)}
          onProjekt={() => setWahlFuer(z.key)}
          onEntfernen={() => setZeilen((alt) => alt.filter((a) => a.key !== z.key))}
        />
      ))}
      <Knopf breit onClick={pruefen} disabled={speichert}>
        {bearbeiten ? 'Aktualisieren' : 'Speichern'}
      </Knopf>
      {wahlZeile && (
        <ProjektWahl
          aktuell={wahlZeile.projectId}
          werkstatt={werkstatt}
          onClose={() => setWahlFuer(null)}
          onWahl={(o) => {
            const ort = o.projectId ? o : { projectId: null, site: o.site || (wahlZeile.projectId ? '' : wahlZeile.site) };
            aendere(wahlZeile.key, { ...ort, ...projektWechsel(wahlZeile, ort.projectId, o.projectId ? getProject(o.projectId) : null) });
            setWahlFuer(null);
          }}
        />
      )}
      {zeigeVorschau && !wahlZeile && (
        <VorschauFenster
          zeilen={zeilen}
          v={pv}
          bearbeiten={bearbeiten}
          speichert={speichert}
          status={status}
          onStatus={(k, a) =>
            setStatus((alt) => {
              const neu = new Map(alt);
              if (a) neu.set(k, a);
              else neu.delete(k);
              return neu;
            })
          }
          onZuweisen={(key) => setWahlFuer(key)}
          onZurueck={() => setZeigeVorschau(false)}
          onSpeichern={() => void speichern()}
        />
      )}
    </section>
  );
}

