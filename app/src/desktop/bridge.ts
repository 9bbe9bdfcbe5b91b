// The desktop host installs one frozen object in every window; its presence is
// how the app knows it runs inside the host.
export interface DesktopBridge {
  label: string;
  version: string;
  downloadPage: string;
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
}

declare global {
  interface Window {
    __BRIXEL_DESKTOP__?: DesktopBridge;
  }
}

export function desktopBridge(): DesktopBridge | null {
  return typeof window !== 'undefined' ? (window.__BRIXEL_DESKTOP__ ?? null) : null;
}

export function isDesktop(): boolean {
  return desktopBridge() !== null;
}
