// Operations "Monatsabschluss": close and reopen each person's month (admins only).
import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { Alert } from '../../frame/dialog/meldung';
import { Icon, Knopf, Schalter } from '../../ui';
import { useMitglieder } from '../absences/useMitglieder';
import { useStunden } from '../hours/store';
import { closeMonth, reopenMonth } from './abschluss';
import { abschlussDatum, abschlussZeilen, monatText, verschiebeMonat, type Abschluss } from './abschlussListe';

const fragen = (titel: string, text: string, ja: string, aktion: () => void) =>
  Alert.alert(titel, text, [{ text: 'Abbrechen', style: 'cancel' }, { text: ja, onPress: aktion }]);

export function MonatsabschlussTab({ onBericht }: { onBericht?: (userId: string, jahr: number, monat: number) => void }) {
  const { profile, organization, updateMonthLockEnabled } = useAuth();
  const istAdmin = profile?.role === 'admin';
  const { mitglieder } = useMitglieder(istAdmin);
  const heute = new Date();
  const [{ jahr, monat }, setMonat] = useState({ jahr: heute.getFullYear(), monat: heute.getMonth() + 1 });
  // The time store keeps the closures and re-reads them on every change ("month-closures-rt").
  const { closures, refreshClosures: laden } = useStunden();
  const abschluesse = closures as Abschluss[];

  if (!istAdmin) return <p className="karte">Nur Chefs (Admins) können Monate abschließen.</p>;

  const zeilen = abschlussZeilen(mitglieder, abschluesse, jahr, monat);
  const offen = zeilen.filter((z) => !z.abschluss);
  const text = monatText(jahr, monat);
  const schliessen = async (ids: string[]) => {
    if (!(await closeMonth(ids, jahr, monat))) Alert.alert('Fehler', 'Abschluss konnte nicht gespeichert werden.');
    await laden();
  };
  const oeffnen = async (a: Abschluss) => {
    if (!(await reopenMonth(a.id))) Alert.alert('Fehler', 'Konnte nicht wieder geöffnet werden.');
    await laden();
  };

  return (
    <div data-testid="monatsabschluss-tab">
      {!organization?.month_lock_enabled && (
        <section className="karte" data-testid="sperre-aus">
          <strong>Sperre ist deaktiviert</strong>
          <p>Abschlüsse werden erst durchgesetzt, wenn die Monatsabschluss-Sperre aktiv ist.</p>
          <Schalter an={false} onChange={() => void updateMonthLockEnabled(true)} label="Monatsabschluss-Sperre aktivieren" />
        </section>
      )}
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, margin: '8px 0' }}>
        <Knopf art="sekundaer" aria-label="Vorheriger Monat" onClick={() => setMonat(verschiebeMonat(jahr, monat, -1))}>
          <Icon name="chevron-back-outline" size={18} />
        </Knopf>
        <h2 style={{ margin: 0 }} data-testid="abschluss-monat">{text}</h2>
        <Knopf art="sekundaer" aria-label="Nächster Monat" onClick={() => setMonat(verschiebeMonat(jahr, monat, 1))}>
          <Icon name="chevron-forward-outline" size={18} />
        </Knopf>
        {offen.length > 0 && (
          <Knopf
            onClick={() =>
              fragen('Alle abschließen?', `${offen.length} offene Mitarbeiter für ${text} abschließen.`, 'Abschließen',
                () => void schliessen(offen.map((z) => z.person.id)))
            }
          >
            Alle offenen abschließen ({offen.length})
          </Knopf>
        )}
      </div>
      <ul className="karte" style={{ listStyle: 'none', padding: 12 }}>
        {zeilen.map(({ person, abschluss }) => (
          <li key={person.id} data-testid="abschluss-zeile" style={{ display: 'flex', alignItems: 'center', gap: 8, padding: '6px 0' }}>
            <span style={{ flex: 1 }}>{person.name}</span>
            <span>{abschluss ? `Abgeschlossen am ${abschlussDatum(abschluss)}` : 'Offen'}</span>
            {onBericht && (
              <Knopf art="sekundaer" aria-label="Monatsbericht" onClick={() => onBericht(person.id, jahr, monat)}>
                <Icon name="document-text-outline" size={18} />
              </Knopf>
            )}
            {abschluss ? (
              <Knopf art="sekundaer" onClick={() =>
                fragen('Monat wieder öffnen?', `${person.name ?? ''} kann den ${text} danach wieder bearbeiten.`, 'Öffnen',
                  () => void oeffnen(abschluss))}>
                Öffnen
              </Knopf>
            ) : (
              <Knopf onClick={() =>
                fragen('Monat abschließen?', `${person.name ?? ''} kann den ${text} danach nicht mehr bearbeiten. Du als Chef kannst weiterhin korrigieren – Änderungen bleiben transparent sichtbar.`,
                  'Abschließen', () => void schliessen([person.id]))}>
                Abschließen
              </Knopf>
            )}
          </li>
        ))}
      </ul>
      <p style={{ opacity: 0.7 }}>
        Ein abgeschlossener Monat ist für den Mitarbeiter schreibgeschützt (Stunden &amp; Abwesenheiten). Du als Chef kannst
        weiterhin korrigieren – jede Änderung erscheint transparent im Monatsbericht des Mitarbeiters.
      </p>
    </div>
  );
}
