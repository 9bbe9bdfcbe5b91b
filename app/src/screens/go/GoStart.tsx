import { useCallback, useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/AuthProvider';
import { formatDateLongDE, startOfWeek, toDateStr } from '../../core/calendar';
import { calcNetMinutes, formatHours } from '../../core/timecalc';
import { ladeAlle } from '../../data/ladeAlle';
import { protokolliereFehler } from '../../data/fehler';
import { supabase } from '../../data/supabase';
import { GoKopf } from '../../frame/GoKopf';
import { Icon } from '../../frame/Icon';
import { Spinner } from '../../frame/ui';
import { begruessung } from './begruessung';

interface EintragZeit {
  id: string;
  from_time: string;
  to_time: string;
  pause_min: number | null;
}

// Net minutes of the user's entries since Monday of this week.
function useWochenMinuten(userId: string | undefined, orgId: string | null | undefined) {
  const [minuten, setMinuten] = useState<number | null>(null);
  const laden = useCallback(async () => {
    if (!userId || !orgId) return;
    const montag = toDateStr(startOfWeek(new Date()));
    const { data, error } = await ladeAlle<EintragZeit>(() =>
      supabase
        .from('time_entries')
        .select('id, from_time, to_time, pause_min')
        .eq('organization_id', orgId)
        .eq('user_id', userId)
        .is('deleted_at', null)
        .gte('date', montag)
        .order('date')
        .order('id'),
    );
    protokolliereFehler(error, 'Das Laden der Wochenstunden');
    setMinuten(data.reduce((summe, e) => summe + Math.max(0, calcNetMinutes(e.from_time, e.to_time, e.pause_min ?? 0)), 0));
  }, [userId, orgId]);
  useEffect(() => {
    void laden();
  }, [laden]);
  return { minuten, laden };
}

export function GoStart() {
  const { profile, refreshProfile } = useAuth();
  const navigate = useNavigate();
  const { minuten, laden } = useWochenMinuten(profile?.id, profile?.organization_id);
  const jetzt = new Date();

  const aktualisieren = () => {
    void refreshProfile();
    void laden();
  };

  return (
    <>
      <GoKopf titel="Start" onRefresh={aktualisieren} />
      {minuten === null ? (
        <Spinner />
      ) : (
        <div className="go-seite">
          <div>
            <p className="gruss">{begruessung(jetzt.getHours(), profile?.name)}</p>
            <p className="datum">{formatDateLongDE(jetzt)}</p>
          </div>
          <div className="kacheln">
            <button className="karte kachel" onClick={() => void navigate('/go/stunden')} data-testid="wochenstunden">
              <Icon name="time-outline" size={22} />
              <span className="kachel-wert" data-testid="core-value">
                {minuten > 0 ? formatHours(minuten) : '–'}
              </span>
              <span className="kachel-titel">Stunden diese Woche</span>
            </button>
            <button className="karte kachel" onClick={() => void navigate('/go/stunden')}>
              <Icon name="add" size={22} />
              <span className="kachel-wert" style={{ fontSize: 17, marginTop: 'auto' }}>
                Stunden eintragen
              </span>
            </button>
          </div>
          {/* "Angeheftet" lists pinned projects once the project store is there; hidden while empty. */}
          <section className="abschnitt">
            <div className="karte leer">Keine Termine diese Woche</div>
          </section>
        </div>
      )}
    </>
  );
}
