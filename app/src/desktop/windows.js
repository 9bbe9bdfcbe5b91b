import { desktopBridge } from './bridge';
// Route groups ("/(operations)", "/(go)") are not part of the address.
export function toWebPath(path) {
    const web = path.replace(/\/\([^/()]*\)(?=\/|$)/g, '');
    return web === '' ? '/' : web;
}
function openInBrowser(path) {
    window.open(path, '_blank', 'noopener');
}
// A new window on `path`: a secondary host window on the desktop, a browser window elsewhere.
export async function openNewWindow(path) {
    const webPath = toWebPath(path);
    const bridge = desktopBridge();
    if (!bridge) {
        openInBrowser(webPath);
        return;
    }
    try {
        await bridge.invoke('window.create', { path: webPath });
    }
    catch (e) {
        console.warn('[desktop] Fenster konnte nicht erstellt werden:', e);
        openInBrowser(webPath);
    }
}
