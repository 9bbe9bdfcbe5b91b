// The stamp clock of the signed-in user: the device state, the stamping operations and the
// stamp reminder. Every operation writes the device first and then reloads from it, so
// another window's or an earlier run's state is never overwritten by a stale copy.
import { useCallback, useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { toDateStr } from '../../../core/calendar';
import { speicher } from '../../../data/local/speicher';
import { isDesktop } from '../../../desktop';
import { Alert } from '../../../frame/dialog/meldung';
import { cancelStempelReminder, scheduleStempelReminder } from '../../../frame/notifications/geplant';
import { schreibeAktiv, schreibeTag } from './ablage';
import { erinnerungFaellig, leseStempelErinnerung } from './regeln';
import { einstempeln, pausieren, weiter, type Ort, type Stempel } from './stempel';
import { ladeZustand, stempleAus, type Zustand } from './zustand';

async function erinnere(st: Stempel | null): Promise<void> {
  // The desktop program has no local notifications; its rules are only stored.
  if (isDesktop()) return;
  if (!st) return cancelStempelReminder();
  const regel = await leseStempelErinnerung();
  if (regel.enabled) await scheduleStempelReminder(erinnerungFaellig(new Date(st.startTime), regel));
}

const meldung = (e: unknown) => (e instanceof Error ? e.message : String(e));

export interface Stempeluhr {
  zustand: Zustand | null;
  heute: string;
  schritt: number;
  pausenSchritt: number;
  stempleEin(ort: Ort, rapportKategorien: string[]): Promise<void>;
  pause(): Promise<void>;
  weiterArbeiten(): Promise<void>;
  /** Stops the running stamp; answers the stopped stamp's project (for the status question). */
  stempleAus(): Promise<string | null>;
  stempleUm(ort: Ort): Promise<void>;
  /** Stores a day's list as edited (an empty list removes it). */
  setzeListe(datum: string, liste: Stempel[]): Promise<boolean>;
  /** Throws away a running stamp that cannot be read, after the user agreed. */
  verwerfeUnlesbar(): Promise<void>;
  neuLaden(): Promise<void>;
}

export function useStempeluhr(): Stempeluhr {
  const { session, organization } = useAuth();
  const user = session?.user.id ?? '';
  const schritt = organization?.rounding_minutes || 15;
  const pausenSchritt = organization?.pause_rounding_minutes || 5;
  const [zustand, setZustand] = useState<Zustand | null>(null);
  const [heute, setHeute] = useState(() => toDateStr(new Date()));

  const neuLaden = useCallback(async () => {
    if (!user) return;
    const jetzt = new Date();
    const z = await ladeZustand(speicher, user, jetzt, pausenSchritt);
    for (const f of z.fehler) console.error('[Stempeln]', f);
    setHeute(toDateStr(jetzt));
    setZustand(z);
  }, [user, pausenSchritt]);

  useEffect(() => {
    setZustand(null);
    void neuLaden();
  }, [neuLaden]);

  // Midnight: today's list becomes an earlier day's, a running stamp is carried over.
  useEffect(() => {
    const t = window.setInterval(() => {
      if (toDateStr(new Date()) !== heute) void neuLaden();
    }, 30_000);
    return () => window.clearInterval(t);
  }, [heute, neuLaden]);

  // Another window of the same browser stamped.
  useEffect(() => {
    const f = (e: StorageEvent) => {
      if (e.key === null || e.key.includes(user)) void neuLaden();
    };
    window.addEventListener('storage', f);
    return () => window.removeEventListener('storage', f);
  }, [user, neuLaden]);

  /** Runs a write on the device and reloads; a failure is shown and leaves the device as it was. */
  const schreibe = useCallback(
    async <T>(f: () => Promise<T>): Promise<T | undefined> => {
      try {
        return await f();
      } catch (e) {
        console.error('[Stempeln] Nicht gespeichert:', meldung(e));
        Alert.alert('Fehler', `Der Stempel konnte auf diesem Gerät nicht gespeichert werden: ${meldung(e)}`);
        return undefined;
      } finally {
        await neuLaden();
      }
    },
    [neuLaden],
  );

  const aktiv = zustand?.aktiv ?? null;
  const ersetzeAktiv = (f: (st: Stempel) => Stempel) =>
    schreibe(async () => {
      if (aktiv) await schreibeAktiv(speicher, user, f(aktiv));
    });

  const stoppe = async (jetzt: Date) => {
    if (!aktiv) return null;
    await stempleAus(speicher, user, aktiv, jetzt, schritt, pausenSchritt);
    void erinnere(null);
    return aktiv.projectId ?? null;
  };
  const starte = async (ort: Ort, jetzt: Date, rapportKategorien: string[] = []) => {
    const st = einstempeln(ort, jetzt, schritt, rapportKategorien);
    await schreibeAktiv(speicher, user, st);
    void erinnere(st);
  };

  return {
    zustand,
    heute,
    schritt,
    pausenSchritt,
    stempleEin: async (ort, kategorien) => {
      if (!zustand || zustand.aktivUnlesbar || aktiv) return;
      await schreibe(() => starte(ort, new Date(), kategorien));
    },
    pause: () => ersetzeAktiv((st) => pausieren(st, new Date())),
    weiterArbeiten: () => ersetzeAktiv((st) => weiter(st, new Date())),
    stempleAus: async () => (await schreibe(() => stoppe(new Date()))) ?? null,
    stempleUm: async (ort) => {
      await schreibe(async () => {
        const jetzt = new Date();
        await stoppe(jetzt);
        await starte(ort, jetzt);
      });
    },
    setzeListe: async (datum, liste) => (await schreibe(async () => (await schreibeTag(speicher, user, datum, liste), true))) ?? false,
    verwerfeUnlesbar: async () => {
      await schreibe(() => schreibeAktiv(speicher, user, null));
    },
    neuLaden,
  };
}
