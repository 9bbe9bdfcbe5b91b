import { Icon } from './Icon';
import { Knopf } from './Knopf';

// A list that could not be loaded: "voll" in place of the list, "banner" as one line above a
// cached list. Nothing without an error. `was` is a plural noun such as "Die Projekte".
export function LadeFehlerHinweis({
  fehler,
  was,
  onRetry,
  variante = 'voll',
}: {
  fehler: string | null;
  was: string;
  onRetry(): void;
  variante?: 'voll' | 'banner';
}) {
  if (!fehler) return null;
  if (variante === 'banner') {
    return (
      <div className="ladefehler-banner" role="status" data-testid="ladefehler">
        <Icon name="warning-outline" size={16} />
        <span>{was} konnten nicht aktualisiert werden. Du siehst den zuletzt gespeicherten Stand — er kann veraltet sein.</span>
        <Knopf art="text" onClick={onRetry}>
          Erneut
        </Knopf>
      </div>
    );
  }
  return (
    <div className="ladefehler" role="status" data-testid="ladefehler">
      <Icon name="wifi-off" size={32} />
      <b>Konnte nicht geladen werden</b>
      <span>{was} konnten nicht abgerufen werden. Das heißt nicht, dass keine da sind.</span>
      <small>{fehler}</small>
      <Knopf art="sekundaer" onClick={onRetry}>
        Erneut versuchen
      </Knopf>
    </div>
  );
}
