// Colour roles, theme mode and zoom presets.
export interface ThemeColors {
  bg: string;
  card: string;
  text: string;
  sub: string;
  border: string;
  input: string;
  active: string;
  activeText: string;
  chip: string;
  chipText: string;
  overlay: string;
  success: string;
  successBg: string;
  error: string;
  errorBg: string;
  warning: string;
  warningBg: string;
  info: string;
  infoBg: string;
}

export const LIGHT_COLORS: ThemeColors = {
  bg: '#fafafa',
  card: '#fff',
  text: '#111',
  sub: '#888',
  border: '#eee',
  input: '#fafafa',
  active: '#111',
  activeText: '#fff',
  chip: '#f0f0f0',
  chipText: '#888',
  overlay: 'rgba(0,0,0,0.4)',
  success: '#16a34a',
  successBg: '#dcfce7',
  error: '#dc2626',
  errorBg: '#fef2f2',
  warning: '#d97706',
  warningBg: '#fffbeb',
  info: '#2563eb',
  infoBg: '#eff6ff',
};

export const DARK_COLORS: ThemeColors = {
  bg: '#111',
  card: '#1a1a1a',
  text: '#f0f0f0',
  sub: '#888',
  border: '#333',
  input: '#222',
  active: '#fff',
  activeText: '#111',
  chip: '#2a2a2a',
  chipText: '#999',
  overlay: 'rgba(0,0,0,0.6)',
  success: '#4ade80',
  successBg: '#14532d',
  error: '#f87171',
  errorBg: '#450a0a',
  warning: '#fbbf24',
  warningBg: '#451a03',
  info: '#60a5fa',
  infoBg: '#172554',
};

export type ThemeMode = 'light' | 'dark' | 'system';
export const THEME_MODE_KEY = 'brixel_theme_mode';
export const ZOOM_KEY = 'brixel_zoom_level';
export const ZOOM_EVENT = 'brixel-zoom';

export const ZOOM_PRESETS = [1, 0.9375, 0.875, 0.8125, 0.75] as const;
export const DEFAULT_ZOOM = 0.875;
// Captions of the five zoom buttons on the settings screen.
export const ZOOM_CAPTIONS = ['Größer', '', 'Standard', '', 'Mehr Fläche'] as const;

export function leseThemeMode(raw: string | null): ThemeMode | null {
  return raw === 'light' || raw === 'dark' || raw === 'system' ? raw : null;
}

export function leseZoom(raw: string | null): number | null {
  if (raw === null || raw.trim() === '') return null;
  const n = Number(raw);
  return (ZOOM_PRESETS as readonly number[]).includes(n) ? n : null;
}

export function istDunkel(mode: ThemeMode, systemDunkel: boolean): boolean {
  return mode === 'dark' || (mode === 'system' && systemDunkel);
}

// CSS custom properties: --bg, --card, --activeText, ...
export function cssVariablen(colors: ThemeColors): Record<string, string> {
  return Object.fromEntries(Object.entries(colors).map(([k, v]) => [`--${k}`, v]));
}
