// Go "Kolonne" and the office "Erfassen": the same day for several people, with per-person
// adjustments for one entry; with `einzeln` the office form takes one person at a time.
import { useEffect, useMemo, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { addDays, formatDateLongDE, parseDateStr, toDateStr } from '../../../core/calendar';
import { formatHours } from '../../../core/timecalc';
import { Alert } from '../../../frame/dialog/meldung';
import { Eingabe, Feld, Fenster, Knopf } from '../../../ui';
import { projektWechsel } from '../gemeinsam/maschinen';
import { MaschinenWahl } from '../gemeinsam/MaschinenWahl';
import { vorgabenAus, werkstattName } from '../gemeinsam/orte';
import { RapportEditor } from '../gemeinsam/RapportEditor';
import { ProjektWahl, useAktiveProjekte } from '../gemeinsam/ProjektWahl';
import { useStunden } from '../store';
import { AnpassungFeld } from './AnpassungFeld';
import {
  anpassungVon, eingaben, ersterEintrag, mitSaver, personMinuten, summenZeile, ueberschreibungen, waehlePerson, weitererEintrag,
  type Anpassung, type KolonnenEintrag,
} from './kolonne';

const eintraegeText = (n: number) => (n === 1 ? '1 Eintrag' : `${n} Einträge`);

export function KolonnenFormular({ einzeln: allein = false }: { einzeln?: boolean }) {
  const { profile, organization, session } = useAuth();
  const store = useStunden();
  const { getProject } = useProjects();
  const ich = session?.user.id ?? '';
  const v = useMemo(() => vorgabenAus(profile), [profile]);
  const werkstatt = werkstattName(organization);
  const projekte = useAktiveProjekte();
  const [datum, setDatum] = useState(() => toDateStr(new Date()));
  const [liste, setListe] = useState<KolonnenEintrag[]>(() => [ersterEintrag(v)]);
  const [gewaehlt, setGewaehlt] = useState<string[]>(ich ? [ich] : []);
  const [anpassungen, setAnpassungen] = useState<Map<string, Anpassung>>(new Map());
  const [offen, setOffen] = useState<string | null>(null);
  const [wahlFuer, setWahlFuer] = useState<string | null>(null);
  const [zaehler, setZaehler] = useState<Map<string, number>>(new Map());
  const [konflikte, setKonflikte] = useState<{ name: string; count: number }[] | null>(null);
  const [vorschau, setVorschau] = useState(false);
  const [speichert, setSpeichert] = useState(false);
  const [erfolg, setErfolg] = useState<string | null>(null);

  // The saver first; added back whenever the list changes.
  const leute = useMemo(() => {
    const ichSelbst = store.orgMembers.find((m) => m.id === ich) ?? { id: ich, name: profile?.name ?? '', job_title: profile?.job_title ?? null };
    return [ichSelbst, ...store.orgMembers.filter((m) => m.id !== ich)];
  }, [store.orgMembers, ich, profile?.name, profile?.job_title]);
  useEffect(() => setGewaehlt((g) => mitSaver(g, ich, allein)), [leute, ich, allein]);

  const leseZaehler = async () => {
    const k = await store.checkConflicts(leute.map((l) => l.id), datum);
    setZaehler(new Map(k.map((x) => [x.userId, x.count])));
  };
  useEffect(() => {
    void leseZaehler();
  }, [datum, leute]);

  const name = (id: string) => leute.find((l) => l.id === id)?.name || 'Unbekannt';
  const projektName = (id: string) => projekte.find((p) => p.id === id)?.name ?? '';
  const einzeln = liste.length === 1;
  const o = einzeln && !allein ? ueberschreibungen(anpassungen, liste[0]!, gewaehlt, projektName, werkstatt) : {};
  const aendere = (key: string, teil: Partial<KolonnenEintrag>) => setListe((l) => l.map((e) => (e.key === key ? { ...e, ...teil } : e)));
  const wahl = liste.find((e) => e.key === wahlFuer);

  const stempeln = async () => {
    if (liste.some((e) => !e.projectId && !e.site.trim()))
      return Alert.alert('Projekt fehlt', 'Bitte wähle für jeden Eintrag ein Projekt oder gib einen Namen ein.');
    const k = await store.checkConflicts(gewaehlt, datum);
    if (k.length > 0) setKonflikte(k);
    else setVorschau(true);
  };
  const speichern = async (skipExisting: boolean) => {
    setKonflikte(null);
    setVorschau(false);
    setSpeichert(true);
    const r = await store.saveDayForUsers(datum, eingaben(liste), gewaehlt, o, { skipExisting });
    setSpeichert(false);
    if (r.succeeded.length > 0) {
      setErfolg(`Erfolgreich für ${r.succeeded.length} Mitarbeiter gestempelt`);
      setTimeout(() => setErfolg(null), 3000);
      setGewaehlt([ich]);
      setAnpassungen(new Map());
      void leseZaehler();
    }
    if (r.failed.length > 0 && !r.fehler) Alert.alert('Fehler', `${r.failed.length} Einträge konnten nicht gespeichert werden.`);
  };

  return (
    <section className="karte st-karte" data-testid="kolonnenformular">
      <div className="st-datum">
        <Knopf art="text" aria-label="Vorheriger Tag" onClick={() => setDatum(toDateStr(addDays(parseDateStr(datum)!, -1)))}>
          ‹
        </Knopf>
        <strong data-testid="kolonne-datum">{formatDateLongDE(parseDateStr(datum)!)}</strong>
        <Knopf art="text" aria-label="Nächster Tag" onClick={() => setDatum(toDateStr(addDays(parseDateStr(datum)!, 1)))}>
          ›
        </Knopf>
        <Knopf art="text" onClick={() => setDatum(toDateStr(new Date()))}>
          Heute
        </Knopf>
        <Eingabe type="date" aria-label="Datum" value={datum} onChange={(e) => e.target.value && setDatum(e.target.value)} />
      </div>

      <h3>{einzeln ? 'Projekt & Zeiten' : `Einträge (${liste.length})`}</h3>
      {liste.map((e, i) => (
        <div key={e.key} className="st-zeile" data-testid="kolonne-eintrag">
          {!einzeln && (
            <div className="st-zeile-kopf">
              <strong>Eintrag {i + 1}</strong>
              <Knopf art="text" onClick={() => setListe((l) => l.filter((x) => x.key !== e.key))}>
                Entfernen
              </Knopf>
            </div>
          )}
          <Knopf art="sekundaer" onClick={() => setWahlFuer(e.key)}>
            {e.projectId || (werkstatt && e.site === werkstatt) ? e.site : 'Projekt wählen'}
          </Knopf>
          {!e.projectId && (
            <Feld label="Freitext">
              <Eingabe value={e.site} placeholder="oder Freitext eingeben ..." onChange={(ev) => aendere(e.key, { site: ev.target.value })} />
            </Feld>
          )}
          <div className="st-zeiten">
            <Feld label="Von">
              <Eingabe value={e.from} onChange={(ev) => aendere(e.key, { from: ev.target.value })} />
            </Feld>
            <Feld label="Bis">
              <Eingabe value={e.to} onChange={(ev) => aendere(e.key, { to: ev.target.value })} />
            </Feld>
            <Feld label="Pause (min)">
              <Eingabe value={e.pause} inputMode="numeric" onChange={(ev) => aendere(e.key, { pause: ev.target.value })} />
            </Feld>
          </div>
          {einzeln && <RapportEditor projectId={e.projectId} spanne={e} wert={e.rapport} onChange={(rapport) => aendere(e.key, { rapport })} />}
          <MaschinenWahl wert={e.maschinen} onChange={(maschinen) => aendere(e.key, { maschinen })} />
        </div>
      ))}
      <Knopf
        art="sekundaer"
        onClick={() => {
          setListe((l) => [...l, weitererEintrag(l, v)]);
          setAnpassungen(new Map());
        }}
      >
        Eintrag hinzufügen
      </Knopf>

      <h3>{allein ? 'Mitarbeiter (einzeln)' : 'Mitarbeiter'}</h3>
      {!allein && (
        <div className="st-chips">
          <button onClick={() => setGewaehlt(leute.map((l) => l.id))}>Alle auswählen</button>
          <button onClick={() => setGewaehlt([])}>Keine auswählen</button>
        </div>
      )}
      {leute.length <= 1 && <p className="st-sub">Keine weiteren Mitarbeiter im Betrieb</p>}
      <ul className="st-leute">
        {leute.map((l) => {
          const an = gewaehlt.includes(l.id);
          const a = anpassungen.get(l.id);
          return (
            <li key={l.id} data-testid="kolonne-person">
              <label className="st-person">
                <input
                  type={allein ? 'radio' : 'checkbox'}
                  name={allein ? 'kolonne-person' : undefined}
                  checked={an}
                  onChange={() => setGewaehlt((g) => waehlePerson(g, l.id, allein))}
                />
                <span>
                  {l.name}
                  {o[l.id] && <span className="st-marke" title="Eigene Zeiten"> ●</span>}
                  {l.job_title && <small> · {l.job_title}</small>}
                  {zaehler.get(l.id) ? <small className="st-warnung"> · {eintraegeText(zaehler.get(l.id)!)}</small> : null}
                </span>
              </label>
              {an && einzeln && !allein && (
                <Knopf art="text" onClick={() => setOffen(offen === l.id ? null : l.id)}>
                  Individuelle Anpassung
                </Knopf>
              )}
              {an && einzeln && !allein && offen === l.id && (
                <AnpassungFeld
                  wert={a ?? anpassungVon(liste[0]!)}
                  werkstatt={werkstatt}
                  projekte={projekte}
                  onChange={(neu) => setAnpassungen((m) => new Map(m).set(l.id, neu))}
                />
              )}
            </li>
          );
        })}
      </ul>

      <p className="st-summe" data-testid="kolonne-summe">
        {summenZeile(liste, gewaehlt, o)}
      </p>
      {erfolg && <p className="st-erfolg">{erfolg}</p>}
      <Knopf breit disabled={gewaehlt.length === 0 || speichert} onClick={() => void stempeln()}>
        Für {gewaehlt.length} Mitarbeiter stempeln
      </Knopf>

      {wahl && (
        <ProjektWahl
          titel="Projekt wählen"
          aktuell={wahl.projectId}
          werkstatt={werkstatt}
          onClose={() => setWahlFuer(null)}
          onWahl={(x) => {
            aendere(wahl.key, { ...x, ...projektWechsel(wahl, x.projectId, x.projectId ? getProject(x.projectId) : null) });
            setWahlFuer(null);
          }}
        />
      )}
      {konflikte && (
        <Fenster titel="Bestehende Einträge gefunden" onClose={() => setKonflikte(null)}>
          <ul>
            {konflikte.map((k) => (
              <li key={k.name}>
                {k.name}: {k.count} {k.count === 1 ? 'Eintrag' : 'Einträge'}
              </li>
            ))}
          </ul>
          <div className="fenster-fuss">
            <Knopf art="sekundaer" onClick={() => void speichern(true)}>
              Überspringen
            </Knopf>
            <Knopf onClick={() => void speichern(false)}>Überschreiben</Knopf>
          </div>
        </Fenster>
      )}
      {vorschau && (
        <Fenster titel="Vorschau" onClose={() => setVorschau(false)}>
          <div data-testid="kolonne-vorschau">
            <p>{formatDateLongDE(parseDateStr(datum)!)}</p>
            {liste.map((e) => (
              <p key={e.key}>
                {e.site || 'Kein Projekt'} {e.from} - {e.to} · Pause {e.pause || 0} min · {formatHours(personMinuten([e], undefined))}
              </p>
            ))}
            <h4>Mitarbeiter ({gewaehlt.length})</h4>
            {gewaehlt.map((id) => {
              const x = o[id];
              return (
                <p key={id} data-testid="vorschau-person">
                  {name(id)}: {formatHours(personMinuten(liste, x))}
                  {x && ` (${x.from}–${x.to}${x.projectId !== undefined ? `, ${x.site || 'Freitext'}` : ''})`}
                </p>
              );
            })}
            <p>
              <strong>Gesamt: {formatHours(gewaehlt.reduce((s, id) => s + personMinuten(liste, o[id]), 0))}</strong>
            </p>
          </div>
          <div className="fenster-fuss">
            <Knopf art="sekundaer" onClick={() => setVorschau(false)}>
              Bearbeiten
            </Knopf>
            <Knopf onClick={() => void speichern(false)}>Bestätigen</Knopf>
          </div>
        </Fenster>
      )}
    </section>
  );
}
