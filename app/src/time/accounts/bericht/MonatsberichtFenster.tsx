// "Monatsbericht" of one person and month: figures from core, hours per project, absences,
// later changes, and the document as PDF.
import { useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { toDateStr } from '../../../core/calendar';
import { abschlussZeile, monatsberichtHtml, zeitpunktText } from '../../../core/documents';
import { formatHours } from '../../../core/timecalc';
import { printToFileAsync, shareAsync } from '../../../desktop';
import { Fenster, Icon, Knopf, Spinner } from '../../../ui';
import { monatText, verschiebeMonat } from '../abschlussListe';
import { aenderungsBloecke, berichtKopf, berichtZahlen, type BerichtDaten } from './bloecke';
import { ladeBericht } from './laden';

export interface BerichtAuftrag {
  userId: string;
  jahr: number;
  monat: number;
}

function Kachel({ titel, wert, farbe }: { titel: string; wert: string; farbe?: string }) {
  return (
    <div className="karte" style={{ padding: 10 }}>
      <div className="kachel-titel">{titel}</div>
      <strong style={{ fontSize: 18, color: farbe }}>{wert}</strong>
    </div>
  );
}

export function MonatsberichtFenster({ auftrag, onClose }: { auftrag: BerichtAuftrag; onClose(): void }) {
  const { organization } = useAuth();
  const orgId = organization?.id;
  const [daten, setDaten] = useState<BerichtDaten | null>(null);
  const [druckt, setDruckt] = useState(false);
  const { userId } = auftrag;
  const [{ jahr, monat }, setMonat] = useState({ jahr: auftrag.jahr, monat: auftrag.monat });

  useEffect(() => {
    if (!orgId) return;
    let aktuell = true;
    setDaten(null);
    void ladeBericht(orgId, userId, jahr, monat).then((d) => aktuell && setDaten(d));
    return () => {
      aktuell = false;
    };
  }, [orgId, userId, jahr, monat]);

  const titel = `Monatsbericht ${monatText(jahr, monat)}`;
  if (!daten) {
    return (
      <Fenster titel={titel} onClose={onClose} breit>
        <Spinner />
      </Fenster>
    );
  }
  const zahlen = berichtZahlen(daten, organization, toDateStr(new Date()));
  const bloecke = aenderungsBloecke(daten);
  const kopf = berichtKopf(daten, organization);
  const saldoFarbe = zahlen.saldoMin > 0 ? 'var(--success)' : zahlen.saldoMin < 0 ? 'var(--error)' : undefined;

  const alsPdf = async () => {
    setDruckt(true);
    try {
      await shareAsync(await printToFileAsync(monatsberichtHtml(kopf, zahlen, bloecke)));
    } catch (e) {
      console.error('[Monatsbericht] PDF fehlgeschlagen:', e);
    } finally {
      setDruckt(false);
    }
  };

  return (
    <Fenster titel={titel} onClose={onClose} breit>
      <div data-testid="monatsbericht" style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
        <div style={{ display: 'flex', gap: 8 }}>
          <Knopf art="sekundaer" aria-label="Vorheriger Monat" onClick={() => setMonat(verschiebeMonat(jahr, monat, -1))}>
            <Icon name="chevron-back-outline" size={18} />
          </Knopf>
          <Knopf art="sekundaer" aria-label="Nächster Monat" onClick={() => setMonat(verschiebeMonat(jahr, monat, 1))}>
            <Icon name="chevron-forward-outline" size={18} />
          </Knopf>
        </div>
        <div>
          <strong>{daten.person.name}</strong>
          <p style={{ margin: '4px 0 0' }} data-testid="bericht-abschluss">
            {daten.abschluss
              ? `${abschlussZeile(kopf)} – dieser Monat ist schreibgeschützt.`
              : 'Dieser Monat ist noch nicht abgeschlossen.'}
          </p>
        </div>
        <div style={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fill, minmax(110px, 1fr))', gap: 8 }}>
          <Kachel titel="Ist" wert={formatHours(zahlen.istMin)} />
          <Kachel titel="Soll" wert={formatHours(zahlen.sollMin)} />
          <Kachel titel="Saldo" wert={zahlen.saldoText} farbe={saldoFarbe} />
          <Kachel titel="Pausen" wert={formatHours(zahlen.pausenMin)} />
          <Kachel titel="Tage erfasst" wert={String(zahlen.tageErfasst)} />
          <Kachel titel="Vollständig" wert={`${zahlen.vollstaendig.prozent}%`} />
        </div>
        {zahlen.baustellen.length > 0 && (
          <section>
            <p className="abschnitt-titel">Stunden nach Projekt</p>
            {zahlen.baustellen.map((b) => (
              <div key={b.site} style={{ display: 'flex', justifyContent: 'space-between' }}>
                <span>{b.site}</span>
                <span>{formatHours(b.minutes)}</span>
              </div>
            ))}
          </section>
        )}
        {zahlen.abwesenheiten.length > 0 && (
          <section>
            <p className="abschnitt-titel">Abwesenheiten</p>
            {zahlen.abwesenheiten.map((a) => (
              <div key={a.type}>
                {a.type}: {a.days} {a.days === 1 ? 'Tag' : 'Tage'}
              </div>
            ))}
          </section>
        )}
        <section data-testid="nachtraegliche-aenderungen">
          <p className="abschnitt-titel">Nachträgliche Änderungen</p>
          <p className="st-sub" style={{ margin: '2px 0 6px' }}>
            Alle Korrekturen an den Stunden dieses Monats – transparent nachvollziehbar.
          </p>
          {bloecke.length === 0 ? (
            <p>Keine nachträglichen Änderungen.</p>
          ) : (
            bloecke.map((b, i) => (
              <div key={i} className="karte" style={{ padding: 8, marginBottom: 6 }} data-testid="aenderung">
                <small>
                  {zeitpunktText(b.zeitpunkt)}
                  {b.bearbeiter && ` · ${b.bearbeiter}`}
                </small>
                {b.zeilen.map((z) => (
                  <div key={z}>{z}</div>
                ))}
              </div>
            ))
          )}
        </section>
        <Knopf onClick={() => void alsPdf()} disabled={druckt}>
          {druckt ? 'Erstelle PDF…' : 'Als PDF exportieren'}
        </Knopf>
      </div>
    </Fenster>
  );
}
