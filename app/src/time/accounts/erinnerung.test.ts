import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../core/loader';
import { ergebnisMeldung, sendenText, vorauswahl, vorlagen } from './erinnerung';

beforeAll(async () => {
  await loadCore();
});

describe('reminder dialog', () => {
  it.each([
    [[{ id: 'a', prozent: 100 }, { id: 'b', prozent: 80 }, { id: 'c', prozent: 0 }], ['b', 'c']],
    [[{ id: 'a', prozent: 100 }, { id: 'b', prozent: 100 }], ['a', 'b']],
    [[], []],
  ])('preselects %o as %o', (leute, erwartet) => {
    expect(vorauswahl(leute)).toEqual(erwartet);
  });

  it('offers the organisation\'s templates, else the defaults', () => {
    expect(vorlagen([' Stunden bitte! ', ''])).toEqual(['Stunden bitte!']);
    expect(vorlagen(null)).toEqual(['Erfasse noch deine Stunden.', 'Bitte trage deine Stunden nach.', 'Deine Stunden für diese Woche fehlen noch.']);
    expect(vorlagen(['  '])).toHaveLength(3);
  });

  it.each([
    [{ sent: 0, noToken: 3 }, 'Nicht zustellbar', 'Keiner der ausgewählten Mitarbeiter hat Push-Benachrichtigungen aktiviert.'],
    [{ sent: 2, noToken: 0 }, 'Gesendet', 'Erinnerung an 2 Mitarbeiter verschickt.'],
    [{ sent: 1, noToken: 2 }, 'Gesendet', 'Erinnerung an 1 Mitarbeiter verschickt. 2 ohne aktivierte Push-Benachrichtigung.'],
    [null, 'Nicht gesendet', 'Die Erinnerung konnte nicht gesendet werden. Bitte später erneut versuchen.'],
  ])('reports %o', (r, titel, text) => {
    expect(ergebnisMeldung(r)).toEqual({ titel, text });
  });

  it('names the count on the send button for more than one', () => {
    expect([sendenText(0), sendenText(1), sendenText(4)]).toEqual(['Senden', 'Senden', 'Senden (4)']);
  });
});
