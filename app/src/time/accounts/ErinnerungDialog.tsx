// "Erinnerung senden": a push text to the chosen people through the reminder push.
import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { Alert } from '../../frame/dialog/meldung';
import { reminderTextFehler } from '../../core/notifications';
import { sendReminderPushMulti } from '../../frame/notifications/senden';
import { Fenster, Knopf } from '../../ui';
import { ergebnisMeldung, sendenText, vorlagen } from './erinnerung';

export function ErinnerungDialog({ personen, vorausgewaehlt, onClose }: {
  personen: readonly { id: string; name: string }[];
  vorausgewaehlt: readonly string[];
  onClose(): void;
}) {
  const { organization } = useAuth();
  const [gewaehlt, setGewaehlt] = useState(() => new Set(vorausgewaehlt));
  const [text, setText] = useState('');
  const [sendet, setSendet] = useState(false);
  // The server refuses what core refuses (an over-long text); say it before sending.
  const zuLang = text.trim() ? reminderTextFehler(text) : null;
  const umschalten = (id: string) => {
    const neu = new Set(gewaehlt);
    if (!neu.delete(id)) neu.add(id);
    setGewaehlt(neu);
  };
  const senden = async () => {
    setSendet(true);
    const r = await sendReminderPushMulti([...gewaehlt], text.trim());
    setSendet(false);
    const m = ergebnisMeldung(r);
    Alert.alert(m.titel, m.text);
    if (r && r.sent > 0) onClose();
  };
  return (
    <Fenster
      titel="Erinnerung senden"
      onClose={onClose}
      aktion={{ text: sendenText(gewaehlt.size), onClick: () => void senden(), disabled: sendet || !text.trim() || !!zuLang || gewaehlt.size === 0 }}
    >
      <p>Kommt als Push-Meldung aufs Smartphone der ausgewählten Mitarbeiter.</p>
      <div className="konto-leiste">
        <strong style={{ flex: 1, textAlign: 'left' }}>Empfänger ({gewaehlt.size})</strong>
        <Knopf art="text" onClick={() => setGewaehlt(new Set(personen.map((p) => p.id)))}>Alle</Knopf>
        <Knopf art="text" onClick={() => setGewaehlt(new Set())}>Keine</Knopf>
      </div>
      <div className="konto-chips" data-testid="empfaenger">
        {personen.map((p) => (
          <button key={p.id} type="button" aria-pressed={gewaehlt.has(p.id)} onClick={() => umschalten(p.id)}>{p.name}</button>
        ))}
      </div>
      <div className="feld-label">Vorlagen</div>
      <div className="konto-chips">
        {vorlagen(organization?.reminder_templates).map((v) => (
          <button key={v} type="button" aria-pressed={text === v} onClick={() => setText(v)}>{v}</button>
        ))}
      </div>
      <label className="feld-label" htmlFor="erinnerung-text">Nachricht</label>
      <textarea id="erinnerung-text" className="eingabe" rows={3} value={text} placeholder="Eigenen Text schreiben..."
        onChange={(e) => setText(e.target.value)} />
      {zuLang && <small style={{ color: 'var(--error)' }}>{zuLang}</small>}
    </Fenster>
  );
}
