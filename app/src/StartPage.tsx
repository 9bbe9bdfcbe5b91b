import { calcNetMinutes, formatHours } from './core';

export function StartPage() {
  const net = calcNetMinutes('07:00', '16:00', 30);
  return (
    <main style={{ fontFamily: 'system-ui, sans-serif', padding: 24 }}>
      <h1>Brixel</h1>
      <p>Die App fürs Handwerk</p>
      <p>
        07:00–16:00 mit 30 min Pause: <strong data-testid="core-value">{formatHours(net)}</strong>
      </p>
    </main>
  );
}
