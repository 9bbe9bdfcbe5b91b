import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
import { Icon } from './Icon';
import { useGlobalSearch } from './stores';
// The global search overlay; its sources join with the search area.
export function SearchOverlay() {
    const { isSearchOpen, closeSearch } = useGlobalSearch();
    if (!isSearchOpen)
        return null;
    return (_jsxs(_Fragment, { children: [_jsx("div", { className: "ueberlagerung", onClick: closeSearch }), _jsx("div", { className: "dialog", style: { position: 'fixed', top: 60, left: '50%', transform: 'translateX(-50%)', zIndex: 51, maxWidth: 560 }, children: _jsxs("div", { style: { display: 'flex', gap: 8, alignItems: 'center' }, children: [_jsx(Icon, { name: "search-outline" }), _jsx("input", { className: "eingabe", placeholder: "Suche...", autoFocus: true, onKeyDown: (e) => e.key === 'Escape' && closeSearch() }), _jsx("button", { className: "rund-knopf", onClick: closeSearch, "aria-label": "Schlie\u00DFen", children: _jsx(Icon, { name: "close-outline" }) })] }) })] }));
}
