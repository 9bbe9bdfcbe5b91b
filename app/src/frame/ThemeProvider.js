import { jsx as _jsx } from "react/jsx-runtime";
import { createContext, useCallback, useContext, useEffect, useMemo, useState } from 'react';
import { speicher } from '../data/speicher';
import { DARK_COLORS, DEFAULT_ZOOM, LIGHT_COLORS, THEME_MODE_KEY, ZOOM_EVENT, ZOOM_KEY, cssVariablen, istDunkel, leseThemeMode, leseZoom, } from './theme';
const ThemeContext = createContext(null);
function verkuendeZoom(level) {
    window.dispatchEvent(new CustomEvent(ZOOM_EVENT, { detail: level }));
}
function useSystemDunkel() {
    const query = typeof window !== 'undefined' ? window.matchMedia?.('(prefers-color-scheme: dark)') : undefined;
    const [dunkel, setDunkel] = useState(() => query?.matches ?? false);
    useEffect(() => {
        if (!query)
            return;
        const onChange = () => setDunkel(query.matches);
        query.addEventListener('change', onChange);
        return () => query.removeEventListener('change', onChange);
    }, [query]);
    return dunkel;
}
export function ThemeProvider({ children }) {
    const [mode, setModeState] = useState('system');
    const [zoomLevel, setZoomState] = useState(DEFAULT_ZOOM);
    const systemDunkel = useSystemDunkel();
    useEffect(() => {
        void speicher.getItem(THEME_MODE_KEY).then((raw) => {
            const m = leseThemeMode(raw);
            if (m)
                setModeState(m);
        });
        void speicher.getItem(ZOOM_KEY).then((raw) => {
            const z = leseZoom(raw);
            if (z !== null)
                verkuendeZoom(z);
        });
        const onZoom = (e) => {
            const level = e.detail;
            if (typeof level === 'number' && level > 0)
                setZoomState(level);
        };
        window.addEventListener(ZOOM_EVENT, onZoom);
        return () => window.removeEventListener(ZOOM_EVENT, onZoom);
    }, []);
    useEffect(() => {
        document.documentElement.style.zoom = String(zoomLevel);
    }, [zoomLevel]);
    const isDark = istDunkel(mode, systemDunkel);
    const colors = isDark ? DARK_COLORS : LIGHT_COLORS;
    useEffect(() => {
        const root = document.documentElement;
        for (const [k, v] of Object.entries(cssVariablen(colors)))
            root.style.setProperty(k, v);
        root.style.colorScheme = isDark ? 'dark' : 'light';
        root.dataset.theme = isDark ? 'dark' : 'light';
        document.querySelector('meta[name="theme-color"]')?.setAttribute('content', colors.card);
    }, [colors, isDark]);
    const setMode = useCallback((m) => {
        setModeState(m);
        void speicher.setItem(THEME_MODE_KEY, m);
    }, []);
    const setZoomLevel = useCallback((level) => {
        void speicher.setItem(ZOOM_KEY, String(level));
        verkuendeZoom(level);
    }, []);
    const value = useMemo(() => ({ colors, isDark, mode, setMode, zoomLevel, setZoomLevel }), [colors, isDark, mode, setMode, zoomLevel, setZoomLevel]);
    return _jsx(ThemeContext.Provider, { value: value, children: children });
}
export function useTheme() {
    const v = useContext(ThemeContext);
    if (!v)
        throw new Error('useTheme outside ThemeProvider');
    return v;
}
