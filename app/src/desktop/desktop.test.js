import { afterEach, describe, expect, it, vi } from 'vitest';
import { acceptRouteDrag, ROUTE_DRAG_TYPE, routeFromDrop, startRouteDrag } from './routeDrag';
import { checkForDesktopUpdate } from './updater';
import { openNewWindow, toWebPath } from './windows';
// A window as the page sees it: window.open, and the host's bridge when inside the host.
function fakeWindow(invoke) {
    const opened = [];
    const calls = [];
    const bridge = invoke && {
        label: 'main',
        version: '1.0.7',
        downloadPage: 'https://download.brixel.example',
        invoke: (command, args) => {
            calls.push([command, args]);
            return invoke(command, args);
        },
    };
    vi.stubGlobal('window', { open: (...a) => opened.push(a), __BRIXEL_DESKTOP__: bridge });
    return { opened, calls };
}
afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
});
describe('toWebPath', () => {
    it.each([
        ['/(operations)/baustellen/7f3a', '/baustellen/7f3a'],
        ['/(app)/(operations)/stunden', '/stunden'],
        ['/(go)', '/'],
        ['/shared/abc', '/shared/abc'],
        ['/operations/baustellen/(x)y', '/operations/baustellen/(x)y'],
    ])('%s → %s', (path, web) => expect(toWebPath(path)).toBe(web));
});
describe('openNewWindow', () => {
    it('opens a browser window outside the host', async () => {
        const { opened } = fakeWindow();
        await openNewWindow('/(operations)/baustellen/7f3a');
        expect(opened).toEqual([['/baustellen/7f3a', '_blank', 'noopener']]);
    });
    it('asks the host for a secondary window, falling back to the browser when that fails', async () => {
        const ok = fakeWindow(async () => ({ label: 'brixel-1-1' }));
        await openNewWindow('/(operations)/stunden');
        expect(ok.calls).toEqual([['window.create', { path: '/stunden' }]]);
        expect(ok.opened).toEqual([]);
        const warn = vi.spyOn(console, 'warn').mockImplementation(() => { });
        const failing = fakeWindow(async () => {
            throw new Error('no display');
        });
        await openNewWindow('/stunden');
        expect(failing.opened).toEqual([['/stunden', '_blank', 'noopener']]);
        expect(warn).toHaveBeenCalledOnce();
    });
});
describe('checkForDesktopUpdate', () => {
    it('returns nothing in a browser, when up to date, or when the check fails', async () => {
        fakeWindow();
        expect(await checkForDesktopUpdate()).toBeNull();
        fakeWindow(async () => null);
        expect(await checkForDesktopUpdate()).toBeNull();
        const error = vi.spyOn(console, 'error').mockImplementation(() => { });
        fakeWindow(async () => {
            throw new Error('Could not fetch a valid release JSON from the remote');
        });
        expect(await checkForDesktopUpdate()).toBeNull();
        expect(error.mock.calls[0][0]).toBe('[desktopUpdater] Update-Check fehlgeschlagen:');
    });
    it('offers the published version; install downloads, installs and restarts', async () => {
        const { calls } = fakeWindow(async (command) => command === 'updater.check' ? { version: '1.0.8', notes: null, pub_date: null } : null);
        const offer = await checkForDesktopUpdate();
        expect(offer).toMatchObject({ version: '1.0.8', notes: null });
        await offer.install();
        expect(calls.map(([command]) => command)).toEqual([
            'updater.check',
            'updater.download_and_install',
            'process.restart',
        ]);
    });
});
describe('route drag between windows', () => {
    function drag(types, data = {}) {
        const event = {
            prevented: false,
            dataTransfer: {
                types,
                dropEffect: 'none',
                effectAllowed: 'all',
                getData: (type) => data[type] ?? '',
                setData: (type, value) => {
                    data[type] = value;
                    types.push(type);
                },
            },
            preventDefault() {
                this.prevented = true;
            },
        };
        return event;
    }
    it('puts the path under the route type and accepts only route drags', () => {
        const source = drag([]);
        startRouteDrag(source, '/baustellen/7f3a');
        expect(source.dataTransfer.effectAllowed).toBe('copy');
        const data = { [ROUTE_DRAG_TYPE]: source.dataTransfer.getData(ROUTE_DRAG_TYPE) };
        const route = drag([ROUTE_DRAG_TYPE], data);
        expect(acceptRouteDrag(route)).toBe(true);
        expect(route.prevented).toBe(true);
        expect(route.dataTransfer.dropEffect).toBe('copy');
        expect(routeFromDrop(drag([ROUTE_DRAG_TYPE], data))).toBe('/baustellen/7f3a');
        const text = drag(['text/plain'], { 'text/plain': '/baustellen/7f3a' });
        expect(acceptRouteDrag(text)).toBe(false);
        expect(routeFromDrop(text)).toBeNull();
        expect(text.prevented).toBe(false);
    });
});
