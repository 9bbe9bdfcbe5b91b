import { useCallback, useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { formatDateLongDE } from '../../core/calendar';
import { formatHours } from '../../core/timecalc';
import { ladeAlle } from '../../data/backend/ladeAlle';
import { protokolliereFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import { GoKopf } from '../../frame/faces/GoKopf';
import { Icon, Spinner } from '../../ui';
import { begruessung } from './begruessung';
import { dieseWoche, wochenMinuten, type EintragZeit } from './wochenstunden';

// Net minutes of the user's entries this week; without a business (a platform operator) none.
function useWochenMinuten(userId: string | undefined, orgId: string | null | undefined) {
  const [minuten, setMinuten] = useState<number | null>(null);
  const laden = useCallback(async () => {
    if (!userId) return;
    if (!orgId) return setMinuten(0);
    const woche = dieseWoche(new Date());
    const { data, error } = await ladeAlle<EintragZeit & { id: string }>(() =>
      supabase
        .from('time_entries')
        .select('id, date, from_time, to_time, pause_min')
        .eq('organization_id', orgId)
        .eq('user_id', userId)
        .is('deleted_at', null)
        .gte('date', woche.von)
        .lte('date', woche.bis)
        .order('date')
        .order('id'),
    );
    protokolliereFehler(error, 'Das Laden der Wochenstunden');
    setMinuten(wochenMinuten(data, woche));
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
          {/* "Angeheftet" and the week's appointments follow with their stores; nothing is claimed before. */}
        </div>
      )}
    </>
  );
}
