// The running stamp: place, start, the elapsed working time by the second and its pauses.
import { useEffect, useState } from 'react';
import { elapsedText, pauseLine, pauseTotalLine, workedMs } from '../../../core/stamp';
import { Knopf } from '../../../ui';
import type { Stempel } from './stempel';

/** "HH:MM" of an ISO time on the local clock. */
export const uhr = (iso: string) => {
  const d = new Date(iso);
  return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
};

export function AktiverStempel({
  stempel,
  pausenSchritt,
  onPause,
  onWeiter,
  onUmstempeln,
  onAusstempeln,
}: {
  stempel: Stempel;
  pausenSchritt: number;
  onPause(): void;
  onWeiter(): void;
  onUmstempeln(): void;
  onAusstempeln(): void;
}) {
  const [jetzt, setJetzt] = useState(() => new Date());
  useEffect(() => {
    const t = window.setInterval(() => setJetzt(new Date()), 1000);
    return () => window.clearInterval(t);
  }, []);
  const iso = jetzt.toISOString();
  const inPause = !!stempel.pauseStartTime;
  const laufendePause = inPause ? Math.max(0, jetzt.getTime() - new Date(stempel.pauseStartTime!).getTime()) : 0;
  const gesamt = pauseTotalLine(stempel.totalPauseMs + laufendePause, pausenSchritt);
  return (
    <section className="karte st-karte st-aktiv" data-testid="aktiver-stempel">
      <strong>{inPause ? 'In Pause' : 'Aktiver Stempel'}</strong>
      <h3>{stempel.site || 'Ohne Projekt'}</h3>
      <p className="st-sub">Seit {stempel.roundedFrom} Uhr</p>
      <p className="st-uhr" data-testid="laufzeit">
        {elapsedText(workedMs(stempel.startTime, iso, stempel.totalPauseMs, stempel.pauseStartTime))}
      </p>
      {stempel.pauseLog.map((p, i) => (
        <p key={p.from} className="st-sub">
          {pauseLine(i + 1, uhr(p.from), uhr(p.to), new Date(p.to).getTime() - new Date(p.from).getTime())}
        </p>
      ))}
      {inPause && <p className="st-sub">Pause läuft seit {uhr(stempel.pauseStartTime!)} Uhr</p>}
      {gesamt && <p className="st-sub">{gesamt}</p>}
      <div className="st-knoepfe">
        {inPause ? <Knopf onClick={onWeiter}>Weiter</Knopf> : <Knopf art="sekundaer" onClick={onPause}>Pause</Knopf>}
        <Knopf art="sekundaer" onClick={onUmstempeln}>
          Umstempeln
        </Knopf>
        <Knopf art="gefahr" onClick={onAusstempeln}>
          Ausstempeln
        </Knopf>
      </div>
    </section>
  );
}
