import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from './AuthProvider';
import { Alert } from '../../frame/dialog/meldung';
import { meldePushAb } from '../../frame/notifications/push';

// Signs out and lands on the welcome page, also from sign-in screens the gate leaves alone.
export function useAbmelden(): () => Promise<void> {
  const { signOut } = useAuth();
  const navigate = useNavigate();
  return useCallback(async () => {
    await meldePushAb();
    const fehler = await signOut();
    if (fehler) Alert.alert('Fehler', fehler);
    else void navigate('/', { replace: true });
  }, [signOut, navigate]);
}

// Sign-out from the sidebar and the drawer asks first.
export function frageAbmelden(abmelden: () => Promise<void>): void {
  Alert.alert('Abmelden', 'Möchtest du dich wirklich abmelden?', [
    { text: 'Abbrechen', style: 'cancel' },
    { text: 'Abmelden', style: 'destructive', onPress: () => void abmelden() },
  ]);
}
