// The Go form of an absence of the signed-in user: quick absence on the entry tab and the
// "Abwesend" tab's dialog. A failure keeps everything typed.
import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { ABSENCE_TEXTE, ABSENCE_TYPES, antragGesendetText, eingetragenText } from '../../core/absences';
import { toDateStr } from '../../core/calendar';
import { Alert } from '../../frame/dialog/meldung';
import { Eingabe, Feld, Knopf, Schalter } from '../../ui';
import { speichereGo } from './operationen';
import { formularAus, goZeile, leeresFormular, type Abwesenheit, type GoFormular, type Sicht } from './regeln';
import './abwesenheiten.css';

export function TypWahl({ wert, onChange }: { wert: string; onChange(type: string): void }) {
  return (
    <div className="abw-typen" role="group" aria-label="Art">
      {ABSENCE_TYPES.map((t) => (
        <button key={t} type="button" aria-pressed={wert === t} onClick={() => onChange(t)}>
          {t}
        </button>
      ))}
    </div>
  );
}

export function StatusWahl({ wert, onChange }: { wert: string; onChange(s: 'genommen' | 'geplant'): void }) {
  return (
    <div className="segmente" role="group" aria-label="Status">
      <button type="button" aria-pressed={wert === 'genommen'} onClick={() => onChange('genommen')}>
        Genommen
      </button>
      <button type="button" aria-pressed={wert === 'geplant'} onClick={() => onChange('geplant')}>
        Geplant
      </button>
    </div>
  );
}

export function AbwesenheitFormular({
  sicht,
  abwesenheit,
  onGespeichert,
  onAbbrechen,
}: {
  sicht: Sicht;
  abwesenheit?: Abwesenheit;
  onGespeichert(zeile: Abwesenheit): void;
  onAbbrechen?: () => void;
}) {
  const { profile, organization } = useAuth();
  const [f, setF] = useState<GoFormular>(() => (abwesenheit ? formularAus(abwesenheit) : leeresFormular(toDateStr(new Date()))));
  const [speichert, setSpeichert] = useState(false);
  const setze = (teil: Partial<GoFormular>) => setF((alt) => ({ ...alt, ...teil }));

  const speichern = async () => {
    if (!organization || speichert) return;
    setSpeichert(true);
    const r = await speichereGo(f, { organizationId: organization.id, role: profile?.role, sicht, id: abwesenheit?.id });
    setSpeichert(false);
    if (!r.ok) {
      Alert.alert(r.meldung.titel, r.meldung.text);
      return;
    }
    const z = goZeile(f, profile?.role);
    if (r.zeile.approval_status === 'beantragt')
      Alert.alert(ABSENCE_TEXTE.ANTRAG_GESENDET!, antragGesendetText(z.type, z.from_date, z.to_date, z.hours));
    else Alert.alert(ABSENCE_TEXTE.GESPEICHERT!, eingetragenText(z.type, z.from_date, z.to_date, z.hours));
    onGespeichert(r.zeile);
    if (!abwesenheit) setF(leeresFormular(toDateStr(new Date())));
  };

  return (
    <div className="abw-formular" data-testid="abwesenheit-formular">
      <TypWahl wert={f.type} onChange={(type) => setze({ type })} />
      <div className="segmente" role="group" aria-label="Dauer">
        <button type="button" aria-pressed={!f.zeitraum} onClick={() => setze({ zeitraum: false })}>
          Einzeltag
        </button>
        <button type="button" aria-pressed={f.zeitraum} onClick={() => setze({ zeitraum: true })}>
          Zeitraum
        </button>
      </div>
      <div className="abw-daten">
        <Feld label={f.zeitraum ? 'Von' : 'Datum'}>
          <Eingabe type="date" value={f.von} onChange={(e) => setze({ von: e.target.value })} required />
        </Feld>
        {f.zeitraum && (
          <Feld label="Bis">
            <Eingabe type="date" value={f.bis} onChange={(e) => setze({ bis: e.target.value })} required />
          </Feld>
        )}
      </div>
      {f.type === 'Urlaub' && <StatusWahl wert={f.status} onChange={(status) => setze({ status })} />}
      <Schalter label="stundenweise" an={f.stundenweise} onChange={(stundenweise) => setze({ stundenweise })} />
      {f.stundenweise && (
        <Feld label="Stunden">
          <Eingabe inputMode="decimal" value={f.stunden} placeholder="z. B. 4" onChange={(e) => setze({ stunden: e.target.value })} />
        </Feld>
      )}
      <Feld label="Notiz">
        <Eingabe value={f.note} onChange={(e) => setze({ note: e.target.value })} />
      </Feld>
      <div className="dialog-knoepfe">
        {onAbbrechen && (
          <Knopf art="sekundaer" onClick={onAbbrechen}>
            Abbrechen
          </Knopf>
        )}
        <Knopf onClick={() => void speichern()} disabled={speichert || !f.von || (f.zeitraum && !f.bis)}>
          Speichern
        </Knopf>
      </div>
    </div>
  );
}

/** The form as a dialog over the screen. */
export function AbwesenheitDialog(props: Parameters<typeof AbwesenheitFormular>[0]) {
  return (
    <div className="abw-flaeche" role="presentation">
      <div className="abw-dialog" role="dialog" aria-modal="true" aria-label="Abwesenheit">
        <h2>{props.abwesenheit ? 'Abwesenheit bearbeiten' : 'Abwesenheit eintragen'}</h2>
        <AbwesenheitFormular {...props} />
      </div>
    </div>
  );
}
