import { jsx as _jsx, jsxs as _jsxs } from "react/jsx-runtime";
import { useEffect, useState } from 'react';
import { desktopBridge } from './bridge';
import { checkForDesktopUpdate } from './updater';
// Asks once per start whether a newer desktop version exists and offers it.
export function DesktopUpdatePrompt() {
    const [offer, setOffer] = useState(null);
    const [later, setLater] = useState(false);
    const [installing, setInstalling] = useState(false);
    const [failed, setFailed] = useState(false);
    useEffect(() => {
        let active = true;
        void checkForDesktopUpdate().then((found) => {
            if (active)
                setOffer(found);
        });
        return () => {
            active = false;
        };
    }, []);
    if (!offer || later)
        return null;
    const install = async () => {
        setInstalling(true);
        setFailed(false);
        try {
            await offer.install();
        }
        catch (e) {
            console.error('[desktopUpdater] Update fehlgeschlagen:', e);
            setFailed(true);
        }
        finally {
            setInstalling(false);
        }
    };
    const downloadPage = desktopBridge()?.downloadPage ?? '';
    return (_jsx("div", { role: "dialog", "aria-modal": "true", style: {
            position: 'fixed', inset: 0, background: 'rgba(0,0,0,0.5)', display: 'flex',
            alignItems: 'center', justifyContent: 'center', zIndex: 1000, padding: 16,
        }, children: _jsxs("div", { style: { background: 'var(--card, #fff)', color: 'var(--text, #111)', borderRadius: 12, padding: 24, maxWidth: 460, width: '100%' }, children: [_jsx("h2", { style: { margin: '0 0 8px', fontSize: 18 }, children: "Neue Version verf\u00FCgbar" }), _jsx("p", { style: { margin: '0 0 8px' }, children: 'Brixel ' + offer.version + ' steht bereit.' }), offer.notes && (_jsx("p", { style: { margin: '0 0 8px', color: 'var(--sub, #666)', display: '-webkit-box', WebkitLineClamp: 4, WebkitBoxOrient: 'vertical', overflow: 'hidden' }, children: offer.notes })), failed && (_jsx("p", { style: { margin: '0 0 8px', color: 'var(--error, #dc2626)' }, children: 'Update fehlgeschlagen. Bitte später erneut versuchen oder von ' + downloadPage + ' neu installieren.' })), _jsxs("div", { style: { display: 'flex', gap: 8, justifyContent: 'flex-end', marginTop: 16 }, children: [!installing && (_jsx("button", { type: "button", className: "knopf knopf-sekundaer", onClick: () => setLater(true), children: "Sp\u00E4ter" })), _jsx("button", { type: "button", className: "knopf knopf-primaer", disabled: installing, style: { opacity: installing ? 0.6 : 1 }, onClick: () => void install(), children: installing ? (_jsxs("span", { style: { display: 'inline-flex', alignItems: 'center', gap: 6 }, children: [_jsx("span", { className: "spinner", "aria-hidden": "true" }), "Wird aktualisiert\u2026"] })) : ('Jetzt aktualisieren') })] })] }) }));
}
