// Quick absence on the Go entry tab: the own absence, a day or a period, optionally by the hour.
import { AbwesenheitFormular } from './AbwesenheitFormular';
import type { AbwesenheitenStore } from './useAbwesenheiten';

export function SchnellAbwesenheit({ store }: { store: AbwesenheitenStore }) {
  return (
    <section className="karte abw-karte" data-testid="schnell-abwesenheit">
      <h3>Abwesenheit eintragen</h3>
      <div style={{ padding: '0 14px 14px' }}>
        <AbwesenheitFormular sicht={store.sicht} onGespeichert={store.uebernehme} />
      </div>
    </section>
  );
}
