import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { useAuth } from '../accounts/AuthProvider';
import { initialen } from '../accounts/registrierung';
import { Icon } from './Icon';
import { useProfile } from './ProfileProvider';
import { useGlobalSearch } from './stores';
// The shared header of the Go screens.
export function GoKopf({ titel, onRefresh, onAdd, addIcon = 'add', }) {
    const { profile } = useAuth();
    const { openDrawer } = useProfile();
    const { openSearch } = useGlobalSearch();
    return (_jsxs("header", { className: "go-kopf", children: [_jsx("button", { className: "initialen", onClick: openDrawer, "aria-label": "Profil", "data-testid": "profil-knopf", children: initialen(profile?.name) }), _jsx("h1", { children: titel }), onRefresh && (_jsx("button", { className: "rund-knopf", onClick: onRefresh, "aria-label": "Aktualisieren", children: _jsx(Icon, { name: "refresh-outline", size: 18 }) })), _jsx("button", { className: "rund-knopf", onClick: openSearch, "aria-label": "Suche", children: _jsx(Icon, { name: "search-outline", size: 18 }) }), onAdd && (_jsx("button", { className: "rund-knopf", onClick: onAdd, "aria-label": "Neu", children: _jsx(Icon, { name: addIcon, size: 20 }) }))] }));
}
