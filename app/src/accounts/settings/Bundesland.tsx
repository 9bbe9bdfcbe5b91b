// "Bundesland": the organisation's federal state for the public holidays; admins choose.
import { useAuth } from '../session/AuthProvider';
import { Alert } from '../../frame/dialog/meldung';
import { Feld } from '../../ui';
import { BundeslandWahl } from './BundeslandWahl';

export function Bundesland() {
  const { profile, organization, updateBundesland } = useAuth();
  if (!organization) return null;
  const admin = profile?.role === 'admin' || !!profile?.is_superadmin;
  const waehlen = async (code: string) => {
    if (!code) return;
    const fehler = await updateBundesland(code);
    if (fehler) Alert.alert('Fehler', fehler);
  };
  return (
    <section data-testid="einstellung-bundesland">
      <p className="abschnitt-titel">Bundesland</p>
      <Feld label="Bundesland">
        <BundeslandWahl wert={organization.bundesland ?? ''} leer="Nicht gewählt" aktiv={admin} onChange={(c) => void waehlen(c)} />
      </Feld>
    </section>
  );
}
