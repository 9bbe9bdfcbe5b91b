// Office "Vollständigkeit" (admins and poliers): the team's recorded days over a week or month,
// any recorded absence frees a day; reminders through the push.
import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { toDateStr } from '../../core/calendar';
import { arbeitstageFuer } from '../../core/timeaccount';
import { LadeFehlerHinweis } from '../../ui';
import { betriebRegeln } from '../absences/regeln';
import { ErinnerungDialog } from './ErinnerungDialog';
import { PeriodenLeiste } from './PeriodenKarte';
import { Vollstaendigkeit } from './Vollstaendigkeit';
import { PERIODE_ARTEN, anfangsPeriode, periode, type PeriodeWahl } from './periode';
import { erfassendePersonen, nachPerson } from './team';
import { useTeamDaten } from './useTeamDaten';
import './konto.css';

const ARTEN = PERIODE_ARTEN.filter((a) => a.art === 'woche' || a.art === 'monat');

export function TeamVollstaendigkeit() {
  const { organization } = useAuth();
  const daten = useTeamDaten(true);
  const [wahl, setWahl] = useState<PeriodeWahl>(() => ({ ...anfangsPeriode(toDateStr(new Date())), range: 'woche' }));
  const [erinnern, setErinnern] = useState<string[] | null>(null);
  const p = periode(wahl);
  const eintraege = nachPerson(daten.eintraege);
  const abwesenheiten = nachPerson(daten.abwesenheiten);
  const personen = erfassendePersonen(daten.personen, organization?.time_tracking_roles).map((m) => ({
    id: m.id,
    name: m.name ?? '',
    eintraege: eintraege.get(m.id) ?? [],
    abwesenheiten: abwesenheiten.get(m.id) ?? [],
  }));
  return (
    <div style={{ maxWidth: 720 }} data-testid="team-vollstaendigkeit">
      <PeriodenLeiste wahl={wahl} setWahl={setWahl} arten={ARTEN} />
      <LadeFehlerHinweis fehler={daten.fehler} was="Die Zeiten" onRetry={() => void daten.neuLaden()} variante="banner" />
      <Vollstaendigkeit
        personen={personen}
        von={p.von}
        bis={p.bis}
        workDays={arbeitstageFuer(betriebRegeln(organization), null)}
        bundesland={organization?.bundesland}
        punkte={wahl.range === 'woche'}
        onErinnern={setErinnern}
      />
      {erinnern && <ErinnerungDialog personen={personen} vorausgewaehlt={erinnern} onClose={() => setErinnern(null)} />}
    </div>
  );
}
