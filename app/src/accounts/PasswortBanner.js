import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import './sicherheit.css';
import { useAuth } from './AuthProvider';
import { passwortFrist, passwortFristDringend, passwortFristText } from '../core/accounts';
import { Icon } from '../frame/Icon';
import { useProfile } from '../frame/ProfileProvider';
import { oeffnePasswortFormBeimNaechstenMal } from './passwoerter';
// At the top of every screen while the password is weak and its grace period runs.
export function PasswortBanner() {
    const { profile } = useAuth();
    const { openDrawer } = useProfile();
    const frist = passwortFrist(profile?.password_weak_since);
    if (!frist.schwach || frist.abgelaufen)
        return null;
    const dringend = passwortFristDringend(frist);
    const aendern = () => {
        oeffnePasswortFormBeimNaechstenMal();
        openDrawer();
    };
    return (_jsxs("div", { className: `passwort-banner${dringend ? ' dringend' : ''}`, role: "status", "data-testid": "passwort-banner", children: [_jsx(Icon, { name: "shield-off", size: 18 }), _jsx("span", { children: passwortFristText(frist) }), _jsx("button", { type: "button", onClick: aendern, children: "\u00C4ndern" })] }));
}
