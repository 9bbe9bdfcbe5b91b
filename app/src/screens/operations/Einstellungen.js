import { jsx as _jsx, jsxs as _jsxs, Fragment as _Fragment } from "react/jsx-runtime";
import { useTheme } from '../../frame/ThemeProvider';
import { ZOOM_CAPTIONS, ZOOM_PRESETS } from '../../frame/theme';
import { Platzhalter } from '../Platzhalter';
import { Module } from './einstellungen/Module';
import { RollenRechte } from './einstellungen/RollenRechte';
// Settings: the zoom presets; the organisation's settings follow with their own area.
export function Einstellungen() {
    const { zoomLevel, setZoomLevel } = useTheme();
    return (_jsxs(_Fragment, { children: [_jsxs("div", { className: "ops-seite", style: { paddingBottom: 0 }, children: [_jsx("h1", { children: "Einstellungen" }), _jsx("p", { className: "abschnitt-titel", children: "Darstellung" }), _jsx("div", { className: "segmente", role: "group", style: { maxWidth: 520, marginTop: 8 }, "data-testid": "zoom-stufen", children: ZOOM_PRESETS.map((z, i) => (_jsx("button", { "aria-pressed": zoomLevel === z, onClick: () => setZoomLevel(z), "aria-label": ZOOM_CAPTIONS[i] ? undefined : `${z * 100} %`, children: ZOOM_CAPTIONS[i] || '·' }, z))) }), _jsx(RollenRechte, {}), _jsx(Module, {})] }), _jsx(Platzhalter, { titel: "" })] }));
}
