// One entry in the Go lists: place, times, net hours, who, notes, history and its menu.
import { useRef, useState } from 'react';
import { calcNetMinutes, formatHours } from '../../../core/timecalc';
import { Knopf } from '../../../ui';
import type { ProjektVorschlag } from '../../../core/hours';
import type { Eintrag } from '../store';
import { Verlauf } from './Verlauf';

export interface ZeilenAktionen {
  onBearbeiten(): void;
  onProjekt(): void;
  onLoeschen(): void;
  onVorschlag(): void;
  onLangDruck(): void;
  onAntippen(): boolean;
}

export function EintragZeile({
  e,
  ich,
  team,
  menue,
  unzugeordnet,
  vorschlag,
  gewaehlt,
  aktionen,
}: {
  e: Eintrag;
  ich: string;
  team: boolean;
  menue: boolean;
  unzugeordnet: boolean;
  vorschlag: ProjektVorschlag | null;
  gewaehlt: boolean;
  aktionen: ZeilenAktionen;
}) {
  const [verlauf, setVerlauf] = useState(false);
  const [offen, setOffen] = useState(false);
  const druck = useRef<ReturnType<typeof setTimeout> | null>(null);
  const loslassen = () => druck.current && clearTimeout(druck.current);
  const pause = Number(e.pauseMin) || 0;
  return (
    <li
      className={`st-eintrag${gewaehlt ? ' st-gewaehlt' : ''}`}
      data-testid="eintrag"
      aria-selected={gewaehlt}
      onPointerDown={() => (druck.current = setTimeout(aktionen.onLangDruck, 550))}
      onPointerUp={loslassen}
      onPointerLeave={loslassen}
      onClickCapture={(ev) => {
        if (aktionen.onAntippen()) ev.stopPropagation();
      }}
    >
      <div className="st-eintrag-kopf">
        <strong>{unzugeordnet ? `${e.site ? `${e.site} · ` : ''}Nicht zugeordnet` : e.site || '—'}</strong>
        <span>{formatHours(Math.max(0, calcNetMinutes(e.from, e.to, e.pauseMin)))}</span>
      </div>
      <small>
        {e.from}–{e.to}
        {pause > 0 && ` · Pause ${formatHours(pause)}`}
        {team && e.userName && ` · ${e.userName}`}
      </small>
      {e.createdBy && e.createdBy !== e.userId && e.createdByName && <small>Erstellt von {e.createdByName}</small>}
      {e.note && <small>{e.note}</small>}
      {e.taetigkeit && <small>Tätigkeit: {e.taetigkeit}</small>}
      <div className="st-eintrag-fuss">
        {e.modifiedAt && (
          <button className="st-badge" onClick={() => setVerlauf((v) => !v)} aria-expanded={verlauf}>
            Bearbeitet
          </button>
        )}
        {unzugeordnet && vorschlag && menue && (
          <button className="st-badge st-vorschlag" onClick={aktionen.onVorschlag}>
            → {vorschlag.projectName}
          </button>
        )}
        {menue && (
          <Knopf art="text" aria-label="Menü" aria-expanded={offen} onClick={() => setOffen((o) => !o)}>
            ⋯
          </Knopf>
        )}
      </div>
      {offen && (
        <div className="st-menue" role="menu">
          {[
            ['Bearbeiten', aktionen.onBearbeiten],
            ['Projekt ändern…', aktionen.onProjekt],
            ['Löschen', aktionen.onLoeschen],
          ].map(([text, f]) => (
            <button
              key={text as string}
              role="menuitem"
              onClick={() => {
                setOffen(false);
                (f as () => void)();
              }}
            >
              {text as string}
            </button>
          ))}
        </div>
      )}
      {verlauf && <Verlauf userId={e.userId || ich} datum={e.date} />}
    </li>
  );
}
