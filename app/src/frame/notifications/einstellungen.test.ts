import { describe, expect, test } from 'vitest';
import { speicher } from '../../data/local/speicher';
import { DEFAULT_NOTIFICATION_PREFS, getNotificationPrefs, updateNotificationPref } from './einstellungen';

const KEY = 'brixel_notification_prefs_v1';

describe('notification choices', () => {
  test.each([
    ['nothing stored', null, DEFAULT_NOTIFICATION_PREFS],
    ['unreadable', '{kaputt', DEFAULT_NOTIFICATION_PREFS],
    ['no object', '[false]', DEFAULT_NOTIFICATION_PREFS],
    ['missing keys take defaults, other types are ignored', '{"adminMaintenance":false,"weeklyCompleteness":"nein","x":false}',
      { ...DEFAULT_NOTIFICATION_PREFS, adminMaintenance: false }],
  ])('%s', async (_name, stored, expected) => {
    if (stored === null) await speicher.removeItem(KEY);
    else await speicher.setItem(KEY, stored);
    expect(await getNotificationPrefs()).toEqual(expected);
  });

  test('one choice changes, the others stay', async () => {
    await speicher.setItem(KEY, '{"adminQualification":false}');
    await updateNotificationPref('weeklyCompleteness', false);
    expect(JSON.parse((await speicher.getItem(KEY))!)).toEqual({
      ...DEFAULT_NOTIFICATION_PREFS, adminQualification: false, weeklyCompleteness: false,
    });
  });
});
