// "Module": shown to everyone on the screen; switchable by admins and poliers with manage_settings.
import { useAuth } from '../../../accounts/AuthProvider';
import { ModulListe } from '../../../accounts/ModulListe';
import { darfEinstellungenFuer } from '../../../core/permissions';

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
