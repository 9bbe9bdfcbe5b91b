// Whether the device is online, as far as the platform can tell.
let probe: boolean | null = null;

/** The platform's online flag; true when it cannot tell. */
export function isOnline(): boolean {
  probe ??= typeof navigator === 'undefined' || typeof navigator.onLine !== 'boolean' ? true : navigator.onLine;
  return probe;
}

/** Forgets the cached answer; the next `isOnline` asks the platform again. */
export function resetOnlineProbe(): void {
  probe = null;
}
