// One replayer at a time across every window and tab of this browser. With the Web Locks API
// the lock is held for the whole replay and freed by the browser when a window dies; without
// it (pages served without a secure context) a lease in IndexedDB that the holder renews.

export interface Lease {
  owner: string;
  until: number;
}

/** The lease after `ich` asks for it, or null when someone else holds a live one. */
export function nimmLease(alt: Lease | undefined, ich: string, jetzt: number, dauer: number): Lease | null {
  if (alt && alt.owner !== ich && alt.until > jetzt) return null;
  return { owner: ich, until: jetzt + dauer };
}

export interface LeaseAblage {
  /** Takes or renews the lease in one transaction; false when someone else holds it. */
  nimm(name: string, ich: string, jetzt: number, dauer: number): Promise<boolean>;
  gibFrei(name: string, ich: string): Promise<void>;
}

interface LockManagerArt {
  request<T>(name: string, options: { ifAvailable: boolean }, cb: (lock: unknown) => Promise<T>): Promise<T>;
}

export const LEASE_DAUER = 15_000;

/**
 * Runs `arbeit` if nobody else runs work of this name; null when someone does.
 * `locks` is the browser's lock manager where there is one.
 */
export async function alsEinziger<T>(
  name: string,
  arbeit: () => Promise<T>,
  locks: LockManagerArt | undefined,
  leases: () => Promise<LeaseAblage>,
  ich: string,
): Promise<T | null> {
  if (locks) return locks.request(name, { ifAvailable: true }, async (lock) => (lock ? arbeit() : null));
  const l = await leases();
  if (!(await l.nimm(name, ich, Date.now(), LEASE_DAUER))) return null;
  const erneuern = setInterval(() => void l.nimm(name, ich, Date.now(), LEASE_DAUER).catch(() => undefined), LEASE_DAUER / 3);
  try {
    return await arbeit();
  } finally {
    clearInterval(erneuern);
    await l.gibFrei(name, ich).catch(() => undefined);
  }
}
