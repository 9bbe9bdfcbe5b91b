import { Fragment as _Fragment, jsx as _jsx } from "react/jsx-runtime";
// Application-wide stores that later areas fill; mounted here in their fixed order.
import { createContext, useContext, useMemo, useState } from 'react';
export function ProjectProvider({ children }) {
    return _jsx(_Fragment, { children: children });
}
export function PrivateProjectProvider({ children }) {
    return _jsx(_Fragment, { children: children });
}
export function StundenProvider({ children }) {
    return _jsx(_Fragment, { children: children });
}
export function NetworkProvider({ children }) {
    return _jsx(_Fragment, { children: children });
}
const SearchContext = createContext(null);
export function GlobalSearchProvider({ children }) {
    const [isSearchOpen, setOffen] = useState(false);
    const value = useMemo(() => ({ isSearchOpen, openSearch: () => setOffen(true), closeSearch: () => setOffen(false) }), [isSearchOpen]);
    return _jsx(SearchContext.Provider, { value: value, children: children });
}
export function useGlobalSearch() {
    const v = useContext(SearchContext);
    if (!v)
        throw new Error('useGlobalSearch outside GlobalSearchProvider');
    return v;
}
