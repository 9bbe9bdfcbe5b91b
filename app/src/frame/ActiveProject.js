import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { createContext, useContext, useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { Icon } from './Icon';
import { segmente } from './routen';
const ActiveProjectContext = createContext(null);
export function ActiveProjectProvider({ children }) {
    const [activeProject, setActiveProject] = useState(null);
    const { pathname } = useLocation();
    const zweites = segmente(pathname)[1];
    const vorher = useRef(zweites);
    useEffect(() => {
        if (vorher.current !== zweites)
            setActiveProject(null);
        vorher.current = zweites;
    }, [zweites]);
    const value = useMemo(() => ({ activeProject, setActiveProject }), [activeProject]);
    return _jsx(ActiveProjectContext.Provider, { value: value, children: children });
}
export function useActiveProject() {
    const v = useContext(ActiveProjectContext);
    if (!v)
        throw new Error('useActiveProject outside ActiveProjectProvider');
    return v;
}
const STATUS = {
    entwurf: ['Entwurf', 'var(--warning)'],
    aktiv: ['Aktiv', 'var(--success)'],
};
export function ActiveProjectBanner() {
    const { activeProject, setActiveProject } = useActiveProject();
    const navigate = useNavigate();
    if (!activeProject)
        return null;
    const [label, farbe] = STATUS[activeProject.status] ?? ['Abgeschlossen', 'var(--sub)'];
    return (_jsxs("div", { className: "projekt-banner", "data-testid": "projekt-banner", children: [_jsx(Icon, { name: "briefcase-outline", size: 18 }), _jsx("span", { style: { flex: 1, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }, children: activeProject.name }), _jsx("span", { className: "chip", style: { color: farbe }, children: label }), _jsx("button", { className: "rund-knopf", style: { width: 32, height: 32 }, onClick: () => {
                    setActiveProject(null);
                    void navigate(-1);
                }, "aria-label": "Schlie\u00DFen", children: _jsx(Icon, { name: "close-outline", size: 18 }) })] }));
}
