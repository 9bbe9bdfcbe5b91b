import { describe, expect, test } from 'vitest';
import { erzeugeSpeicher, MemoryBacking } from '../data/local/speicher';
import { clearExpiredDrafts, DRAFT_TAGE_MS, loadDraft, saveDraft } from './entwuerfe';

const TAG = 24 * 60 * 60 * 1000;
const JETZT = 100 * TAG;

describe('drafts', () => {
  test.each([
    ['fresh', JETZT - TAG, { ts: JETZT - TAG, data: { a: 1 } }],
    ['exactly seven days', JETZT - DRAFT_TAGE_MS, { ts: JETZT - DRAFT_TAGE_MS, data: { a: 1 } }],
    ['eight days old', JETZT - 8 * TAG, null],
  ])('%s', async (_name, ts, erwartet) => {
    const b = new MemoryBacking();
    const s = erzeugeSpeicher(() => b);
    await saveDraft('offer_1', { a: 1 }, s, ts);
    expect(await loadDraft('offer_1', s, JETZT)).toEqual(erwartet);
    // An expired draft is removed when loaded.
    expect(b.getItem('brixel_draft:offer_1') !== null).toBe(erwartet !== null);
  });

  test('clearing at start removes old and unreadable drafts and nothing else', async () => {
    const b = new MemoryBacking();
    const s = erzeugeSpeicher(() => b);
    await saveDraft('neu', 1, s, JETZT - TAG);
    await saveDraft('alt', 2, s, JETZT - 8 * TAG);
    b.setItem('brixel_draft:kaputt', '{nicht json');
    b.setItem('brixel_cache:u:projects', 'x');
    await clearExpiredDrafts(s, JETZT);
    expect((await s.getAllKeys()).sort()).toEqual(['brixel_cache:u:projects', 'brixel_draft:neu']);
  });
});
