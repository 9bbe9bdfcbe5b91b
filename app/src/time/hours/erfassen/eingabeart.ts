// The Go entry tab's input mode, kept per device.
export type Eingabeart = 'stempeln' | 'nacherfassung';

const SCHLUESSEL = 'brixel_stunden_input_mode';

/** Anything but a stored "stempeln" (missing, unknown, unreadable) means recording afterwards. */
export function getInputMode(): Eingabeart {
  try {
    return localStorage.getItem(SCHLUESSEL) === 'stempeln' ? 'stempeln' : 'nacherfassung';
  } catch {
    return 'nacherfassung';
  }
}

export function setInputMode(art: Eingabeart) {
  try {
    localStorage.setItem(SCHLUESSEL, art);
  } catch {
    // The choice only lasts this visit when the device refuses to store it.
  }
}
