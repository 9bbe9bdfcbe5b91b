// The line at the top of every screen while offline, something waits or conflicts exist.
import { useRef } from 'react';
import './offline.css';
import { useNetwork } from './NetworkProvider';
import { bannerText } from './texte';

export function SyncBanner({ onOpen }: { onOpen(): void }) {
  const n = useNetwork();
  const lage = bannerText({ online: n.online, syncing: n.syncing, pending: n.pendingMutations, konflikte: n.konflikte });
  // The last text stays while the banner slides out.
  const zuletzt = useRef(lage);
  if (lage) zuletzt.current = lage;
  const zeige = lage ?? zuletzt.current;
  return (
    <div
      className={`sync-banner${lage ? ' sichtbar' : ''}${zeige ? ` sync-banner-${zeige.art}` : ''}`}
      role="status"
      aria-hidden={!lage}
      data-art={lage?.art ?? ''}
    >
      {zeige && (
        <button type="button" disabled={zeige.art !== 'konflikt' || !lage} onClick={onOpen}>
          {zeige.text}
        </button>
      )}
    </div>
  );
}
