import { useState } from 'react';
import { useSearchParams } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { AbwesenheitenTab } from '../../time/absences/AbwesenheitenTab';
import { KolonnenFormular } from '../../time/hours/kolonne/KolonnenFormular';
import { StundenUebersicht, type UebersichtAnsicht } from '../../time/hours/ops/StundenUebersicht';
import '../../time/hours/stunden.css';
import { MonatsabschlussMitBericht } from '../../time/accounts/bericht/MonatsabschlussMitBericht';
import { StundenkontoTab } from '../../time/accounts/StundenkontoTab';
import { TeamVollstaendigkeit } from '../../time/accounts/TeamVollstaendigkeit';
import { usePolierPermissions } from '../../accounts/rights/useRechte';
import type { Rolle } from '../../accounts/types';
import { Platzhalter } from '../Platzhalter';

interface Tab {
  key: string;
  label: string;
  rollen: readonly Rolle[];
  recht?: string;
}
const ALLE: readonly Rolle[] = ['admin', 'polier', 'member'];
const TABS: readonly Tab[] = [
  { key: 'stunden', label: 'Übersicht', rollen: ALLE },
  { key: 'abwesenheiten', label: 'Abwesenheiten', rollen: ['admin', 'polier'] },
  { key: 'export', label: 'Auswertung', rollen: ALLE },
  { key: 'loehne', label: 'Löhne', rollen: ['admin', 'polier'] },
  { key: 'konto', label: 'Stundenkonto', rollen: ['admin', 'polier'], recht: 'manage_team' },
  { key: 'abschluss', label: 'Monatsabschluss', rollen: ['admin'] },
];
// Views of a tab that the `tab` parameter may name.
const ANSICHTEN: Record<string, string> = { vollstaendigkeit: 'stunden', berichte: 'export', maschinen: 'export' };

// Operations "Stunden": one tab per job; the tabs of later areas are marked empty until built.
export function Stunden() {
  const { profile, organization } = useAuth();
  const role = profile?.role ?? 'member';
  const [params, setParams] = useSearchParams();
  const rechte = usePolierPermissions();
  const tabs = TABS.filter((t) => t.rollen.includes(role) && (!t.recht || rechte[t.recht]));
  const gewuenscht = params.get('tab') ?? '';
  const aktiv = tabs.find((t) => t.key === (ANSICHTEN[gewuenscht] ?? gewuenscht)) ?? tabs[0]!;
  const [ansicht, setAnsicht] = useState<UebersichtAnsicht>(gewuenscht === 'vollstaendigkeit' ? 'vollstaendigkeit' : 'liste');
  return (
    <div className="ops-seite">
      <h1>Stunden</h1>
      <div className="segmente" role="tablist" aria-label="Stunden" style={{ maxWidth: 720 }}>
        {tabs.map((t) => (
          <button
            key={t.key}
            role="tab"
            aria-selected={t === aktiv}
            aria-pressed={t === aktiv}
            onClick={() => setParams({ tab: t.key }, { replace: true })}
          >
            {t.label}
          </button>
        ))}
      </div>
      {aktiv.key === 'stunden' ? (
        <StundenUebersicht
          ansicht={ansicht}
          setAnsicht={setAnsicht}
          erfassen={
            <div style={{ maxWidth: 720 }}>
              <KolonnenFormular einzeln={organization?.kolonne_enabled === false} />
            </div>
          }
          vollstaendigkeit={<TeamVollstaendigkeit />}
        />
      ) : aktiv.key === 'abwesenheiten' ? (
        <AbwesenheitenTab />
      ) : aktiv.key === 'konto' ? (
        <StundenkontoTab />
      ) : aktiv.key === 'abschluss' ? (
        <MonatsabschlussMitBericht />
      ) : (
        <Platzhalter titel="" />
      )}
    </div>
  );
}
