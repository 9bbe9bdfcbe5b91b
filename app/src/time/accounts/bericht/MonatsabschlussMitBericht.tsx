// The office's "Monatsabschluss" tab with each person's monthly report behind its button.
import { useState } from 'react';
import { MonatsabschlussTab } from '../MonatsabschlussTab';
import { MonatsberichtFenster, type BerichtAuftrag } from './MonatsberichtFenster';

export function MonatsabschlussMitBericht() {
  const [auftrag, setAuftrag] = useState<BerichtAuftrag | null>(null);
  return (
    <>
      <MonatsabschlussTab onBericht={(userId, jahr, monat) => setAuftrag({ userId, jahr, monat })} />
      {auftrag && <MonatsberichtFenster auftrag={auftrag} onClose={() => setAuftrag(null)} />}
    </>
  );
}
