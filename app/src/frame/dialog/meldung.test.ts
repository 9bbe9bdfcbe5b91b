import { describe, expect, test } from 'vitest';
import { planeDialog } from './meldung';

describe('message dialog plan', () => {
  test('title and message joined by an empty line; one button is a notice', () => {
    let lief = false;
    const p = planeDialog('Nicht gespeichert', 'Text', [{ text: 'Gut', onPress: () => (lief = true) }]);
    expect(p).toMatchObject({ art: 'hinweis', text: 'Nicht gespeichert\n\nText', knopf: 'Gut' });
    if (p.art === 'hinweis') p.aktion?.();
    expect(lief).toBe(true);
    expect(planeDialog(undefined, 'Nur Text')).toMatchObject({ art: 'hinweis', text: 'Nur Text', knopf: 'OK' });
  });

  test('three buttons: first cancel, last other confirms, the middle is dropped', () => {
    const p = planeDialog('Frage', undefined, [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Mitte' },
      { text: 'Löschen', style: 'destructive' },
    ]);
    expect(p).toMatchObject({ art: 'frage', text: 'Frage', ja: 'Löschen', nein: 'Abbrechen', verworfen: ['Mitte'] });
  });

  test('a question without cancel button still offers no', () => {
    const p = planeDialog('Frage', '', [{ text: 'A' }, {}]);
    expect(p).toMatchObject({ art: 'frage', ja: 'OK', verworfen: ['A'] });
    if (p.art === 'frage') expect(p.neinAktion).toBeUndefined();
  });
});
