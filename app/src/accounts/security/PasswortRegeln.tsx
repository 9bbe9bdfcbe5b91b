import { passwortRegelStand, pruefePasswort } from '../../core/accounts';
import { Icon } from '../../ui';

// The rule display of every password form: four bars, the count, the four rules.
export function PasswortRegeln({ passwort, kompakt }: { passwort: string; kompakt?: boolean }) {
  const p = pruefePasswort(passwort);
  return (
    <div className="regeln" data-testid="passwort-regeln">
      <div className="regel-balken" aria-hidden="true">
        {p.anforderungen.map((a) => (
          <span key={a.id} className={a.erfuellt ? 'an' : ''} />
        ))}
      </div>
      <div className="regel-stand">{passwortRegelStand(passwort)}</div>
      <ul className="regel-liste">
        {p.anforderungen.map((a) => (
          <li key={a.id} className={a.erfuellt ? 'erfuellt' : ''}>
            <Icon name={a.erfuellt ? 'checkmark-circle' : 'ellipse-outline'} size={15} />
            {a.text}
          </li>
        ))}
      </ul>
      {!p.erfuellt && !kompakt && (
        <div className="regel-tipp">
          Tipp: Drei zufällige Wörter wie „Tanne-Ziegel-Regen7“ sind sicherer und leichter zu merken als ein kurzes Wort
          mit Ziffern und Sonderzeichen wie „Haus1!“.
        </div>
      )}
    </div>
  );
}
