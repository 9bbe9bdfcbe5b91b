// The drawer's row for push messages on this device: browsers ask for permission only after
// a tap, so the person switches them on here.
import { useEffect, useState } from 'react';
import { Feld, Knopf } from '../../ui';
import { requestPermissions } from './lokal';
import { pushMoeglich, registerPushToken } from './push';

type Stand = 'aus' | 'aktiv' | 'blockiert' | 'fehlgeschlagen';

const TEXTE: Record<Exclude<Stand, 'aus'>, string> = {
  aktiv: 'Auf diesem Gerät aktiv',
  blockiert: 'Im Browser blockiert',
  fehlgeschlagen: 'Auf diesem Gerät nicht verfügbar',
};

async function anmelden(): Promise<Stand> {
  return (await registerPushToken()) ? 'fehlgeschlagen' : 'aktiv';
}

export function PushSchalter() {
  const [stand, setStand] = useState<Stand | null>(null);
  useEffect(() => {
    if (!pushMoeglich()) return;
    if (Notification.permission === 'granted') void anmelden().then(setStand);
    else setStand(Notification.permission === 'denied' ? 'blockiert' : 'aus');
  }, []);
  if (!pushMoeglich() || !stand) return null;

  const aktivieren = async () =>
    setStand((await requestPermissions()) ? await anmelden() : Notification.permission === 'denied' ? 'blockiert' : 'aus');

  return (
    <Feld label="Push-Benachrichtigungen">
      {stand === 'aus' ? (
        <Knopf art="sekundaer" breit onClick={() => void aktivieren()}>
          Aktivieren
        </Knopf>
      ) : (
        <div className="lese-wert">{TEXTE[stand]}</div>
      )}
    </Feld>
  );
}
