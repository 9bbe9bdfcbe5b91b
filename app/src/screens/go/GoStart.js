import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
import { useCallback, useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/AuthProvider';
import { formatDateLongDE } from '../../core/calendar';
import { formatHours } from '../../core/timecalc';
import { ladeAlle } from '../../data/ladeAlle';
import { protokolliereFehler } from '../../data/fehler';
import { supabase } from '../../data/supabase';
import { GoKopf } from '../../frame/GoKopf';
import { Icon } from '../../frame/Icon';
import { Spinner } from '../../frame/ui';
import { begruessung } from './begruessung';
import { dieseWoche, wochenMinuten } from './wochenstunden';
// Net minutes of the user's entries this week; without a business (a platform operator) none.
function useWochenMinuten(userId, orgId) {
    const [minuten, setMinuten] = useState(null);
    const laden = useCallback(async () => {
        if (!userId)
            return;
        if (!orgId)
            return setMinuten(0);
        const woche = dieseWoche(new Date());
        const { data, error } = await ladeAlle(() => supabase
            .from('time_entries')
            .select('id, date, from_time, to_time, pause_min')
            .eq('organization_id', orgId)
            .eq('user_id', userId)
            .is('deleted_at', null)
            .gte('date', woche.von)
            .lte('date', woche.bis)
            .order('date')
            .order('id'));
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
    return (_jsxs(_Fragment, { children: [_jsx(GoKopf, { titel: "Start", onRefresh: aktualisieren }), minuten === null ? (_jsx(Spinner, {})) : (_jsxs("div", { className: "go-seite", children: [_jsxs("div", { children: [_jsx("p", { className: "gruss", children: begruessung(jetzt.getHours(), profile?.name) }), _jsx("p", { className: "datum", children: formatDateLongDE(jetzt) })] }), _jsxs("div", { className: "kacheln", children: [_jsxs("button", { className: "karte kachel", onClick: () => void navigate('/go/stunden'), "data-testid": "wochenstunden", children: [_jsx(Icon, { name: "time-outline", size: 22 }), _jsx("span", { className: "kachel-wert", "data-testid": "core-value", children: minuten > 0 ? formatHours(minuten) : '–' }), _jsx("span", { className: "kachel-titel", children: "Stunden diese Woche" })] }), _jsxs("button", { className: "karte kachel", onClick: () => void navigate('/go/stunden'), children: [_jsx(Icon, { name: "add", size: 22 }), _jsx("span", { className: "kachel-wert", style: { fontSize: 17, marginTop: 'auto' }, children: "Stunden eintragen" })] })] })] }))] }));
}
