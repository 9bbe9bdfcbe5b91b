// "Bearbeitet" on an entry with a change stamp: tapped, the change rows of that person's date.
import { useState } from 'react';
import { Verlauf } from '../liste/Verlauf';
import type { Eintrag } from '../store';

export function BearbeitetVerlauf({ eintrag }: { eintrag: Eintrag }) {
  const [offen, setOffen] = useState(false);
  if (!eintrag.modifiedAt) return null;
  return (
    <span className="hl-verlauf">
      <button className="hl-marke" onClick={() => setOffen(!offen)}>
        Bearbeitet
      </button>
      {offen && <Verlauf userId={eintrag.userId} datum={eintrag.date} />}
    </span>
  );
}
