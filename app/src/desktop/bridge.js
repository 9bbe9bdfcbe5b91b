export function desktopBridge() {
    return typeof window !== 'undefined' ? (window.__BRIXEL_DESKTOP__ ?? null) : null;
}
export function isDesktop() {
    return desktopBridge() !== null;
}
