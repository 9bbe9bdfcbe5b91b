// Operations "Abwesenheiten": requests to decide, the yearly overview per person with its
// counters and filters, and the dialogs to enter and edit absences.
import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { ABSENCE_TYPES, abwesenheitsUebersicht, type AbwesenheitsUebersicht } from '../../core/absences';
import { Alert } from '../../frame/dialog/meldung';
import { Auswahl, Eingabe, Feld, Icon, Knopf } from '../../ui';
import { AbwesenheitZeile, LoeschenKnopf } from './AbwesenheitZeile';
import { MitgliedOptionen, OpsAbwesenheitDialog } from './OpsAbwesenheitDialog';
import { entscheide } from './operationen';
import { betriebRegeln, stichtagVon, uebersichtPersonen, wochentage, zuGenehmigen, type Abwesenheit, type UebersichtFilter } from './regeln';
import { useAbwesenheiten } from './useAbwesenheiten';
import { useMitglieder, type Mitglied } from './useMitglieder';
import './abwesenheiten.css';

type Offen = { a?: Abwesenheit } | null;

const zahl = (n: number) => n.toLocaleString('de-DE', { maximumFractionDigits: 2 });

export function AbwesenheitenTab() {
  const { organization } = useAuth();
  const store = useAbwesenheiten('ops');
  const { mitglieder, namen } = useMitglieder();
  const [offen, setOffen] = useState<Offen>(null);
  const [jahr, setJahr] = useState(new Date().getFullYear());
  const [filter, setFilter] = useState<UebersichtFilter>({ person: '', type: '', antrag: '', suche: '' });
  const setzeFilter = (teil: Partial<UebersichtFilter>) => setFilter((alt) => ({ ...alt, ...teil }));
  const name = (id: string) => namen.get(id) || 'Unbekannt';
  const orgWorkDays = wochentage(organization?.work_days);

  const antraege = zuGenehmigen(store.liste);
  const entscheiden = async (a: Abwesenheit, genehmigt: boolean) => {
    const r = await entscheide(a.id, genehmigt, store.sicht);
    if (!r.ok) Alert.alert(r.meldung.titel, r.meldung.text);
    else store.uebernehme(r.zeile);
  };
  const zeilen = uebersichtPersonen(mitglieder, store.liste, jahr, filter);

  return (
    <div data-testid="abwesenheiten-tab">
      <div className="abw-kopf" style={{ margin: '8px 0' }}>
        <h2 style={{ margin: 0 }}>Abwesenheiten</h2>
        <Knopf onClick={() => setOffen({})}>
          <Icon name="add" size={18} /> Abwesenheit eintragen
        </Knopf>
      </div>

      {antraege.length > 0 && (
        <section className="karte abw-karte" data-testid="zu-genehmigen">
          <h3>Zu genehmigen ({antraege.length})</h3>
          <ul className="abw-liste">
            {antraege.map((a) => (
              <AbwesenheitZeile key={a.id} a={a} name={name(a.user_id)} workDays={orgWorkDays} onOeffnen={() => setOffen({ a })}>
                <Knopf art="sekundaer" onClick={() => void entscheiden(a, false)}>
                  Ablehnen
                </Knopf>
                <Knopf onClick={() => void entscheiden(a, true)}>Genehmigen</Knopf>
              </AbwesenheitZeile>
            ))}
          </ul>
        </section>
      )}

      <div className="abw-filter" style={{ marginTop: 16 }}>
        <div className="segmente" role="group" aria-label="Jahr" style={{ alignItems: 'center' }}>
          <button aria-label="Vorheriges Jahr" onClick={() => setJahr(jahr - 1)}>
            <Icon name="chevron-back-outline" size={16} />
          </button>
          <strong data-testid="jahr">{jahr}</strong>
          <button aria-label="Nächstes Jahr" onClick={() => setJahr(jahr + 1)}>
            <Icon name="chevron-forward-outline" size={16} />
          </button>
        </div>
        <Feld label="Mitarbeiter">
          <Auswahl value={filter.person} onChange={(e) => setzeFilter({ person: e.target.value })}>
            <MitgliedOptionen leer="Alle" mitglieder={mitglieder} />
          </Auswahl>
        </Feld>
        <Feld label="Art">
          <Auswahl value={filter.type} onChange={(e) => setzeFilter({ type: e.target.value })}>
            <option value="">Alle</option>
            {ABSENCE_TYPES.map((t) => (
              <option key={t}>{t}</option>
            ))}
          </Auswahl>
        </Feld>
        <div className="segmente" role="group" aria-label="Antrag">
          {[
            ['', 'Alle'],
            ['beantragt', 'Beantragt'],
            ['abgelehnt', 'Abgelehnt'],
          ].map(([wert, label]) => (
            <button key={wert} aria-pressed={filter.antrag === wert} onClick={() => setzeFilter({ antrag: wert })}>
              {label}
            </button>
          ))}
        </div>
        <Feld label="Suche">
          <Eingabe value={filter.suche} placeholder="Name" onChange={(e) => setzeFilter({ suche: e.target.value })} />
        </Feld>
      </div>

      {zeilen.length === 0 && <p className="leer">Keine Mitarbeiter gefunden.</p>}
      {zeilen.map(({ person, abwesenheiten }) => (
        <section key={person.id} className="karte abw-karte" data-testid="person-uebersicht">
          <h3>{person.name || 'Unbekannt'}</h3>
          <Zaehler
            u={abwesenheitsUebersicht(
              store.liste.filter((a) => a.user_id === person.id),
              jahr,
              betriebRegeln(organization),
              personRegeln(person),
              stichtagVon(organization?.balance_start_date, person.balance_start_date),
            )}
          />
          <ul className="abw-liste">
            {abwesenheiten.map((a) => (
              <AbwesenheitZeile key={a.id} a={a} workDays={personRegeln(person).work_days ?? orgWorkDays} onOeffnen={() => setOffen({ a })}>
                <LoeschenKnopf a={a} wer={name(a.user_id)} onGeloescht={store.entferne} />
              </AbwesenheitZeile>
            ))}
          </ul>
        </section>
      ))}
      {/* The overtime estimate per person and its note join here with the hour accounts. */}

      {offen && (
        <OpsAbwesenheitDialog
          sicht={store.sicht}
          abwesenheit={offen.a}
          mitglieder={mitglieder}
          onAbbrechen={() => setOffen(null)}
          onGespeichert={(zeile) => {
            store.uebernehme(zeile);
            setOffen(null);
          }}
        />
      )}
    </div>
  );
}

function personRegeln(m: Mitglied) {
  const eigene = wochentage(m.work_days);
  return { work_days: eigene?.length ? eigene : null, daily_hours: m.daily_hours };
}

function Zaehler({ u }: { u: AbwesenheitsUebersicht }) {
  const felder: Array<[string, number]> = [
    ['Anspruch', u.anspruch],
    ['Genommen', u.genommen],
    ['Geplant', u.geplant],
    ['Rest', u.rest],
    ['Krank', u.krank],
    ['SKUG', u.skug],
    ['Berufsschule', u.berufsschule],
    ['ÜBA', u.ueba],
    ['Sonstiges', u.sonstiges],
  ];
  return (
    <div className="abw-zahlen" style={{ margin: '0 14px 10px' }}>
      {felder.map(([label, wert]) => (
        <div key={label} className="abw-zahl" data-testid={`zaehler-${label}`}>
          <small>{label}</small>
          <strong>{zahl(wert)}</strong>
        </div>
      ))}
    </div>
  );
}
