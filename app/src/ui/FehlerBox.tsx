// An error text above a form; nothing while there is none.
export function FehlerBox({ text }: { text: string | null }) {
  if (!text) return null;
  return (
    <div className="fehler-box" role="alert">
      {text}
    </div>
  );
}
