import type { Row } from '../data/generated/rows';

export type Rolle = 'admin' | 'polier' | 'member';

/** A profile row (columns from the server's schema), with the role as the three roles. */
export type Profile = Omit<Row<'profiles'>, 'role'> & { role: Rolle };

type Schalter = Record<string, boolean> | null;

/** An organisation row (columns from the server's schema), with the settings the account code reads typed. */
export type Organization = Omit<
  Row<'organizations'>,
  'enabled_modules' | 'polier_permissions' | 'member_permissions' | 'role_labels'
> & {
  enabled_modules: Schalter;
  polier_permissions: Schalter;
  member_permissions: Schalter;
  role_labels: Record<string, string> | null;
};
