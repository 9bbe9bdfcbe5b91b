import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
// The drawer's "Team verwalten" (owner in the Operations face): role toggle between admin and
// member, sign-out everywhere, removal and ownership transfer.
import { useCallback, useEffect, useState } from 'react';
import { useAuth } from '../accounts/AuthProvider';
import { useRoleLabels } from '../accounts/useRechte';
import { supabase } from '../data/supabase';
import { OWNER_LABEL, abmeldeErgebnisText, entfernenFrage, inhaberErledigtText, inhaberNichtAdminText, rollenFrage, zitiert, } from '../core/permissions';
import { useAppMode } from './ForceOpsProvider';
import { Alert } from './meldung';
import { Feld, Knopf } from './ui';
const fehlerOder = (erledigt) => (fehler) => {
    if (fehler)
        Alert.alert('Fehler', fehler);
    else
        erledigt();
};
export function TeamVerwalten() {
    const { session, organization, isOwner } = useAuth();
    const { isOperationsUI } = useAppMode();
    if (!isOperationsUI || !isOwner || !organization || !session)
        return null;
    return _jsx(TeamListe, { orgId: organization.id, selbst: session.user.id });
}
function TeamListe({ orgId, selbst }) {
    const { organization, setMemberRole, removeMember, sitzungenBeenden, transferOwnership } = useAuth();
    const labels = useRoleLabels();
    const [mitglieder, setMitglieder] = useState([]);
    const lade = useCallback(async () => {
        const { data, error } = await supabase
            .from('profiles_sichtbar')
            .select('id, name, role')
            .eq('organization_id', orgId)
            .order('name');
        if (error)
            console.error('[Team] Mitglieder nicht geladen:', error.message);
        setMitglieder((data ?? []).filter((m) => m.id !== selbst));
    }, [orgId, selbst]);
    useEffect(() => {
        void lade();
    }, [lade]);
    const besitzerId = organization?.owner_id;
    const rolleAendern = (m) => {
        const befoerdern = m.role !== 'admin';
        Alert.alert('Rolle ändern', rollenFrage(m.name, befoerdern, organization?.role_labels), [
            { text: 'Abbrechen', style: 'cancel' },
            {
                text: befoerdern ? 'Befördern' : 'Zurückstufen',
                onPress: () => void setMemberRole(m.id, befoerdern ? 'admin' : 'member').then(fehlerOder(() => void lade())),
            },
        ]);
    };
    const abmelden = (m) => {
        Alert.alert('Von allen Geräten abmelden', `${zitiert(m.name)} wird auf allen Handys, Tablets und Computern abgemeldet und muss sich neu anmelden. ` +
            'Das Passwort bleibt unverändert — wurde es ausgespäht, sollte es zusätzlich geändert werden. ' +
            'Es kann bis zu einer Stunde dauern, bis alles geschlossen ist.', [
            { text: 'Abbrechen', style: 'cancel' },
            {
                text: 'Abmelden',
                style: 'destructive',
                onPress: () => void sitzungenBeenden(m.id).then((r) => r.fehler !== undefined ? Alert.alert('Fehler', r.fehler) : Alert.alert('Abgemeldet', abmeldeErgebnisText(r.anzahl, m.name))),
            },
        ]);
    };
    const entfernen = (m) => {
        if (m.id === besitzerId) {
            Alert.alert('Nicht möglich', 'Der Besitzer kann nicht aus dem Betrieb entfernt werden. Übertrage zuerst die Inhaberschaft.');
            return;
        }
        Alert.alert('Mitarbeiter entfernen', entfernenFrage(m.name), [
            { text: 'Abbrechen', style: 'cancel' },
            { text: 'Entfernen', style: 'destructive', onPress: () => void removeMember(m.id).then(fehlerOder(() => void lade())) },
        ]);
    };
    const uebertragen = (m) => {
        if (m.role !== 'admin') {
            Alert.alert('Nicht möglich', inhaberNichtAdminText(m.name, labels.admin));
            return;
        }
        Alert.alert('Inhaberschaft übertragen', `${zitiert(m.name)} wird Besitzer des Betriebs.`, [
            { text: 'Abbrechen', style: 'cancel' },
            {
                text: 'Ja, übertragen',
                style: 'destructive',
                onPress: () => Alert.alert('Bist du sicher?', `${zitiert(m.name)} wird Besitzer des Betriebs.`, [
                    { text: 'Abbrechen', style: 'cancel' },
                    {
                        text: 'Endgültig übertragen',
                        style: 'destructive',
                        onPress: () => void transferOwnership(m.id).then(fehlerOder(() => Alert.alert('Erledigt', inhaberErledigtText(m.name)))),
                    },
                ]),
            },
        ]);
    };
    return (_jsxs(Feld, { label: "Team verwalten", children: [_jsx("small", { style: { color: 'var(--sub)' }, children: "Tippe auf die Rolle, um sie zu \u00E4ndern." }), _jsx("ul", { "data-testid": "team-liste", style: { listStyle: 'none', padding: 0, margin: '6px 0 0' }, children: mitglieder.map((m) => (_jsxs("li", { style: { padding: '6px 0', borderBottom: '1px solid var(--border)' }, children: [_jsxs("div", { style: { display: 'flex', alignItems: 'center', gap: 8 }, children: [_jsx("span", { style: { flex: 1 }, children: m.name }), m.id === besitzerId && _jsx("span", { style: { color: '#f97316', fontWeight: 700 }, children: OWNER_LABEL }), _jsx("button", { className: "chip", onClick: () => rolleAendern(m), "aria-label": `Rolle von ${m.name}: ${labels[m.role]}`, children: labels[m.role] })] }), _jsxs("div", { style: { display: 'flex', gap: 4, flexWrap: 'wrap' }, children: [_jsx(Knopf, { art: "text", onClick: () => abmelden(m), children: "Von allen Ger\u00E4ten abmelden" }), _jsx(Knopf, { art: "text", onClick: () => uebertragen(m), children: "Inhaberschaft \u00FCbertragen" }), _jsx(Knopf, { art: "text", onClick: () => entfernen(m), children: "Entfernen" })] })] }, m.id))) })] }));
}
