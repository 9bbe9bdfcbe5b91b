// "Urlaub" (admins): the yearly entitlement, stored shortly after typing, and the monthly accrual switch.
import { useEffect, useRef, useState } from 'react';
import { useAuth } from '../session/AuthProvider';
import { DEFAULT_VACATION_DAYS } from '../../core/absences';
import { Alert } from '../../frame/dialog/meldung';
import { Eingabe, Feld, Icon, Schalter } from '../../ui';
import { URLAUB_SPEICHERN_MS, urlaubstageAusEingabe } from './urlaubstage';

export function Urlaub() {
  const { profile, organization, updateVacationSettings } = useAuth();
  const gespeichert = organization?.vacation_days_per_year ?? DEFAULT_VACATION_DAYS;
  const aufbau = organization?.vacation_accrual_enabled === true;
  const [text, setText] = useState(String(gespeichert));
  const [haken, setHaken] = useState(false);
  const hakenTimer = useRef<ReturnType<typeof setTimeout>>(undefined);

  const speichere = async (tage: number, mitAufbau: boolean) => {
    const fehler = await updateVacationSettings(tage, mitAufbau);
    if (fehler) return Alert.alert('Fehler', fehler);
    setHaken(true);
    clearTimeout(hakenTimer.current);
    hakenTimer.current = setTimeout(() => setHaken(false), 2000);
  };

  useEffect(() => {
    const tage = urlaubstageAusEingabe(text);
    if (tage === null || tage === gespeichert) return;
    const t = setTimeout(() => void speichere(tage, aufbau), URLAUB_SPEICHERN_MS);
    return () => clearTimeout(t);
    // Only typing starts the wait; a stored value coming back must not.
  }, [text]);
  useEffect(() => () => clearTimeout(hakenTimer.current), []);

  if (!organization || profile?.role !== 'admin') return null;
  return (
    <section data-testid="einstellung-urlaub">
      <p className="abschnitt-titel">Urlaub</p>
      <Feld label="Urlaubstage pro Jahr">
        <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
          <Eingabe inputMode="numeric" value={text} onChange={(e) => setText(e.target.value)} style={{ maxWidth: 120 }} />
          {haken && (
            <span data-testid="urlaub-gespeichert" style={{ color: 'var(--success)', display: 'inline-flex' }}>
              <Icon name="checkmark-circle" size={20} />
            </span>
          )}
        </div>
      </Feld>
      <Schalter
        label="Monatlichen Aufbau anzeigen"
        an={aufbau}
        onChange={(an) => void speichere(urlaubstageAusEingabe(text) ?? gespeichert, an)}
      />
    </section>
  );
}
