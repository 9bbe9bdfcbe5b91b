import { useTheme } from '../../frame/theme/ThemeProvider';
import { ZOOM_CAPTIONS, ZOOM_PRESETS } from '../../frame/theme/theme';
import { Platzhalter } from '../Platzhalter';
import { Module } from '../../accounts/settings/Module';
import { RollenRechte } from '../../accounts/settings/RollenRechte';
import { Arbeitstage } from '../../accounts/settings/Arbeitstage';
import { Bundesland } from '../../accounts/settings/Bundesland';
import { Urlaub } from '../../accounts/settings/Urlaub';
import { NeustartSalden } from '../../time/accounts/neustart/NeustartSalden';

// Settings: the zoom presets; the organisation's settings follow with their own area.
export function Einstellungen() {
  const { zoomLevel, setZoomLevel } = useTheme();
  return (
    <>
      <div className="ops-seite" style={{ paddingBottom: 0 }}>
        <h1>Einstellungen</h1>
        <p className="abschnitt-titel">Darstellung</p>
        <div className="segmente" role="group" style={{ maxWidth: 520, marginTop: 8 }} data-testid="zoom-stufen">
          {ZOOM_PRESETS.map((z, i) => (
            <button
              key={z}
              aria-pressed={zoomLevel === z}
              onClick={() => setZoomLevel(z)}
              aria-label={ZOOM_CAPTIONS[i] ? undefined : `${z * 100} %`}
            >
              {ZOOM_CAPTIONS[i] || '·'}
            </button>
          ))}
        </div>
        <Bundesland />
        <Urlaub />
        <Arbeitstage />
        <RollenRechte />
        <Module />
        <NeustartSalden />
      </div>
      <Platzhalter titel="" />
    </>
  );
}
