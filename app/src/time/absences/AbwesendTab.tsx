// Go "Abwesend": the own absence account of a chosen year, the own absences and, where the
// team is visible, the colleagues' absences (types masked by the server).
import { useMemo, useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { abwesenheitsKonto } from '../../core/absences';
import { AbwesenheitDialog } from './AbwesenheitFormular';
import { AbwesenheitZeile, LoeschenKnopf } from './AbwesenheitZeile';
import { betriebRegeln, stichtagVon, wochentage, type Abwesenheit } from './regeln';
import type { AbwesenheitenStore } from './useAbwesenheiten';
import { useMitglieder } from './useMitglieder';

type Offen = { neu: true } | { neu: false; a: Abwesenheit } | null;

export function AbwesendTab({ store, neu, onNeuZu }: { store: AbwesenheitenStore; neu: boolean; onNeuZu(): void }) {
  const { profile, organization } = useAuth();
  const [offen, setOffen] = useState<Offen>(null);
  const userId = store.sicht.userId;
  const eigene = useMemo(() => store.liste.filter((a) => a.user_id === userId), [store.liste, userId]);
  const andere = useMemo(() => store.liste.filter((a) => a.user_id !== userId), [store.liste, userId]);
  const { namen } = useMitglieder(andere.length > 0);
  const workDays = wochentage(organization?.work_days);
  const dialog: Offen = neu ? { neu: true } : offen;

  const schliessen = () => {
    setOffen(null);
    onNeuZu();
  };

  return (
    <>
      <Konto eigene={eigene} stichtag={stichtagVon(organization?.balance_start_date, profile?.balance_start_date)} />
      <section className="karte abw-karte">
        <h3>Meine Abwesenheiten</h3>
        {eigene.length === 0 ? (
          <p className="leer">Noch keine Abwesenheiten. Nutze das Plus oben rechts.</p>
        ) : (
          <ul className="abw-liste" data-testid="eigene-abwesenheiten">
            {eigene.map((a) => (
              <AbwesenheitZeile key={a.id} a={a} workDays={workDays} onOeffnen={() => setOffen({ neu: false, a })}>
                <LoeschenKnopf a={a} onGeloescht={store.entferne} />
              </AbwesenheitZeile>
            ))}
          </ul>
        )}
      </section>
      {andere.length > 0 && (
        <section className="karte abw-karte">
          <h3>Team</h3>
          <ul className="abw-liste" data-testid="team-abwesenheiten">
            {andere.map((a) => (
              <AbwesenheitZeile key={a.id} a={a} name={namen.get(a.user_id) ?? 'Unbekannt'} workDays={workDays} />
            ))}
          </ul>
        </section>
      )}
      {dialog && (
        <AbwesenheitDialog
          sicht={store.sicht}
          abwesenheit={dialog.neu ? undefined : dialog.a}
          onAbbrechen={schliessen}
          onGespeichert={(zeile) => {
            store.uebernehme(zeile);
            schliessen();
          }}
        />
      )}
    </>
  );
}

function Konto({ eigene, stichtag }: { eigene: Abwesenheit[]; stichtag: string | null }) {
  const { organization } = useAuth();
  const diesesJahr = new Date().getFullYear();
  const [jahr, setJahr] = useState(diesesJahr);
  const k = abwesenheitsKonto(eigene, jahr, betriebRegeln(organization), stichtag, new Date());
  const anteil = (n: number) => `${k.anspruch > 0 ? Math.min(100, (n / k.anspruch) * 100) : 0}%`;
  return (
    <section className="karte abw-karte" data-testid="abwesenheits-konto">
      <div className="abw-kopf">
        <h3 style={{ margin: 0 }}>Abwesenheits-Konto</h3>
      </div>
      <div style={{ padding: '0 14px 12px', display: 'flex', flexDirection: 'column', gap: 10 }}>
        <div className="segmente" role="group" aria-label="Jahr">
          {[diesesJahr - 1, diesesJahr, diesesJahr + 1, diesesJahr + 2].map((j) => (
            <button key={j} aria-pressed={jahr === j} onClick={() => setJahr(j)}>
              {j}
            </button>
          ))}
        </div>
        <div data-testid="konto-text">{k.text}</div>
        <div className="abw-balken" aria-hidden="true">
          <span style={{ width: anteil(k.genommen), background: 'var(--success)' }} />
          <span style={{ width: anteil(k.geplant), background: 'var(--info)' }} />
        </div>
        {k.aufgebautText && <small>Aufgebaut {k.aufgebautText}</small>}
        {k.warnung && <small className="abw-warnung">{k.warnung}</small>}
      </div>
    </section>
  );
}
