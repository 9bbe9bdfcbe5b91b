// "Voreinstellungen": the worker's default times (profile) and both reminder rules (device).
import { useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { isDesktop } from '../../../desktop';
import { Alert } from '../../../frame/dialog/meldung';
import { cancelDailyHoursReminder, scheduleDailyHoursReminder } from '../../../frame/notifications/geplant';
import { Fenster, Knopf, Schalter } from '../../../ui';
import { vorgabenAus } from '../gemeinsam/orte';
import { StempelErinnerungFelder, ZahlAuswahl } from './Einstellungen';
import {
  DEFAULT_HOURS_REMINDER_RULE,
  DEFAULT_STEMPEL_ERINNERUNG,
  leseStempelErinnerung,
  leseTagesErinnerung,
  speichereStempelErinnerung,
  speichereTagesErinnerung,
  type StempelErinnerung,
  type TagesErinnerung,
} from './regeln';
import { Uhrzeit } from './StempelBearbeiten';

const PAUSEN = Array.from({ length: 13 }, (_, i) => i * 15);
const STUNDEN = [15, 16, 17, 18, 19, 20, 21];
const MINUTEN = [0, 15, 30, 45];
const zwei = (n: number) => String(n).padStart(2, '0');

export function Voreinstellungen({ onClose }: { onClose(): void }) {
  const { profile, updateTimeDefaults } = useAuth();
  const start = vorgabenAus(profile);
  const [von, setVon] = useState(start.start);
  const [bis, setBis] = useState(start.ende);
  const [pause, setPause] = useState(start.pause);
  const [stempel, setStempel] = useState<StempelErinnerung>(DEFAULT_STEMPEL_ERINNERUNG);
  const [taeglich, setTaeglich] = useState<TagesErinnerung>(DEFAULT_HOURS_REMINDER_RULE);
  useEffect(() => {
    void leseStempelErinnerung().then(setStempel);
    void leseTagesErinnerung().then(setTaeglich);
  }, []);

  async function speichern() {
    const fehler = await updateTimeDefaults(von, bis, pause);
    if (fehler) return Alert.alert('Fehler', fehler);
    await Promise.all([speichereStempelErinnerung(stempel), speichereTagesErinnerung(taeglich)]);
    // The desktop program shows no local notifications: the rules are only stored.
    if (!isDesktop()) await (taeglich.enabled ? scheduleDailyHoursReminder(taeglich.hour, taeglich.minute) : cancelDailyHoursReminder());
    onClose();
  }

  const zuruecksetzen = () =>
    Alert.alert('Zurücksetzen', 'Alle Voreinstellungen auf Standard zurücksetzen?', [
      { text: 'Abbrechen', style: 'cancel' },
      {
        text: 'Zurücksetzen',
        onPress: () => {
          const d = vorgabenAus(null);
          setVon(d.start);
          setBis(d.ende);
          setPause(d.pause);
          setStempel(DEFAULT_STEMPEL_ERINNERUNG);
          setTaeglich(DEFAULT_HOURS_REMINDER_RULE);
        },
      },
    ]);

  return (
    <Fenster titel="Voreinstellungen" onClose={onClose} aktion={{ text: 'Speichern', onClick: () => void speichern() }}>
      <Uhrzeit label="Beginn (Von)" wert={von} onChange={setVon} />
      <Uhrzeit label="Ende (Bis)" wert={bis} onChange={setBis} />
      <ZahlAuswahl label="Pause" wert={pause} optionen={PAUSEN} text={(p) => `${p} min`} onChange={setPause} />
      <StempelErinnerungFelder regel={stempel} onChange={setStempel} />
      <h3>Tägliche Erinnerung</h3>
      <p className="st-sub">Erinnert dich jeden Tag zur gewählten Uhrzeit, deine Stunden zu erfassen.</p>
      <Schalter label="Stunden erfassen erinnern" an={taeglich.enabled} onChange={(enabled) => setTaeglich({ ...taeglich, enabled })} />
      {taeglich.enabled && (
        <>
          <ZahlAuswahl label="Stunde" wert={taeglich.hour} optionen={STUNDEN} text={zwei} onChange={(hour) => setTaeglich({ ...taeglich, hour })} />
          <ZahlAuswahl label="Minute" wert={taeglich.minute} optionen={MINUTEN} text={zwei} onChange={(minute) => setTaeglich({ ...taeglich, minute })} />
          <p className="st-sub">{`Erinnerung um ${zwei(taeglich.hour)}:${zwei(taeglich.minute)} Uhr`}</p>
        </>
      )}
      <Knopf art="text" onClick={zuruecksetzen}>
        Zurücksetzen
      </Knopf>
    </Fenster>
  );
}
