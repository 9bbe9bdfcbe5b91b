// The stamp clock of the Go hours screen: choose a place, stamp in, pause, switch, stamp out,
// today's list and the unconfirmed lists of earlier days, and the review.
import { useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { fmtDay } from '../../../core/format';
import { mainButtonText } from '../../../core/stamp';
import { Alert } from '../../../frame/dialog/meldung';
import { Knopf } from '../../../ui';
import { useAktiveProjekte } from '../gemeinsam/ProjektWahl';
import { leseLetztenOrt, merkeOrt, werkstattName } from '../gemeinsam/orte';
import { useKategorien } from '../ops/useKategorien';
import { AktiverStempel } from './AktiverStempel';
import { Einstellungen } from './Einstellungen';
import { OrtWahl } from './OrtWahl';
import { Pruefung } from './Pruefung';
import { merkeZuletzt } from './regeln';
import { StatusFrage } from './StatusFrage';
import { StempelListe } from './StempelListe';
import type { Ort } from './stempel';
import { useStempeluhr } from './useStempeluhr';
import { Voreinstellungen } from './Voreinstellungen';
import './stempeln.css';

const GESPEICHERT_MS = 2000;
const KEINE: never[] = [];

export function Stempeluhr() {
  const uhr = useStempeluhr();
  const { organization } = useAuth();
  const werkstatt = werkstattName(organization);
  const projekte = useAktiveProjekte();
  const { rapport } = useKategorien();
  const [ort, setOrt] = useState<Ort | null>(null);
  const [kategorien, setKategorien] = useState<string[]>([]);
  const [wahl, setWahl] = useState<'ein' | 'um' | null>(null);
  const [pruefDatum, setPruefDatum] = useState<string | null>(null);
  const [gespeichert, setGespeichert] = useState(false);
  const [dialog, setDialog] = useState<'einstellungen' | 'voreinstellungen' | null>(null);
  const [statusFuer, setStatusFuer] = useState<{ id: string; name: string } | null>(null);
  const z = uhr.zustand;

  // The last place is offered again while it still exists.
  useEffect(() => {
    if (ort) return;
    void leseLetztenOrt().then((l) => {
      if (l?.type === 'werkstatt' && werkstatt) setOrt({ projectId: null, site: werkstatt });
      if (l?.type === 'project' && projekte.some((p) => p.id === l.projectId)) setOrt({ projectId: l.projectId, site: l.name });
    });
  }, [ort, werkstatt, projekte]);

  useEffect(() => {
    if (!gespeichert) return;
    const t = window.setTimeout(() => setGespeichert(false), GESPEICHERT_MS);
    return () => window.clearTimeout(t);
  }, [gespeichert]);

  const merke = (o: Ort) => {
    if (o.projectId) {
      merkeOrt({ type: 'project', projectId: o.projectId, name: o.site });
      void merkeZuletzt(o.projectId);
    } else if (o.site === werkstatt) merkeOrt({ type: 'werkstatt' });
  };

  if (!z) return <section className="karte st-karte">Lädt…</section>;

  const einstempeln = () => {
    if (!ort) return Alert.alert('Projekt wählen', 'Bitte wähle zuerst ein Projekt aus.');
    void uhr.stempleEin(ort, ort.projectId ? kategorien : []);
  };
  const verwerfen = () =>
    Alert.alert('Laufenden Stempel verwerfen?', 'Der gespeicherte Stempel ist unlesbar. Verwirfst du ihn, ist er verloren.', [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Verwerfen', style: 'destructive', onPress: () => void uhr.verwerfeUnlesbar() },
    ]);
  const pruefListe = pruefDatum === uhr.heute ? z.heute : (z.offen.find((t) => t.datum === pruefDatum)?.stempel ?? KEINE);
  const haupt = mainButtonText({ running: !!z.aktiv, hasStamps: z.heute.length > 0, reviewOpen: false, saved: gespeichert, colleagues: 0 });

  return (
    <div className="st-stempeluhr" data-testid="stempeluhr">
      {z.fehler.map((f) => (
        <p key={f} className="st-fehler" role="alert">
          {f}
        </p>
      ))}
      {z.aktivUnlesbar && (
        <Knopf art="gefahr" onClick={verwerfen}>
          Laufenden Stempel verwerfen
        </Knopf>
      )}

      {z.offen.map((t) => (
        <div key={t.datum}>
          <StempelListe
            titel={`Unbestätigte Stempel vom ${fmtDay(t.datum)}`}
            liste={t.stempel}
            onAendern={(l) => void uhr.setzeListe(t.datum, l)}
          />
          <Knopf art="sekundaer" onClick={() => setPruefDatum(t.datum)}>
            {`Stempel vom ${fmtDay(t.datum)} bestätigen`}
          </Knopf>
        </div>
      ))}

      {z.aktiv ? (
        <AktiverStempel
          stempel={z.aktiv}
          pausenSchritt={uhr.pausenSchritt}
          onPause={() => void uhr.pause()}
          onWeiter={() => void uhr.weiterArbeiten()}
          onUmstempeln={() => setWahl('um')}
          onAusstempeln={() =>
            void uhr.stempleAus().then((id) => {
              const p = projekte.find((x) => x.id === id);
              if (p) setStatusFuer({ id: p.id, name: p.name });
            })
          }
        />
      ) : (
        <section className="karte st-karte">
          <Knopf art="sekundaer" breit onClick={() => setWahl('ein')} aria-label="Ort wählen">
            {ort ? ort.site : 'Projekt wählen'}
          </Knopf>
          {ort?.projectId && rapport.length > 0 && (
            <div className="segmente" role="group" aria-label="Rapport">
              {rapport.map((k) => {
                const an = kategorien.includes(k.id);
                return (
                  <button key={k.id} aria-pressed={an} onClick={() => setKategorien(an ? kategorien.filter((x) => x !== k.id) : [...kategorien, k.id])}>
                    {k.name}
                  </button>
                );
              })}
            </div>
          )}
          <Knopf breit disabled={z.aktivUnlesbar} onClick={einstempeln}>
            Einstempeln
          </Knopf>
        </section>
      )}

      {z.heute.length > 0 ? (
        <StempelListe titel={`Heutige Stempel (${z.heute.length})`} liste={z.heute} onAendern={(l) => void uhr.setzeListe(uhr.heute, l)} />
      ) : (
        !z.aktiv && (
          <p className="st-sub">
            Stempel dich ein, wenn du loslegst.
            <br />
            Abends bestätigst du alle Einträge.
          </p>
        )
      )}
      {gespeichert && <p className="st-erfolg">Einträge gespeichert!</p>}

      <div className="st-knoepfe">
        <Knopf art="text" onClick={() => setDialog('einstellungen')}>
          Stempel-Einstellungen
        </Knopf>
        <Knopf art="text" onClick={() => setDialog('voreinstellungen')}>
          Voreinstellungen
        </Knopf>
      </div>
      {haupt && (
        <div className="st-haupt">
          <Knopf breit disabled={gespeichert} onClick={() => setPruefDatum(uhr.heute)}>
            {haupt}
          </Knopf>
        </div>
      )}

      {wahl && (
        <OrtWahl
          titel={wahl === 'um' ? 'Umstempeln auf…' : 'Projekt wählen'}
          werkstatt={werkstatt}
          bestaetigen={wahl === 'um' ? (name) => `Umstempeln auf „${name}"` : undefined}
          onClose={() => setWahl(null)}
          onWahl={(o) => {
            merke(o);
            setWahl(null);
            if (wahl === 'um') void uhr.stempleUm(o);
            else {
              setOrt(o);
              setKategorien([]);
            }
          }}
        />
      )}
      {pruefDatum && (
        <Pruefung
          datum={pruefDatum}
          liste={pruefListe}
          pausenSchritt={uhr.pausenSchritt}
          rapportKategorien={rapport}
          onClose={() => setPruefDatum(null)}
          onGespeichert={async () => {
            await uhr.setzeListe(pruefDatum, []);
            setGespeichert(true);
          }}
        />
      )}
      {statusFuer && <StatusFrage projekt={statusFuer} onClose={() => setStatusFuer(null)} />}
      {dialog === 'einstellungen' && <Einstellungen onClose={() => setDialog(null)} onGespeichert={() => setDialog(null)} />}
      {dialog === 'voreinstellungen' && <Voreinstellungen onClose={() => setDialog(null)} />}
    </div>
  );
}
