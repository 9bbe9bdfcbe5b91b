// "Stempel-Einstellungen": the automatic pause and the stamp reminder, both kept on the device.
import { useEffect, useState } from 'react';
import { AUTO_PAUSE_AFTER_OPTIONS, AUTO_PAUSE_MINUTES_OPTIONS, type AutoPauseRule } from '../../../core/timecalc';
import { Auswahl, Feld, Fenster, Schalter } from '../../../ui';
import { leseAutoPause, leseStempelErinnerung, speichereAutoPause, speichereStempelErinnerung, type StempelErinnerung } from './regeln';

const ABENDS = [18, 19, 20, 21, 22, 23];
const HOECHSTENS = [8, 9, 10, 11, 12, 14];

/** A labelled choice among numbers, each shown with its text. */
export function ZahlAuswahl({ label, wert, optionen, text, onChange }: { label: string; wert: number; optionen: readonly number[]; text(n: number): string; onChange(n: number): void }) {
  return (
    <Feld label={label}>
      <Auswahl value={wert} onChange={(e) => onChange(Number(e.target.value))}>
        {optionen.map((n) => (
          <option key={n} value={n}>
            {text(n)}
          </option>
        ))}
      </Auswahl>
    </Feld>
  );
}

export function StempelErinnerungFelder({ regel, onChange }: { regel: StempelErinnerung; onChange(r: StempelErinnerung): void }) {
  return (
    <>
      <Schalter label="Erinnerung bei aktivem Stempel" an={regel.enabled} onChange={(enabled) => onChange({ ...regel, enabled })} />
      {regel.enabled && (
        <>
          <ZahlAuswahl label="Ab welcher Uhrzeit?" wert={regel.eveningHour} optionen={ABENDS} text={(h) => `${h}:00`} onChange={(eveningHour) => onChange({ ...regel, eveningHour })} />
          <ZahlAuswahl label="Nach wie vielen Stunden?" wert={regel.maxHours} optionen={HOECHSTENS} text={(h) => `${h} h`} onChange={(maxHours) => onChange({ ...regel, maxHours })} />
        </>
      )}
    </>
  );
}

export function Einstellungen({ onGespeichert, onClose }: { onGespeichert(): void; onClose(): void }) {
  const [pause, setPause] = useState<AutoPauseRule | null>(null);
  const [erinnerung, setErinnerung] = useState<StempelErinnerung | null>(null);
  useEffect(() => {
    void Promise.all([leseAutoPause(), leseStempelErinnerung()]).then(([p, e]) => {
      setPause(p);
      setErinnerung(e);
    });
  }, []);
  async function speichern() {
    if (!pause || !erinnerung) return;
    await Promise.all([speichereAutoPause(pause), speichereStempelErinnerung(erinnerung)]);
    onGespeichert();
  }
  return (
    <Fenster titel="Stempel-Einstellungen" onClose={onClose} aktion={{ text: 'Speichern', disabled: !pause, onClick: () => void speichern() }}>
      {pause && erinnerung && (
        <>
          <Schalter label="Automatische Pause" an={pause.enabled} onChange={(enabled) => setPause({ ...pause, enabled })} />
          {pause.enabled && (
            <>
              <ZahlAuswahl label="Ab wie vielen Stunden?" wert={pause.afterMinutes} optionen={AUTO_PAUSE_AFTER_OPTIONS} text={(m) => `${m / 60} h`} onChange={(afterMinutes) => setPause({ ...pause, afterMinutes })} />
              <ZahlAuswahl label="Pause in Minuten" wert={pause.pauseMinutes} optionen={AUTO_PAUSE_MINUTES_OPTIONS} text={(m) => `${m} min`} onChange={(pauseMinutes) => setPause({ ...pause, pauseMinutes })} />
            </>
          )}
          <StempelErinnerungFelder regel={erinnerung} onChange={setErinnerung} />
        </>
      )}
    </Fenster>
  );
}
