import { jsxs as _jsxs, jsx as _jsx, Fragment as _Fragment } from "react/jsx-runtime";
// The drawer's "Module verwalten" (admins in the Operations face).
import { useState } from 'react';
import { useAuth } from '../accounts/AuthProvider';
import { ModulListe } from '../accounts/ModulListe';
import { useAppMode } from './ForceOpsProvider';
export function ModuleVerwalten() {
    const { profile, organization } = useAuth();
    const { isOperationsUI } = useAppMode();
    const [offen, setOffen] = useState(false);
    if (!isOperationsUI || !organization || (profile?.role !== 'admin' && !profile?.is_superadmin))
        return null;
    return (_jsxs("div", { className: "feld", children: [_jsxs("button", { className: "feld-label", style: { all: 'unset', cursor: 'pointer', fontWeight: 600 }, "aria-expanded": offen, onClick: () => setOffen((o) => !o), children: [offen ? '▾' : '▸', " Module verwalten"] }), offen && (_jsxs(_Fragment, { children: [_jsx("small", { style: { color: 'var(--sub)' }, children: "\u00DCbersicht und Stunden sind immer sichtbar." }), _jsx(ModulListe, { aktiv: true })] }))] }));
}
