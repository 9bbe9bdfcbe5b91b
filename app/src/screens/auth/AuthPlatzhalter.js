import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { useNavigate } from 'react-router';
import { Icon } from '../../frame/Icon';
// Auth screens of a later area: reachable, clearly marked empty.
export function AuthPlatzhalter({ titel }) {
    const navigate = useNavigate();
    return (_jsx("div", { className: "auth-seite", children: _jsxs("div", { className: "auth-inhalt", children: [_jsx("button", { type: "button", className: "zurueck", onClick: () => void navigate('/'), children: _jsx(Icon, { name: "chevron-back-outline", size: 18 }) }), _jsx("h1", { className: "auth-titel", children: titel }), _jsxs("span", { className: "platzhalter-marke", style: { alignSelf: 'flex-start' }, "data-testid": "platzhalter", children: [_jsx(Icon, { name: "construct-outline", size: 14 }), " Noch leer"] })] }) }));
}
