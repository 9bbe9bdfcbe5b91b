// Office "Stundenkonto" (admins and poliers with team management): the team's account table
// for a range with each person's corrections; a name opens the person's account.
import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { toDateStr } from '../../core/calendar';
import { Icon, Knopf, LadeFehlerHinweis } from '../../ui';
import { KorrekturenDialog } from './KorrekturenDialog';
import { PeriodenLeiste } from './PeriodenKarte';
import { PersonKonto } from './PersonKonto';
import { TeamKontoTabelle } from './TeamKontoTabelle';
import { PERIODE_ARTEN, anfangsPeriode, periode, type PeriodeWahl } from './periode';
import { erfassendePersonen, nachPerson } from './team';
import { useTeamDaten } from './useTeamDaten';
import './konto.css';

const ARTEN = PERIODE_ARTEN.filter((a) => a.art !== 'benutzerdefiniert');

export function StundenkontoTab() {
  const { organization } = useAuth();
  const daten = useTeamDaten(true);
  const heute = toDateStr(new Date());
  const [wahl, setWahl] = useState<PeriodeWahl>(() => anfangsPeriode(heute));
  const [korrektur, setKorrektur] = useState<string | null>(null);
  const [gewaehlt, setGewaehlt] = useState<string | null>(null);
  const p = periode(wahl);
  const eintraege = nachPerson(daten.eintraege);
  const abwesenheiten = nachPerson(daten.abwesenheiten);
  const personen = erfassendePersonen(daten.personen, organization?.time_tracking_roles);
  const person = personen.find((m) => m.id === gewaehlt);

  if (person)
    return (
      <div style={{ maxWidth: 720 }} data-testid="stundenkonto-tab">
        <Knopf art="text" onClick={() => setGewaehlt(null)}>
          <Icon name="chevron-back-outline" size={16} /> Alle Mitarbeiter
        </Knopf>
        <PersonKonto person={person} eintraege={eintraege.get(person.id) ?? []} abwesenheiten={abwesenheiten.get(person.id) ?? []}
          onGeaendert={() => void daten.neuLaden()} />
      </div>
    );

  return (
    <div style={{ maxWidth: 720 }} data-testid="stundenkonto-tab">
      <PeriodenLeiste wahl={wahl} setWahl={setWahl} arten={ARTEN} />
      <LadeFehlerHinweis fehler={daten.fehler} was="Die Zeiten" onRetry={() => void daten.neuLaden()} variante="banner" />
      <section className="karte konto-karte">
        <TeamKontoTabelle
          personen={personen}
          eintraege={eintraege}
          abwesenheiten={abwesenheiten}
          von={p.von}
          bis={p.bis}
          organization={organization}
          heute={heute}
          onWaehle={(m) => setGewaehlt(m.id)}
          aktion={(m) => (
            <Knopf art="sekundaer" onClick={() => setKorrektur(m.id)}>Korrekturen</Knopf>
          )}
        />
      </section>
      {korrektur && <KorrekturenDialog userId={korrektur} onClose={() => setKorrektur(null)} />}
    </div>
  );
}
