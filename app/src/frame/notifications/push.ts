// This device's push subscription (Web Push): the service worker subscribes with the server's
// key, and the server keeps the address for this person. The desktop program registers none.
import { isDesktop } from '../../desktop';
import { supabase, VAPID_PUBLIC_KEY } from '../../data/backend/supabase';

const SERVICE_WORKER = '/push-sw.js';

export function pushMoeglich(): boolean {
  return !isDesktop() && !!VAPID_PUBLIC_KEY && typeof navigator !== 'undefined' && 'serviceWorker' in navigator &&
    typeof window !== 'undefined' && 'PushManager' in window;
}

function schluesselBytes(base64url: string): Uint8Array<ArrayBuffer> {
  const base64 = base64url.replace(/-/g, '+').replace(/_/g, '/');
  const text = atob(base64 + '='.repeat((4 - (base64.length % 4)) % 4));
  const bytes = new Uint8Array(new ArrayBuffer(text.length));
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

const gleich = (a: ArrayBuffer | null | undefined, b: Uint8Array) =>
  !!a && a.byteLength === b.length && new Uint8Array(a).every((x, i) => x === b[i]);

/** Subscribes this device (permission must be granted); an error text, or null. */
export async function registerPushToken(): Promise<string | null> {
  if (!pushMoeglich() || Notification.permission !== 'granted') return null;
  try {
    const key = schluesselBytes(VAPID_PUBLIC_KEY);
    const registration = await navigator.serviceWorker.register(SERVICE_WORKER);
    await navigator.serviceWorker.ready;
    let subscription = await registration.pushManager.getSubscription();
    // A subscription made for another server key cannot be used any more.
    if (subscription && !gleich(subscription.options.applicationServerKey, key)) {
      await subscription.unsubscribe();
      subscription = null;
    }
    subscription ??= await registration.pushManager.subscribe({ userVisibleOnly: true, applicationServerKey: key });
    const json = subscription.toJSON();
    const { error } = await supabase.rpc('register_push_subscription', {
      p_endpoint: json.endpoint,
      p_p256dh: json.keys?.p256dh,
      p_auth: json.keys?.auth,
    });
    return error ? error.message : null;
  } catch (e) {
    return e instanceof Error ? e.message : String(e);
  }
}

/** Before signing out: this device stops receiving the person's messages. */
export async function meldePushAb(): Promise<void> {
  if (!pushMoeglich()) return;
  try {
    const registration = await navigator.serviceWorker.getRegistration(SERVICE_WORKER);
    const subscription = await registration?.pushManager.getSubscription();
    if (!subscription) return;
    await supabase.from('push_subscriptions').delete().eq('endpoint', subscription.endpoint);
    // Without the server's answer too: the push service then refuses the address and the
    // server drops it with the next message.
    await subscription.unsubscribe();
  } catch (e) {
    console.warn('[Push]', e instanceof Error ? e.message : e);
  }
}
