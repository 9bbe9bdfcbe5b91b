import { Alert } from './meldung';

// Sign-out always asks first.
export function frageAbmelden(signOut: () => Promise<string | null>): void {
  Alert.alert('Abmelden', 'Möchtest du dich wirklich abmelden?', [
    { text: 'Abbrechen', style: 'cancel' },
    {
      text: 'Abmelden',
      style: 'destructive',
      onPress: () => {
        void signOut().then((fehler) => {
          if (fehler) Alert.alert('Fehler', fehler);
        });
      },
    },
  ]);
}
