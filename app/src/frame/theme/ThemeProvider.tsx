import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { speicher } from '../../data/local/speicher';
import {
  DARK_COLORS,
  DEFAULT_ZOOM,
  LIGHT_COLORS,
  THEME_MODE_KEY,
  ZOOM_EVENT,
  ZOOM_KEY,
  cssVariablen,
  istDunkel,
  leseThemeMode,
  leseZoom,
  type ThemeColors,
  type ThemeMode,
} from './theme';

interface ThemeValue {
  colors: ThemeColors;
  isDark: boolean;
  mode: ThemeMode;
  setMode: (mode: ThemeMode) => void;
  zoomLevel: number;
  setZoomLevel: (level: number) => void;
}

const ThemeContext = createContext<ThemeValue | null>(null);

function verkuendeZoom(level: number) {
  window.dispatchEvent(new CustomEvent(ZOOM_EVENT, { detail: level }));
}

function useSystemDunkel(): boolean {
  const query = typeof window !== 'undefined' ? window.matchMedia?.('(prefers-color-scheme: dark)') : undefined;
  const [dunkel, setDunkel] = useState(() => query?.matches ?? false);
  useEffect(() => {
    if (!query) return;
    const onChange = () => setDunkel(query.matches);
    query.addEventListener('change', onChange);
    return () => query.removeEventListener('change', onChange);
  }, [query]);
  return dunkel;
}

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [mode, setModeState] = useState<ThemeMode>('system');
  const [zoomLevel, setZoomState] = useState<number>(DEFAULT_ZOOM);
  const systemDunkel = useSystemDunkel();

  useEffect(() => {
    void speicher.getItem(THEME_MODE_KEY).then((raw) => {
      const m = leseThemeMode(raw);
      if (m) setModeState(m);
    });
    void speicher.getItem(ZOOM_KEY).then((raw) => {
      const z = leseZoom(raw);
      if (z !== null) verkuendeZoom(z);
    });
    const onZoom = (e: Event) => {
      const level = (e as CustomEvent<number>).detail;
      if (typeof level === 'number' && level > 0) setZoomState(level);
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
    for (const [k, v] of Object.entries(cssVariablen(colors))) root.style.setProperty(k, v);
    root.style.colorScheme = isDark ? 'dark' : 'light';
    root.dataset.theme = isDark ? 'dark' : 'light';
    document.querySelector('meta[name="theme-color"]')?.setAttribute('content', colors.card);
  }, [colors, isDark]);

  const setMode = useCallback((m: ThemeMode) => {
    setModeState(m);
    void speicher.setItem(THEME_MODE_KEY, m);
  }, []);

  const setZoomLevel = useCallback((level: number) => {
    void speicher.setItem(ZOOM_KEY, String(level));
    verkuendeZoom(level);
  }, []);

  const value = useMemo(
    () => ({ colors, isDark, mode, setMode, zoomLevel, setZoomLevel }),
    [colors, isDark, mode, setMode, zoomLevel, setZoomLevel],
  );
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

export function useTheme(): ThemeValue {
  const v = useContext(ThemeContext);
  if (!v) throw new Error('useTheme outside ThemeProvider');
  return v;
}
