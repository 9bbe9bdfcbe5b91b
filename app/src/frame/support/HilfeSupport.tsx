// "Hilfe & Support" (from the profile drawer): a new question, and the own requests with the answers.
import { useCallback, useEffect, useState } from 'react';
import { formatDateDE } from '../../core/calendar';
import { Alert } from '../dialog/meldung';
import { Eingabe, Feld, Icon, Knopf } from '../../ui';
import { createSupportTicket, getMySupportTickets, SUPPORT_STATUS, type SupportTicket } from './support';
import './support.css';

const zwei = (n: number) => String(n).padStart(2, '0');
function erstellt(zeit: string): string {
  const d = new Date(zeit);
  return `${formatDateDE(d)}, ${zwei(d.getHours())}:${zwei(d.getMinutes())}`;
}

export function HilfeSupport({ onClose }: { onClose: () => void }) {
  const [tab, setTab] = useState<'neu' | 'verlauf'>('neu');
  const [betreff, setBetreff] = useState('');
  const [nachricht, setNachricht] = useState('');
  const [sendet, setSendet] = useState(false);
  const [anfragen, setAnfragen] = useState<SupportTicket[]>([]);
  const [offen, setOffen] = useState<string | null>(null);

  const laden = useCallback(async () => setAnfragen(await getMySupportTickets()), []);
  useEffect(() => {
    void laden();
  }, [laden]);

  const absenden = async () => {
    setSendet(true);
    const fehler = await createSupportTicket(betreff, nachricht);
    setSendet(false);
    if (fehler) {
      Alert.alert('Fehler', 'Nachricht konnte nicht gesendet werden.');
      return;
    }
    setBetreff('');
    setNachricht('');
    setTab('verlauf');
    await laden();
    Alert.alert('Gesendet', 'Deine Nachricht wurde gesendet. Wir melden uns bei dir!');
  };

  return (
    <>
      <div className="ueberlagerung support-ueberlagerung" onClick={onClose} />
      <section className="support-blatt" role="dialog" aria-label="Hilfe & Support">
        <div className="schublade-kopf">
          <p className="abschnitt-titel">Hilfe &amp; Support</p>
          <button className="rund-knopf" onClick={onClose} aria-label="Schließen">
            <Icon name="close-outline" />
          </button>
        </div>
        <div className="segmente" role="group">
          <button aria-pressed={tab === 'neu'} onClick={() => setTab('neu')}>Neue Frage</button>
          <button aria-pressed={tab === 'verlauf'} onClick={() => setTab('verlauf')}>Verlauf ({anfragen.length})</button>
        </div>
        {tab === 'neu' ? (
          <>
            <p className="hinweis-text">
              Hast du eine Frage oder ein Problem? Schreib uns und wir melden uns so schnell wie möglich bei dir.
            </p>
            <Feld label="Betreff">
              <Eingabe value={betreff} onChange={(e) => setBetreff(e.target.value)} placeholder="z. B. Stunden werden nicht angezeigt" />
            </Feld>
            <Feld label="Nachricht">
              <textarea className="eingabe support-nachricht" value={nachricht} onChange={(e) => setNachricht(e.target.value)}
                placeholder="Beschreibe dein Anliegen..." rows={6} aria-label="Nachricht" />
            </Feld>
            <Knopf breit disabled={sendet || !betreff.trim() || !nachricht.trim()} onClick={() => void absenden()}>
              Absenden
            </Knopf>
          </>
        ) : anfragen.length === 0 ? (
          <p className="hinweis-text">Noch keine Anfragen.</p>
        ) : (
          <ul className="support-liste">
            {anfragen.map((a) => {
              const status = SUPPORT_STATUS[a.status] ?? { label: a.status, farbe: 'chip' as const };
              const auf = offen === a.id;
              return (
                <li key={a.id} className="karte">
                  <button className="support-kopf" aria-expanded={auf} onClick={() => setOffen(auf ? null : a.id)}>
                    <span className={auf ? '' : 'eine-zeile'}>{a.subject}</span>
                    <span className={`chip support-${status.farbe}`}>{status.label}</span>
                  </button>
                  <small className="support-zeit">{erstellt(a.created_at)}</small>
                  {auf && (
                    <div className="support-inhalt">
                      <p>{a.message}</p>
                      {a.admin_reply && (
                        <div className="support-antwort">
                          <strong>Antwort von Brixel</strong>
                          <p>{a.admin_reply}</p>
                        </div>
                      )}
                    </div>
                  )}
                </li>
              );
            })}
          </ul>
        )}
      </section>
    </>
  );
}
