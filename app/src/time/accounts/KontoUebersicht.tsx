// Top of the Go overview: the hour account and the period figures with their completeness
// calendar, for the user or, in team view, the chosen person; in team view without a person the
// team's completeness and account table. Entries come from the time store's current view.
import { useMemo } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { toDateStr } from '../../core/calendar';
import { arbeitstageFuer, goKonto, tagesSollMinuten } from '../../core/timeaccount';
import { betriebRegeln } from '../absences/regeln';
import type { Abwesenheit } from '../absences/regeln';
import { useStunden } from '../hours/store';
import { JahresZeilen, PeriodenKarte, PeriodenLeiste, usePeriodenWahl } from './PeriodenKarte';
import { StundenkontoKarte } from './StundenkontoKarte';
import { TeamKontoTabelle } from './TeamKontoTabelle';
import { Vollstaendigkeit } from './Vollstaendigkeit';
import { monatText } from './abschlussListe';
import { monateIn, periode } from './periode';
import { alsKontoEintrag, erfassendePersonen, nachPerson, personRegeln, type KontoPerson } from './team';
import './konto.css';

export function KontoUebersicht({ abwesenheiten, onTag }: {
  abwesenheiten: readonly Abwesenheit[];
  onTag(datum: string): void;
}) {
  const { session, profile, organization } = useAuth();
  const store = useStunden();
  const heute = toDateStr(new Date());
  const [wahl, setWahl] = usePeriodenWahl(heute);
  const eintraege = useMemo(() => store.savedDays.flatMap((t) => t.entries.map(alsKontoEintrag)), [store.savedDays]);
  const eigeneId = session?.user.id ?? '';
  const personId = store.adminMode ? store.selectedUserId : eigeneId;
  const betrieb = betriebRegeln(organization);
  const betriebsTage = arbeitstageFuer(betrieb, null);
  const p = periode(wahl);

  if (!personId) {
    const personen = erfassendePersonen(store.orgMembers as KontoPerson[], organization?.time_tracking_roles);
    const proPerson = nachPerson(eintraege);
    const abwProPerson = nachPerson(abwesenheiten);
    return (
      <div data-testid="konto-team">
        <PeriodenLeiste wahl={wahl} setWahl={setWahl} />
        <Vollstaendigkeit
          regel="teamGo"
          von={p.von}
          bis={p.bis}
          workDays={betriebsTage}
          bundesland={organization?.bundesland}
          personen={personen.map((m) => ({ id: m.id, name: m.name ?? '', eintraege: proPerson.get(m.id) ?? [], abwesenheiten: abwProPerson.get(m.id) ?? [] }))}
        />
        {wahl.range === 'jahr' && (
          <section className="karte konto-karte">
            <JahresZeilen eintraege={eintraege} p={p} betriebsTage={betriebsTage} tagesMinuten={tagesSollMinuten(betrieb, null)} heute={heute} proPerson />
          </section>
        )}
        <section className="karte konto-karte">
          <TeamKontoTabelle personen={personen} eintraege={proPerson} abwesenheiten={abwProPerson} von={p.von} bis={p.bis}
            organization={organization} heute={heute} onWaehle={(m) => store.setSelectedUserId(m.id)} />
        </section>
      </div>
    );
  }

  const person = personId === eigeneId ? profile : store.orgMembers.find((m) => m.id === personId) ?? null;
  const regeln = personRegeln(person as KontoPerson | null);
  const seine = eintraege.filter((e) => e.user_id === personId);
  const seineAbw = abwesenheiten.filter((a) => a.user_id === personId);
  const konto = goKonto(seine, seineAbw, betrieb, regeln, organization?.balance_start_date, person?.balance_start_date, heute);
  return (
    <div data-testid="konto-person">
      <StundenkontoKarte konto={konto} />
      <PeriodenLeiste wahl={wahl} setWahl={setWahl} />
      <PeriodenKarte
        wahl={wahl}
        eintraege={seine}
        abwesenheiten={seineAbw}
        onTag={onTag}
        abgeschlossen={monateIn(p).filter((m) => store.isMonthLocked(m.von, personId)).map((m) => monatText(m.jahr, m.monat))}
        basis={{
          start: konto.hatKonto ? konto.start : null,
          sollTage: arbeitstageFuer(betrieb, regeln),
          tagesMinuten: tagesSollMinuten(betrieb, regeln),
          betriebsTage,
          bundesland: organization?.bundesland,
          heute,
        }}
      />
    </div>
  );
}
