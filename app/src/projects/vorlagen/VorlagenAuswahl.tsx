import { useEffect, useState } from 'react';
import { Auswahl } from '../../ui';
import type { ProjectTemplate } from '../store/typen';
import { loadTemplates } from '../store/vorlagen';

/** The organisation's templates, read once per organisation (none while `orgId` is empty). */
export function useVorlagen(orgId: string | null | undefined): ProjectTemplate[] {
  const [vorlagen, setVorlagen] = useState<ProjectTemplate[]>([]);
  useEffect(() => {
    if (!orgId) return;
    let aktiv = true;
    void loadTemplates(orgId).then(({ data }) => aktiv && setVorlagen(data));
    return () => {
      aktiv = false;
    };
  }, [orgId]);
  return vorlagen;
}

export function VorlagenAuswahl({
  vorlagen,
  wert,
  leer,
  onChange,
}: {
  vorlagen: readonly ProjectTemplate[];
  wert: string;
  leer: string;
  onChange(id: string): void;
}) {
  return (
    <Auswahl value={wert} onChange={(e) => onChange(e.target.value)}>
      <option value="">{leer}</option>
      {vorlagen.map((v) => (
        <option key={v.id} value={v.id}>
          {v.name}
        </option>
      ))}
    </Auswahl>
  );
}
