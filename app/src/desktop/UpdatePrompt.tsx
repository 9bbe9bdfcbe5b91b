import { useEffect, useState } from 'react';
import { desktopBridge } from './bridge';
import { checkForDesktopUpdate, type DesktopUpdate } from './updater';

// Asks once per start whether a newer desktop version exists and offers it.
export function DesktopUpdatePrompt() {
  const [offer, setOffer] = useState<DesktopUpdate | null>(null);
  const [later, setLater] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    let active = true;
    void checkForDesktopUpdate().then((found) => {
      if (active) setOffer(found);
    });
    return () => {
      active = false;
    };
  }, []);

  if (!offer || later) return null;

  const install = async () => {
    setInstalling(true);
    setFailed(false);
    try {
      await offer.install();
    } catch (e) {
      console.error('[desktopUpdater] Update fehlgeschlagen:', e);
      setFailed(true);
    } finally {
      setInstalling(false);
    }
  };

  const downloadPage = desktopBridge()?.downloadPage ?? '';
  return (
    <div
      role="dialog"
      aria-modal="true"
      style={{
        position: 'fixed', inset: 0, background: 'rgba(0,0,0,0.5)', display: 'flex',
        alignItems: 'center', justifyContent: 'center', zIndex: 1000, padding: 16,
      }}
    >
      <div style={{ background: 'var(--card, #fff)', color: 'var(--text, #111)', borderRadius: 12, padding: 24, maxWidth: 460, width: '100%' }}>
        <h2 style={{ margin: '0 0 8px', fontSize: 18 }}>Neue Version verfügbar</h2>
        <p style={{ margin: '0 0 8px' }}>{'Brixel ' + offer.version + ' steht bereit.'}</p>
        {offer.notes && (
          <p style={{ margin: '0 0 8px', color: 'var(--sub, #666)', display: '-webkit-box', WebkitLineClamp: 4, WebkitBoxOrient: 'vertical', overflow: 'hidden' }}>
            {offer.notes}
          </p>
        )}
        {failed && (
          <p style={{ margin: '0 0 8px', color: 'var(--error, #dc2626)' }}>
            {'Update fehlgeschlagen. Bitte später erneut versuchen oder von ' + downloadPage + ' neu installieren.'}
          </p>
        )}
        <div style={{ display: 'flex', gap: 8, justifyContent: 'flex-end', marginTop: 16 }}>
          {!installing && (
            <button type="button" className="knopf knopf-sekundaer" onClick={() => setLater(true)}>
              Später
            </button>
          )}
          <button
            type="button"
            className="knopf knopf-primaer"
            disabled={installing}
            style={{ opacity: installing ? 0.6 : 1 }}
            onClick={() => void install()}
          >
            {installing ? (
              <span style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
                <span className="spinner" aria-hidden="true" />
                Wird aktualisiert…
              </span>
            ) : (
              'Jetzt aktualisieren'
            )}
          </button>
        </div>
      </div>
    </div>
  );
}
