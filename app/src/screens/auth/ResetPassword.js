import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/AuthProvider';
import { NeuesPasswortFormular } from '../../accounts/NeuesPasswortFormular';
import { Knopf } from '../../frame/ui';
const TEXTE = {
    neu: 'Neues Passwort',
    wiederholen: 'Passwort bestätigen',
    wiederholenPlatzhalter: 'Passwort wiederholen',
    knopf: 'Passwort setzen',
};
export function ResetPassword() {
    const { setzeNeuesPasswort, finishPasswordRecovery, passwortBrauchtCode } = useAuth();
    const navigate = useNavigate();
    const [fertig, setFertig] = useState(false);
    const zumLogin = async () => {
        await finishPasswordRecovery();
        void navigate('/login', { replace: true });
    };
    return (_jsx("div", { className: "auth-seite", children: _jsxs("div", { className: "auth-inhalt", children: [_jsxs("div", { className: "auth-kopf", children: [_jsx("h1", { className: "auth-titel", children: "Neues Passwort setzen" }), _jsx("p", { className: "auth-untertitel", children: "Gib dein neues Passwort ein." })] }), fertig ? (_jsxs(_Fragment, { children: [_jsx("div", { className: "erfolg-box", children: "Passwort erfolgreich ge\u00E4ndert!" }), _jsx(Knopf, { breit: true, onClick: () => void zumLogin(), children: "Zum Login" })] })) : (_jsx(NeuesPasswortFormular, { texte: TEXTE, brauchtCode: passwortBrauchtCode, setzen: async (neu, code) => {
                        const f = await setzeNeuesPasswort(neu, code);
                        if (!f)
                            setFertig(true);
                        return f;
                    } }))] }) }));
}
