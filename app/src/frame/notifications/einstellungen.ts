// The person's notification choices on this device.
import { speicher } from '../../data/local/speicher';

export interface NotificationPrefs {
  weeklyCompleteness: boolean;
  adminMaintenance: boolean;
  adminQualification: boolean;
  adminSubCertificate: boolean;
}

export const DEFAULT_NOTIFICATION_PREFS: NotificationPrefs = {
  weeklyCompleteness: true,
  adminMaintenance: true,
  adminQualification: true,
  adminSubCertificate: true,
};

const SCHLUESSEL = 'brixel_notification_prefs_v1';

/** Stored choices over the defaults; a missing or unreadable value takes its default. */
export async function getNotificationPrefs(): Promise<NotificationPrefs> {
  const prefs = { ...DEFAULT_NOTIFICATION_PREFS };
  let gespeichert: unknown = null;
  try {
    gespeichert = JSON.parse((await speicher.getItem(SCHLUESSEL)) ?? 'null');
  } catch {
    return prefs;
  }
  if (!gespeichert || typeof gespeichert !== 'object') return prefs;
  for (const key of Object.keys(prefs) as Array<keyof NotificationPrefs>) {
    const wert = (gespeichert as Record<string, unknown>)[key];
    if (typeof wert === 'boolean') prefs[key] = wert;
  }
  return prefs;
}

export async function setNotificationPrefs(prefs: NotificationPrefs): Promise<void> {
  await speicher.setItem(SCHLUESSEL, JSON.stringify(prefs));
}

export async function updateNotificationPref(key: keyof NotificationPrefs, value: boolean): Promise<void> {
  await setNotificationPrefs({ ...(await getNotificationPrefs()), [key]: value });
}
