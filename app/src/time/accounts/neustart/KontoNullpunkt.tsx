// The organisation's balance starting point ("Konto-Nullpunkt"): balances count from it on.
import { useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { formatKontoDatum } from '../../../core/timeaccount';
import { Alert } from '../../../frame/dialog/meldung';
import { Eingabe, Feld, Knopf } from '../../../ui';
import { ersterDesMonats, fragen } from './fragen';

export function KontoNullpunkt() {
  const { organization, updateBalanceStartDate } = useAuth();
  const stichtag = organization?.balance_start_date ?? null;
  const [datum, setDatum] = useState(stichtag ?? ersterDesMonats(new Date()));
  const schreibe = async (wert: string | null) => {
    const fehler = await updateBalanceStartDate(wert);
    if (fehler) Alert.alert('Fehler', fehler);
  };
  return (
    <div data-testid="konto-nullpunkt">
      <p>{stichtag ? `Salden zählen ab ${formatKontoDatum(stichtag)}` : 'Kein Stichtag gesetzt (alles zählt)'}</p>
      <Feld label="Konto-Nullpunkt">
        <Eingabe type="date" value={datum} onChange={(e) => setDatum(e.target.value)} style={{ maxWidth: 200 }} />
      </Feld>
      <div style={{ display: 'flex', gap: 8, marginTop: 8 }}>
        <Knopf disabled={!formatKontoDatum(datum)} onClick={() => void schreibe(datum)}>
          Ab {formatKontoDatum(datum)} übernehmen
        </Knopf>
        {stichtag && (
          <Knopf art="sekundaer" onClick={() =>
            fragen('Nullpunkt entfernen?',
              'Danach zählen wieder alle Stunden und Abwesenheiten (auch vor dem bisherigen Stichtag) in die Salden.',
              'Entfernen', () => void schreibe(null))}>
            Entfernen
          </Knopf>
        )}
      </div>
    </div>
  );
}
