// Who gets an entry's menu and who may select it.
import { useAuth } from '../../../accounts/session/AuthProvider';

export function useEintragsRechte() {
  const { profile, organization, session } = useAuth();
  const ich = session?.user.id ?? '';
  const leitet = profile?.role === 'admin' || profile?.role === 'polier';
  const alle = organization?.team_hours_visible === true;
  return {
    ich,
    istAdmin: profile?.role === 'admin',
    /** the entry menu (edit, project change, delete) */
    menue: (userId: string) => leitet || alle || userId === ich,
    /** selecting for a bulk project change on the Go face */
    auswaehlen: (userId: string) => leitet || userId === ich,
  };
}
