import { useState } from 'react';
import { Eingabe, Feld, Fenster } from '../../ui';

// Asks for one name (new folder, renaming, new tag …); "Speichern" waits for a non-blank name.
export function NamenDialog({
  titel,
  label = 'Name',
  start = '',
  onSave,
  onClose,
}: {
  titel: string;
  label?: string;
  start?: string;
  onSave(name: string): void;
  onClose(): void;
}) {
  const [name, setName] = useState(start);
  const speichern = () => {
    if (!name.trim()) return;
    onSave(name.trim());
    onClose();
  };
  return (
    <Fenster
      titel={titel}
      onClose={onClose}
      aktion={{ text: 'Speichern', onClick: speichern, disabled: !name.trim() }}
    >
      <Feld label={label}>
        <Eingabe autoFocus value={name} onChange={(e) => setName(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && speichern()} />
      </Feld>
    </Fenster>
  );
}
