// "Bearbeitet" on an entry with a change stamp: tapped, the change rows of that person's date.
import { useState } from 'react';
import { aenderungsZeilen, useStunden, type Eintrag } from '../store';

export function BearbeitetVerlauf({ eintrag }: { eintrag: Eintrag }) {
  const { loadChanges } = useStunden();
  const [zeilen, setZeilen] = useState<string[][] | null>(null);
  if (!eintrag.modifiedAt) return null;
  const umschalten = async () => {
    if (zeilen) return setZeilen(null);
    const rows = await loadChanges(eintrag.userId, eintrag.date);
    setZeilen(rows.map((r) => aenderungsZeilen(r.old_values, r.new_values)).filter((z) => z.length));
  };
  return (
    <span className="hl-verlauf">
      <button className="hl-marke" onClick={() => void umschalten()}>
        Bearbeitet
      </button>
      {zeilen && (
        <span className="hl-verlauf-liste" data-testid="verlauf">
          {zeilen.map((z, i) => (
            <span key={i}>{z.join(' · ')}</span>
          ))}
        </span>
      )}
    </span>
  );
}
