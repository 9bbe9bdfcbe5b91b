// The person's account start: what it counts from, how many entries are hidden, and for admins
// setting, changing and removing the personal cut-off.
import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { toDateStr } from '../../core/calendar';
import { formatKontoDatum } from '../../core/timeaccount';
import { Alert } from '../../frame/dialog/meldung';
import { Eingabe, Knopf } from '../../ui';
import { ausgeblendetText, betriebsText, setzeStichtag, startText, vorschlag } from './stichtag';

export function StichtagKarte({ person, start, erster, ausgeblendet, onGeaendert }: {
  person: { id: string; name: string | null; balance_start_date?: string | null };
  start: string;
  erster: string;
  ausgeblendet: number;
  onGeaendert(): void;
}) {
  const { profile, organization } = useAuth();
  const istAdmin = profile?.role === 'admin';
  const eigener = person.balance_start_date ?? null;
  const orgCutoff = organization?.balance_start_date ?? null;
  const [datum, setDatum] = useState<string | null>(null);

  const schreiben = async (wert: string | null) => {
    if (await setzeStichtag(person.id, wert)) {
      setDatum(null);
      onGeaendert();
    }
  };
  const entfernen = () =>
    Alert.alert('Stichtag entfernen?',
      `Danach zählen für „${person.name ?? ''}" wieder alle Stunden und Abwesenheiten ab dem ersten Eintrag in die Salden.`,
      [{ text: 'Abbrechen', style: 'cancel' }, { text: 'Entfernen', style: 'destructive', onPress: () => void schreiben(null) }]);

  return (
    <section className="karte konto-karte" data-testid="stichtag-karte">
      <h3>Stundenkonto-Start</h3>
      <p data-testid="stichtag-text">{startText({ start, orgCutoff, personCutoff: eigener, erster })}</p>
      {start && <p data-testid="stichtag-ausgeblendet">{ausgeblendetText(ausgeblendet)}</p>}
      {orgCutoff && <p>{betriebsText(orgCutoff)}</p>}
      {!istAdmin ? (
        <p style={{ color: 'var(--sub)' }}>Den Stundenkonto-Start kann nur der Chef ändern.</p>
      ) : datum === null ? (
        <div className="konto-leiste">
          <Knopf art="sekundaer" onClick={() => setDatum(vorschlag(eigener, toDateStr(new Date())))}>
            {eigener ? 'Stichtag ändern' : 'Stichtag setzen'}
          </Knopf>
          {eigener && <Knopf art="gefahr" onClick={entfernen}>Entfernen</Knopf>}
        </div>
      ) : (
        <div className="konto-leiste">
          <Eingabe type="date" aria-label="Stichtag" value={datum} onChange={(e) => setDatum(e.target.value)} />
          <Knopf disabled={!datum} onClick={() => void schreiben(datum)}>Ab {formatKontoDatum(datum)} übernehmen</Knopf>
          <Knopf art="text" onClick={() => setDatum(null)}>Abbrechen</Knopf>
        </div>
      )}
    </section>
  );
}
