import { jsx as _jsx, Fragment as _Fragment, jsxs as _jsxs } from "react/jsx-runtime";
import { useEffect, useState } from 'react';
import { registriereDialogAnzeige } from './meldung';
import { Knopf } from './ui';
// Shows the message dialogs one after another.
export function DialogHost() {
    const [warteschlange, setWarteschlange] = useState([]);
    useEffect(() => {
        registriereDialogAnzeige((plan) => setWarteschlange((q) => [...q, plan]));
        return () => registriereDialogAnzeige(null);
    }, []);
    const plan = warteschlange[0];
    if (!plan)
        return null;
    const schliessen = (aktion) => {
        setWarteschlange((q) => q.slice(1));
        aktion?.();
    };
    const [kopf, ...rest] = plan.text.split('\n\n');
    const mitTitel = rest.length > 0;
    return (_jsx("div", { className: "dialog-flaeche", role: "presentation", children: _jsxs("div", { className: "dialog", role: "alertdialog", "aria-modal": "true", children: [_jsx("p", { className: "dialog-text", children: mitTitel ? (_jsxs(_Fragment, { children: [_jsx("b", { children: kopf }), rest.join('\n\n')] })) : (kopf) }), _jsx("div", { className: "dialog-knoepfe", children: plan.art === 'hinweis' ? (_jsx(Knopf, { onClick: () => schliessen(plan.aktion), autoFocus: true, children: plan.knopf })) : (_jsxs(_Fragment, { children: [_jsx(Knopf, { art: "sekundaer", onClick: () => schliessen(plan.neinAktion), children: plan.nein }), _jsx(Knopf, { art: plan.jaStil === 'destructive' ? 'gefahr' : 'primaer', onClick: () => schliessen(plan.jaAktion), autoFocus: true, children: plan.ja })] })) })] }) }));
}
