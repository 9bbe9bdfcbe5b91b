// After stamping out: the optional status of the stopped stamp's project for the office.
import { useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { toDateStr } from '../../../core/calendar';
import { supabase } from '../../../data/backend/supabase';
import { Alert } from '../../../frame/dialog/meldung';
import { Eingabe, Feld, Fenster, Knopf } from '../../../ui';
import { STATUS_LABELS, type StatusArt } from '../formular/projektStatus';

const NOCH: Array<[string, number]> = [['~2 Std.', 2], ['~4 Std.', 4], ['~1 Tag', 8], ['~2 Tage', 16], ['~1 Woche', 40]];
const BIS: Array<[string, number]> = [['Morgen', 1], ['Übermorgen', 2], ['+3 Tage', 3], ['+1 Woche', 7]];

function Wahl<T>({ label, optionen, wert, onChange }: { label: string; optionen: Array<[string, T]>; wert: T | null; onChange(w: T): void }) {
  return (
    <div className="segmente" role="group" aria-label={label}>
      {optionen.map(([text, w]) => (
        <button key={text} aria-pressed={wert === w} onClick={() => onChange(w)}>
          {text}
        </button>
      ))}
    </div>
  );
}

export function StatusFrage({ projekt, onClose }: { projekt: { id: string; name: string }; onClose(): void }) {
  const { organization, session } = useAuth();
  const [status, setStatus] = useState<StatusArt | null>(null);
  const [stunden, setStunden] = useState<number | null>(null);
  const [tage, setTage] = useState<number | null>(null);
  const [notiz, setNotiz] = useState('');

  async function melden() {
    if (!status || !organization) return;
    const bis = tage === null ? null : toDateStr(new Date(new Date().getFullYear(), new Date().getMonth(), new Date().getDate() + tage));
    const { error } = await supabase.from('project_status_reports').insert({
      organization_id: organization.id,
      project_id: projekt.id,
      site: projekt.name,
      status,
      remaining_hours: status === 'mehr_zeit' ? stunden : null,
      blocked_until: status === 'blockiert' ? bis : null,
      note: status === 'blockiert' ? notiz.trim() : '',
      created_by: session?.user.id ?? null,
    });
    if (error) return Alert.alert('Nicht gespeichert', `Der Status konnte nicht übermittelt werden: ${error.message}`);
    onClose();
  }

  return (
    <Fenster titel="Stand auf der Baustelle?" onClose={onClose}>
      <p className="st-sub">Optional — hilft dem Chef, den Fortschritt zu sehen.</p>
      <p>
        <strong>{projekt.name}</strong>
      </p>
      <Wahl<StatusArt> label="Status" optionen={(Object.entries(STATUS_LABELS) as Array<[StatusArt, string]>).map(([k, t]) => [t, k])} wert={status} onChange={setStatus} />
      {status === 'mehr_zeit' && <Wahl label="Noch Zeit" optionen={NOCH} wert={stunden} onChange={setStunden} />}
      {status === 'blockiert' && (
        <>
          <Wahl label="Blockiert bis (anderes Gewerk)" optionen={BIS} wert={tage} onChange={setTage} />
          <Feld label="Notiz">
            <Eingabe value={notiz} onChange={(e) => setNotiz(e.target.value)} />
          </Feld>
        </>
      )}
      <div className="fenster-fuss">
        <Knopf art="sekundaer" onClick={onClose}>
          Überspringen
        </Knopf>
        <Knopf disabled={!status} onClick={() => void melden()}>
          Status melden
        </Knopf>
      </div>
    </Fenster>
  );
}
