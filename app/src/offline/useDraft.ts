// An editor's draft: restored when the key changes, saved after a quiet spell, at once on
// `flushDraft` and when the editor goes away; `clearDraft` also cancels a pending save.
import { useCallback, useEffect, useRef, useState } from 'react';
import { clearDraft as entferne, loadDraft, saveDraft } from './entwuerfe';

export interface DraftHandle<T> {
  restoredDraft: T | null;
  draftRestored: boolean;
  draftTimestamp: number | null;
  persistDraft(state: T): void;
  clearDraft(): Promise<void>;
  flushDraft(): Promise<void>;
}

export function useDraft<T>(key: string, debounceMs = 500, enabled = true): DraftHandle<T> {
  const [restoredDraft, setRestored] = useState<T | null>(null);
  const [draftTimestamp, setTs] = useState<number | null>(null);
  const [draftRestored, setDone] = useState(false);
  const offen = useRef<{ key: string; state: T } | null>(null);
  const zeitgeber = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const flushDraft = useCallback(async () => {
    clearTimeout(zeitgeber.current);
    const o = offen.current;
    offen.current = null;
    if (o) await saveDraft(o.key, o.state);
  }, []);

  useEffect(() => {
    let gilt = true;
    setRestored(null);
    setTs(null);
    if (!enabled) {
      setDone(true);
      return;
    }
    setDone(false);
    void loadDraft<T>(key).then((d) => {
      if (!gilt) return;
      setRestored(d?.data ?? null);
      setTs(d?.ts ?? null);
      setDone(true);
    });
    return () => {
      gilt = false;
      // Leaving the editor (or switching to another key) saves what is pending.
      void flushDraft();
    };
  }, [key, enabled, flushDraft]);

  const persistDraft = useCallback(
    (state: T) => {
      if (!enabled) return;
      offen.current = { key, state };
      clearTimeout(zeitgeber.current);
      zeitgeber.current = setTimeout(() => void flushDraft(), debounceMs);
    },
    [key, enabled, debounceMs, flushDraft],
  );

  const clearDraft = useCallback(async () => {
    clearTimeout(zeitgeber.current);
    offen.current = null;
    await entferne(key);
  }, [key]);

  return { restoredDraft, draftRestored, draftTimestamp, persistDraft, clearDraft, flushDraft };
}
