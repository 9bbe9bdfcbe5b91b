// Whether a failure means "no answer from the server" (as opposed to an answer that refuses).
export function istNetzwerkFehler(error: unknown, status?: number): boolean {
  if (status === 0) return true;
  if (!error) return false;
  const name = typeof error === 'object' && error !== null && 'name' in error ? String((error as { name: unknown }).name) : '';
  if (name === 'AuthRetryableFetchError') return true;
  const text = (error instanceof Error ? error.message : typeof error === 'object' && error !== null && 'message' in error
    ? String((error as { message: unknown }).message) : String(error)).toLowerCase();
  return ['failed to fetch', 'networkerror', 'network request failed', 'load failed', 'fetcherror', 'network error'].some((t) =>
    text.includes(t),
  );
}
