// Editing one finished stamp (times, pause, note, activity) or removing it; an edit whose
// times overlap another stamp of the day is refused.
import { useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { overlapText, removeQuestion } from '../../../core/stamp';
import { Alert } from '../../../frame/dialog/meldung';
import { Auswahl, Eingabe, Feld, Fenster, Knopf } from '../../../ui';
import { ZahlAuswahl } from './Einstellungen';
import type { Stempel } from './stempel';

const STUNDEN = Array.from({ length: 24 }, (_, h) => String(h).padStart(2, '0'));
const MINUTEN = ['00', '15', '30', '45'];
const PAUSEN = Array.from({ length: 25 }, (_, i) => i * 5);

export function Uhrzeit({ label, wert, onChange }: { label: string; wert: string; onChange(w: string): void }) {
  const [h = '00', m = '00'] = wert.split(':');
  const minuten = MINUTEN.includes(m) ? MINUTEN : [...MINUTEN, m].sort();
  return (
    <div className="st-uhrzeit">
      <Feld label={`${label} Stunde`}>
        <Auswahl value={h.padStart(2, '0')} onChange={(e) => onChange(`${e.target.value}:${m}`)}>
          {STUNDEN.map((x) => (
            <option key={x}>{x}</option>
          ))}
        </Auswahl>
      </Feld>
      <Feld label={`${label} Minute`}>
        <Auswahl value={m} onChange={(e) => onChange(`${h.padStart(2, '0')}:${e.target.value}`)}>
          {minuten.map((x) => (
            <option key={x}>{x}</option>
          ))}
        </Auswahl>
      </Feld>
    </div>
  );
}

const naechstePause = (min: number) => PAUSEN.reduce((a, b) => (Math.abs(b - min) < Math.abs(a - min) ? b : a), 0);

export function StempelBearbeiten({
  liste,
  index,
  onSpeichern,
  onEntfernen,
  onClose,
}: {
  liste: readonly Stempel[];
  index: number;
  onSpeichern(st: Stempel): void;
  onEntfernen(): void;
  onClose(): void;
}) {
  const { organization } = useAuth();
  const st = liste[index];
  const [von, setVon] = useState(st.roundedFrom);
  const [bis, setBis] = useState(st.roundedTo ?? st.roundedFrom);
  const [pause, setPause] = useState(naechstePause(st.pauseMin));
  const [notiz, setNotiz] = useState(st.note ?? '');
  const [taetigkeit, setTaetigkeit] = useState(st.taetigkeit ?? '');
  const ueberschneidung = overlapText(von, bis, liste, index);

  const entfernen = () =>
    Alert.alert('Eintrag löschen', removeQuestion(st.site), [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Löschen', style: 'destructive', onPress: onEntfernen },
    ]);

  return (
    <Fenster
      titel="Stempel bearbeiten"
      onClose={onClose}
      aktion={{
        text: 'Übernehmen',
        disabled: !!ueberschneidung,
        onClick: () => onSpeichern({ ...st, roundedFrom: von, roundedTo: bis, pauseMin: pause, note: notiz, taetigkeit }),
      }}
    >
      <p>
        <strong>{st.site || 'Ohne Projekt'}</strong>
      </p>
      <Uhrzeit label="Von" wert={von} onChange={setVon} />
      <Uhrzeit label="Bis" wert={bis} onChange={setBis} />
      {ueberschneidung && <p className="st-fehler">{ueberschneidung}</p>}
      <ZahlAuswahl label="Pause (min)" wert={pause} optionen={PAUSEN} text={String} onChange={setPause} />
      <Feld label="Notiz (optional)">
        <Eingabe value={notiz} onChange={(e) => setNotiz(e.target.value)} />
      </Feld>
      {organization?.taetigkeit_enabled && (
        <Feld label="Tätigkeit (optional)">
          <Eingabe value={taetigkeit} onChange={(e) => setTaetigkeit(e.target.value)} placeholder="z.B. Dachstuhl aufstellen" />
        </Feld>
      )}
      <Knopf art="gefahr" onClick={entfernen}>
        Eintrag löschen
      </Knopf>
    </Fenster>
  );
}

/** The editor for one stamp of a list; an accepted edit or removal hands on the changed list. */
export function ListenBearbeiten({
  liste,
  index,
  onAendern,
  onClose,
}: {
  liste: readonly Stempel[];
  index: number;
  onAendern(l: Stempel[]): void;
  onClose(): void;
}) {
  if (!liste[index]) return null;
  const fertig = (l: Stempel[]) => {
    onClose();
    onAendern(l);
  };
  return (
    <StempelBearbeiten
      liste={liste}
      index={index}
      onClose={onClose}
      onSpeichern={(st) => fertig(liste.map((x, i) => (i === index ? st : x)))}
      onEntfernen={() => fertig(liste.filter((_, i) => i !== index))}
    />
  );
}
