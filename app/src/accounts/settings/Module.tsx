// "Module": shown to everyone on the screen; switchable by admins and poliers with manage_settings.
import { useAuth } from '../session/AuthProvider';
import { ModulListe } from '../rights/ModulListe';
import { darfEinstellungenFuer } from '../../core/permissions';

export function Module() {
  const { profile, organization } = useAuth();
  if (!organization) return null;
  return (
    <section data-testid="module">
      <p className="abschnitt-titel">Module</p>
      <ModulListe aktiv={darfEinstellungenFuer(profile, organization.polier_permissions)} />
    </section>
  );
}
