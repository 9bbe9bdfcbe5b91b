// A turning ring in the middle of its area while something loads.
export function Spinner({ gross }: { gross?: boolean }) {
  return (
    <div className="spinner-flaeche" role="status" aria-label="Laden">
      <div className={`spinner${gross ? ' spinner-gross' : ''}`} />
    </div>
  );
}
