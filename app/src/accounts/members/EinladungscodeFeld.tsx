// The drawer's invite code (admins in the Operations face): share it, or draw a new one.
import { useState } from 'react';
import { useAuth } from '../session/AuthProvider';
import { einladungsText } from '../../core/permissions';
import { useAppMode } from '../../frame/faces/ForceOpsProvider';
import { Alert } from '../../frame/dialog/meldung';
import { Feld, Knopf } from '../../ui';

async function teile(text: string): Promise<boolean> {
  if (typeof navigator.share === 'function') {
    try {
      await navigator.share({ text });
      return true;
    } catch {
      // closed by the user, or not allowed here: fall back to the clipboard
    }
  }
  await navigator.clipboard.writeText(text);
  return false;
}

export function EinladungscodeFeld() {
  const { profile, organization, rotateInviteCode } = useAuth();
  const { isOperationsUI } = useAppMode();
  const [kopiert, setKopiert] = useState(false);
  if (!isOperationsUI || !organization || (profile?.role !== 'admin' && !profile?.is_superadmin)) return null;
  const code = organization.invite_code || '------';

  const teilen = async () => {
    try {
      if (!(await teile(einladungsText(code)))) {
        setKopiert(true);
        setTimeout(() => setKopiert(false), 2000);
      }
    } catch (e) {
      Alert.alert('Fehler', e instanceof Error ? e.message : String(e));
    }
  };
  const neu = async () => {
    const r = await rotateInviteCode();
    if (r.fehler !== undefined) Alert.alert('Fehler', r.fehler);
  };

  return (
    <Feld label="Einladungscode">
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, flexWrap: 'wrap' }}>
        <strong data-testid="drawer-einladungscode" style={{ letterSpacing: '0.2em', fontSize: 18 }}>
          {code}
        </strong>
        <Knopf art="sekundaer" onClick={() => void teilen()}>
          {kopiert ? 'Kopiert!' : 'Teilen'}
        </Knopf>
        <Knopf art="text" onClick={() => void neu()}>
          Neuen Code erzeugen
        </Knopf>
      </div>
    </Feld>
  );
}
