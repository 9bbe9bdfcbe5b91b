import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
// The module switches by group; each change stores the whole effective set.
import { MODULE_GROUPS, MODULE_LABELS, getEnabledModules } from '../core/permissions';
import { Alert } from '../frame/meldung';
import { Schalter } from '../frame/Schalter';
import { useAuth } from './AuthProvider';
export function ModulListe({ aktiv }) {
    const { organization, updateEnabledModules } = useAuth();
    const module = getEnabledModules(organization?.enabled_modules);
    const setze = async (key, an) => {
        const fehler = await updateEnabledModules({ ...getEnabledModules(organization?.enabled_modules), [key]: an });
        if (fehler)
            Alert.alert('Fehler', fehler);
    };
    return (_jsx("div", { "data-testid": "modul-liste", children: MODULE_GROUPS.map((g) => (_jsxs("div", { style: { marginTop: 8 }, children: [_jsx("p", { className: "abschnitt-titel", children: g.title }), g.keys.map((k) => (_jsx(Schalter, { label: MODULE_LABELS[k], an: module[k], aktiv: aktiv, onChange: (an) => void setze(k, an) }, k)))] }, g.title))) }));
}
