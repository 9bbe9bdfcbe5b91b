import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
// "Module": shown to everyone on the screen; switchable by admins and poliers with manage_settings.
import { useAuth } from '../../../accounts/AuthProvider';
import { ModulListe } from '../../../accounts/ModulListe';
import { darfEinstellungenFuer } from '../../../core/permissions';
export function Module() {
    const { profile, organization } = useAuth();
    if (!organization)
        return null;
    return (_jsxs("section", { "data-testid": "module", children: [_jsx("p", { className: "abschnitt-titel", children: "Module" }), _jsx(ModulListe, { aktiv: darfEinstellungenFuer(profile, organization.polier_permissions) })] }));
}
