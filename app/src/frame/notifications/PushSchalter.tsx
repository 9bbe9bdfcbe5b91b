// The drawer's row for push messages on this device: browsers ask for permission only after
// a tap, so the person switches them on here.
import { useEffect, useState } from 'react';
import { Alert } from '../dialog/meldung';
import { Feld, Knopf } from '../../ui';
import { requestPermissions } from './lokal';
import { pushMoeglich, registerPushToken } from './push';

export function PushSchalter() {
  const [erlaubnis, setErlaubnis] = useState(() => (pushMoeglich() ? Notification.permission : 'denied'));
  useEffect(() => {
    if (erlaubnis === 'granted') void registerPushToken();
  }, [erlaubnis]);
  if (!pushMoeglich()) return null;

  const aktivieren = async () => {
    if (!(await requestPermissions())) {
      setErlaubnis(Notification.permission);
      return;
    }
    const fehler = await registerPushToken();
    if (fehler) Alert.alert('Fehler', fehler);
    setErlaubnis('granted');
  };

  return (
    <Feld label="Push-Benachrichtigungen">
      {erlaubnis === 'granted' ? (
        <div className="lese-wert">Auf diesem Gerät aktiv</div>
      ) : erlaubnis === 'denied' ? (
        <div className="lese-wert">Im Browser blockiert</div>
      ) : (
        <Knopf art="sekundaer" breit onClick={() => void aktivieren()}>
          Aktivieren
        </Knopf>
      )}
    </Feld>
  );
}
