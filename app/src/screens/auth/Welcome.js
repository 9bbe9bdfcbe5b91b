import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { useNavigate } from 'react-router';
import { Knopf } from '../../frame/ui';
export function Welcome() {
    const navigate = useNavigate();
    return (_jsx("div", { className: "auth-seite", children: _jsxs("div", { className: "auth-inhalt", style: { alignItems: 'stretch', textAlign: 'center', gap: 28 }, children: [_jsxs("div", { style: { display: 'flex', flexDirection: 'column', gap: 10, marginTop: 40 }, children: [_jsx("div", { className: "marke marke-gross", children: "BRIXEL" }), _jsx("p", { style: { margin: 0, fontSize: 18, fontWeight: 600 }, children: "Die App f\u00FCrs Handwerk" }), _jsxs("p", { className: "auth-untertitel", children: ["Projekte, Stunden & Team", _jsx("br", {}), "\u2014 alles in einer App."] })] }), _jsxs("div", { style: { display: 'flex', flexDirection: 'column', gap: 10 }, children: [_jsx(Knopf, { breit: true, onClick: () => void navigate('/register'), children: "Neu registrieren" }), _jsx(Knopf, { art: "sekundaer", breit: true, onClick: () => void navigate('/login'), children: "Anmelden" })] }), _jsx("p", { className: "hinweis-text", children: "Daten verschl\u00FCsselt gespeichert \u00B7 DSGVO-konform" })] }) }));
}
