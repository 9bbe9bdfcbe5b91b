// Range choice of the office list: kinds, arrows, label and the two typed dates of a custom range.
import { useState } from 'react';
import { formatDateDE } from '../../../core/calendar';
import { Eingabe, Feld, Icon } from '../../../ui';
import { ZEITRAUM_ARTEN, leseDatum, verschiebe, zeitraum, type ZeitraumWahl } from './zeitraum';

function DatumFeld({ label, wert, onWert }: { label: string; wert: Date; onWert(d: Date): void }) {
  const [text, setText] = useState(formatDateDE(wert));
  return (
    <Feld label={label}>
      <Eingabe
        value={text}
        onChange={(e) => {
          setText(e.target.value);
          const d = leseDatum(e.target.value);
          if (d) onWert(d);
        }}
      />
    </Feld>
  );
}

// On narrow windows the kinds sit behind the settings button "Zeitraum".
export function ZeitraumLeiste({ wahl, onWahl, schmal }: { wahl: ZeitraumWahl; onWahl(w: ZeitraumWahl): void; schmal: boolean }) {
  const z = zeitraum(wahl);
  const schiebe = (s: 1 | -1) => onWahl({ ...wahl, anker: verschiebe(wahl.art, wahl.anker, s) });
  const arten = (
    <div className="segmente" role="group" aria-label="Zeitraum">
      {ZEITRAUM_ARTEN.map((a) => (
        <button key={a.art} aria-pressed={wahl.art === a.art} onClick={() => onWahl({ ...wahl, art: a.art })}>
          {a.label}
        </button>
      ))}
    </div>
  );
  return (
    <div className="hl-zeitraum">
      {schmal ? (
        <details className="hl-zeitraum-wahl">
          <summary aria-label="Zeitraum">
            <Icon name="settings-outline" size={16} /> Zeitraum
          </summary>
          {arten}
        </details>
      ) : (
        arten
      )}
      <div className="hl-pfeile">
        {wahl.art !== 'custom' && (
          <button className="rund-knopf" aria-label="Zurück" onClick={() => schiebe(-1)}>
            <Icon name="chevron-back-outline" size={16} />
          </button>
        )}
        <strong data-testid="zeitraum-label">{z.label}</strong>
        {wahl.art !== 'custom' && (
          <button className="rund-knopf" aria-label="Weiter" onClick={() => schiebe(1)}>
            <Icon name="chevron-forward-outline" size={16} />
          </button>
        )}
      </div>
      {wahl.art === 'custom' && (
        <div className="hl-reihe">
          <DatumFeld label="Datum (TT.MM.JJJJ):" wert={wahl.von} onWert={(von) => onWahl({ ...wahl, von })} />
          <DatumFeld label="Datum (TT.MM.JJJJ):" wert={wahl.bis} onWert={(bis) => onWahl({ ...wahl, bis })} />
        </div>
      )}
    </div>
  );
}
