import { desktopBridge } from './bridge';
// Null in a browser, when nothing newer is published, or when the check fails.
export async function checkForDesktopUpdate() {
    const bridge = desktopBridge();
    if (!bridge)
        return null;
    try {
        const offer = await bridge.invoke('updater.check');
        if (!offer)
            return null;
        return {
            version: offer.version,
            notes: offer.notes ?? null,
            install: async () => {
                await bridge.invoke('updater.download_and_install');
                await bridge.invoke('process.restart');
            },
        };
    }
    catch (e) {
        console.error('[desktopUpdater] Update-Check fehlgeschlagen:', e);
        return null;
    }
}
