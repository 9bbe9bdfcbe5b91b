import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/AuthProvider';
import { Knopf, Spinner } from '../../frame/ui';
import { BetriebBeitreten } from './BetriebBeitreten';
// For the admin who just created a business: its code. Without a business: the join form.
export function InviteCode() {
    const { organization, nachbereitungLaeuft } = useAuth();
    if (nachbereitungLaeuft)
        return _jsx(Spinner, { gross: true });
    if (!organization)
        return _jsx(BetriebBeitreten, {});
    return _jsx(NeuerBetrieb, {});
}
function NeuerBetrieb() {
    const { organization } = useAuth();
    const navigate = useNavigate();
    const [kopiert, setKopiert] = useState(false);
    const code = organization?.invite_code || '------';
    useEffect(() => {
        if (!kopiert)
            return;
        const t = setTimeout(() => setKopiert(false), 2000);
        return () => clearTimeout(t);
    }, [kopiert]);
    const kopieren = () => {
        if (!organization?.invite_code)
            return;
        void navigator.clipboard?.writeText(organization.invite_code).catch(() => undefined);
        setKopiert(true);
    };
    return (_jsx("div", { className: "auth-seite", children: _jsxs("div", { className: "auth-inhalt", style: { textAlign: 'center' }, children: [_jsxs("div", { className: "auth-kopf", children: [_jsx("h1", { className: "auth-titel", children: "Betrieb angelegt!" }), _jsxs("p", { className: "auth-untertitel", children: ["Gib deinen Mitarbeitern diesen Code,", _jsx("br", {}), "damit sie der App beitreten k\u00F6nnen."] })] }), _jsxs("button", { className: "karte code-karte", onClick: kopieren, style: { color: 'var(--text)' }, children: [_jsx("span", { className: "abschnitt-titel", style: { margin: 0 }, children: "EINLADUNGSCODE" }), _jsx("span", { className: "code-wert", "data-testid": "einladungscode", children: code }), _jsx("span", { style: { color: kopiert ? 'var(--success)' : 'var(--sub)', fontSize: 13 }, children: kopiert ? 'Kopiert!' : 'Tippen zum Kopieren' })] }), _jsxs("p", { className: "hinweis-text", children: ["Du findest diesen Code auch sp\u00E4ter", _jsx("br", {}), "in den Einstellungen deines Betriebs."] }), _jsx(Knopf, { breit: true, onClick: () => void navigate('/go'), children: "Zur App \u2192" })] }) }));
}
