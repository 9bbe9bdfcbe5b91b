import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
// "Rollen & Berechtigungen", "Member-Rechte (Go-Version)", role labels (admins) and "Stunden-Pflicht" (owner).
import { useEffect, useState } from 'react';
import { useAuth } from '../../../accounts/AuthProvider';
import { DEFAULT_ROLE_LABELS, MEMBER_PERMISSION_DESCRIPTIONS, MEMBER_PERMISSION_LABELS, MEMBER_PERMISSION_ORDER, POLIER_PERMISSION_DESCRIPTIONS, POLIER_PERMISSION_LABELS, POLIER_PERMISSION_ORDER, getMemberPermissions, getPolierPermissions, getRoleLabels, getTimeTrackingRoles, } from '../../../core/permissions';
import { Alert } from '../../../frame/meldung';
import { Schalter } from '../../../frame/Schalter';
import { Eingabe, Feld } from '../../../frame/ui';
const zeigeFehler = (fehler) => {
    if (fehler)
        Alert.alert('Fehler', fehler);
};
// One switch per key in display order; a change stores the whole effective set.
function RechteListe(p) {
    return p.order.map((k) => (_jsx(Schalter, { label: p.labels[k], beschreibung: p.beschreibungen[k], an: p.werte[k], onChange: (an) => void p.speichern({ ...p.werte, [k]: an }).then(zeigeFehler) }, k)));
}
export function RollenRechte() {
    const { profile, organization, isOwner, updatePolierPermissions, updateMemberPermissions, updateRoleLabels, updateTimeTrackingRoles, } = useAuth();
    const istAdmin = profile?.role === 'admin' || !!profile?.is_superadmin;
    const labels = getRoleLabels(organization?.role_labels);
    const [entwurf, setEntwurf] = useState(labels);
    const gespeicherteLabels = JSON.stringify(organization?.role_labels ?? null);
    useEffect(() => setEntwurf(getRoleLabels(JSON.parse(gespeicherteLabels))), [gespeicherteLabels]);
    if (!organization || (!istAdmin && !isOwner))
        return null;
    const polier = getPolierPermissions(organization.polier_permissions);
    const member = getMemberPermissions(organization.member_permissions);
    const pflicht = getTimeTrackingRoles(organization.time_tracking_roles);
    const labelsSpeichern = () => {
        const neu = {
            admin: entwurf.admin.trim() || DEFAULT_ROLE_LABELS.admin,
            polier: entwurf.polier.trim() || DEFAULT_ROLE_LABELS.polier,
            member: entwurf.member.trim() || DEFAULT_ROLE_LABELS.member,
        };
        if (JSON.stringify(neu) === JSON.stringify(labels))
            return;
        void updateRoleLabels(neu).then(zeigeFehler);
    };
    return (_jsxs(_Fragment, { children: [istAdmin && (_jsxs("section", { "data-testid": "rollen-rechte", children: [_jsx("p", { className: "abschnitt-titel", children: "Rollen & Berechtigungen" }), _jsx("p", { style: { color: 'var(--sub)', margin: '4px 0 8px' }, children: "Lege fest, welche Bereiche der Polier sehen und nutzen darf. Admins haben immer vollen Zugriff." }), _jsx(RechteListe, { order: POLIER_PERMISSION_ORDER, labels: POLIER_PERMISSION_LABELS, beschreibungen: POLIER_PERMISSION_DESCRIPTIONS, werte: polier, speichern: updatePolierPermissions }), _jsx("p", { className: "abschnitt-titel", children: "Member-Rechte (Go-Version)" }), _jsx("p", { style: { color: 'var(--sub)', margin: '4px 0 8px' }, children: "Steuert, welche Projekt-Status Members sehen und welche Aktionen sie auf der Baustelle (Go) durchf\u00FChren d\u00FCrfen. Admins/Polier haben immer vollen Zugriff." }), _jsx(RechteListe, { order: MEMBER_PERMISSION_ORDER, labels: MEMBER_PERMISSION_LABELS, beschreibungen: MEMBER_PERMISSION_DESCRIPTIONS, werte: member, speichern: updateMemberPermissions }), _jsx("div", { style: { display: 'grid', gridTemplateColumns: 'repeat(3, minmax(0, 1fr))', gap: 12, maxWidth: 720 }, children: [
                            ['admin', 'Admin-Rolle'],
                            ['polier', 'Teamleiter-Rolle'],
                            ['member', 'Mitarbeiter-Rolle'],
                        ].map(([rolle, titel]) => (_jsx(Feld, { label: titel, children: _jsx(Eingabe, { value: entwurf[rolle], placeholder: DEFAULT_ROLE_LABELS[rolle], onChange: (e) => setEntwurf((alt) => ({ ...alt, [rolle]: e.target.value })), onBlur: labelsSpeichern }) }, rolle))) })] })), isOwner && (_jsxs("section", { "data-testid": "stunden-pflicht", children: [_jsx("p", { className: "abschnitt-titel", children: "Stunden-Pflicht" }), ['admin', 'polier', 'member'].map((rolle) => (_jsx(Schalter, { label: labels[rolle], an: pflicht.includes(rolle), onChange: (an) => {
                            const neu = ['admin', 'polier', 'member'].filter((r) => (r === rolle ? an : pflicht.includes(r)));
                            void updateTimeTrackingRoles(neu).then(zeigeFehler);
                        } }, rolle)))] }))] }));
}
