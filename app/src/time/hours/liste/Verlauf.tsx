// The "Bearbeitet" history of one person's date: the change rows, newest first.
import { useEffect, useState } from 'react';
import { aenderungsZeilen, useStunden, type Aenderung } from '../store';

export function Verlauf({ userId, datum }: { userId: string; datum: string }) {
  const { loadChanges, orgMembers } = useStunden();
  const [zeilen, setZeilen] = useState<Aenderung[] | null>(null);
  useEffect(() => {
    void loadChanges(userId, datum).then(setZeilen);
  }, [loadChanges, userId, datum]);
  if (!zeilen) return <p className="st-sub">…</p>;
  const name = (id: string | null) => orgMembers.find((m) => m.id === id)?.name ?? '';
  return (
    <div className="st-verlauf" data-testid="verlauf">
      {zeilen.map((a) => {
        const texte = aenderungsZeilen(a.old_values ?? {}, a.new_values ?? {});
        if (texte.length === 0) return null;
        return (
          <div key={a.id}>
            <small>
              {new Date(a.created_at).toLocaleString('de-DE', { dateStyle: 'short', timeStyle: 'short' })}
              {name(a.changed_by) && ` · ${name(a.changed_by)}`}
            </small>
            {texte.map((t) => (
              <div key={t}>{t}</div>
            ))}
          </div>
        );
      })}
    </div>
  );
}
