// "Korrekturen": the person's correction sums per type, "Anpassen" and the history
// (admins and poliers with team management; corrections are never deleted).
import { useEffect, useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { fmtDelta, typeLabel, typeUnit, type KorrekturTyp } from '../../core/timeaccount';
import { Alert } from '../../frame/dialog/meldung';
import { Eingabe, Feld, Fenster, Knopf } from '../../ui';
import { createBalanceAdjustment, fetchBalanceHistory, summen, type Korrektur } from './korrekturen';

const TYPEN: KorrekturTyp[] = ['overtime', 'vacation', 'sick'];

const summeText = (wert: number, type: KorrekturTyp) => (wert === 0 ? '—' : fmtDelta(wert, type).replace(' h', 'h'));

export function KorrekturenDialog({ userId, onClose }: { userId: string; onClose(): void }) {
  const { organization, profile } = useAuth();
  const [liste, setListe] = useState<Korrektur[]>([]);
  const [typ, setTyp] = useState<KorrekturTyp | null>(null);
  const [delta, setDelta] = useState('');
  const [grund, setGrund] = useState('');
  useEffect(() => {
    void fetchBalanceHistory(userId).then(setListe);
  }, [userId]);
  const s = summen(liste);
  const speichern = async () => {
    if (!typ || !organization) return;
    const r = await createBalanceAdjustment(organization.id, userId, typ, delta, grund);
    if (!r.ok) return Alert.alert(r.titel, r.text);
    setListe([r.zeile, ...liste]);
    setTyp(null);
    setDelta('');
    setGrund('');
  };
  if (typ)
    return (
      <Fenster titel={`${typeLabel(typ)} anpassen`} onClose={() => setTyp(null)} aktion={{ text: 'Speichern', onClick: () => void speichern() }}>
        <Feld label={`Delta (${typeUnit(typ)})`}>
          <Eingabe value={delta} onChange={(e) => setDelta(e.target.value)} placeholder={typ === 'overtime' ? 'z.B. 35 oder -3,5' : 'z.B. 5 oder -2'} />
        </Feld>
        <Feld label="Grund (optional)">
          <Eingabe value={grund} onChange={(e) => setGrund(e.target.value)} placeholder="z.B. Übernahme Stand vom 01.01.2026" />
        </Feld>
      </Fenster>
    );
  return (
    <Fenster titel="Korrekturen" onClose={onClose}>
      <p>
        Hier kannst du Werte manuell anpassen — z.B. bei Umstellung auf Brixel einen Stichtag-Stand übernehmen. Jede
        Änderung wird mit Datum, deinem Namen und optionalem Grund gespeichert (kann nicht gelöscht werden).
      </p>
      {TYPEN.map((t) => (
        <div key={t} style={{ display: 'flex', alignItems: 'center', gap: 8 }} data-testid={`korrektur-${t}`}>
          <span style={{ flex: 1 }}>{typeLabel(t)}</span>
          <strong>{summeText(s[t], t)}</strong>
          <Knopf art="sekundaer" onClick={() => setTyp(t)}>Anpassen</Knopf>
        </div>
      ))}
      <h4>Historie ({liste.length})</h4>
      {liste.length === 0 ? <p>Noch keine Anpassungen.</p> : (
        <ul style={{ listStyle: 'none', padding: 0 }}>
          {liste.map((k) => (
            <li key={k.id}>
              {typeLabel(k.type ?? '')} {fmtDelta(k.delta ?? 0, k.type ?? '')} ·{' '}
              {new Date(k.adjusted_at ?? '').toLocaleString('de-DE', { dateStyle: 'short', timeStyle: 'short' })} · von{' '}
              {k.adjusted_by === profile?.id ? profile?.name : 'Admin'}
              {k.reason ? ` „${k.reason}"` : ''}
            </li>
          ))}
        </ul>
      )}
    </Fenster>
  );
}
