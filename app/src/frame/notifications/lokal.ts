// Local notifications through the browser's Notification API, once the user allowed them.
// The desktop program shows none (its webview has no notification facility here).
import { isDesktop } from '../../desktop';

const verfuegbar = () => !isDesktop() && typeof Notification !== 'undefined';

/** Asks for permission where the browser still may; true when notifications may be shown. */
export async function requestPermissions(): Promise<boolean> {
  if (!verfuegbar()) return false;
  if (Notification.permission !== 'default') return Notification.permission === 'granted';
  return (await Notification.requestPermission()) === 'granted';
}

export function fireLocalNotification(title: string, body: string): void {
  if (!verfuegbar() || Notification.permission !== 'granted') return;
  // Phones show notifications only through the service worker; desktop browsers either way.
  void navigator.serviceWorker?.getRegistration()
    .then((registration) => {
      if (registration) return registration.showNotification(title, { body });
      new Notification(title, { body });
    })
    .catch((e: unknown) => console.warn('[Benachrichtigung]', e instanceof Error ? e.message : e));
}
