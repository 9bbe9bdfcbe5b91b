// The saved views of a project list as chips: a click applies one, × deletes it.
export function AnsichtenLeiste<A extends { id: string; name: string }>({
  ansichten,
  onAnwenden,
  onAendern,
}: {
  ansichten: readonly A[];
  onAnwenden(a: A): void;
  onAendern(neu: A[]): void;
}) {
  if (ansichten.length === 0) return null;
  return (
    <div className="filter-chips" role="group" aria-label="Gespeicherte Ansichten">
      {ansichten.map((a) => (
        <span key={a.id} className="ansicht-chip">
          <button className="filter-chip" onClick={() => onAnwenden(a)}>
            {a.name}
          </button>
          <button className="symbol-knopf" aria-label={`Ansicht ${a.name} löschen`} onClick={() => onAendern(ansichten.filter((x) => x.id !== a.id))}>
            ×
          </button>
        </span>
      ))}
    </div>
  );
}
