export type Rolle = 'admin' | 'polier' | 'member';

export interface Profile {
  id: string;
  organization_id: string | null;
  name: string;
  job_title: string | null;
  role: Rolle;
  is_superadmin: boolean;
  password_weak_since: string | null;
  birthday: string | null;
  agb_accepted_at: string | null;
  privacy_accepted_at: string | null;
  default_start_time: string | null;
  default_end_time: string | null;
  default_break_minutes: number | null;
  hourly_rate: number | null;
  billing_rate: number | null;
  daily_hours: number | null;
  work_days: unknown;
  balance_start_date: string | null;
  personalnummer: string | null;
  created_at: string;
}

export interface Organization {
  id: string;
  name: string;
  owner_id: string | null;
  invite_code: string;
  mfa_only_operations: boolean;
  bundesland: string | null;
  trades: string[] | null;
  enabled_modules: Record<string, boolean> | null;
  polier_permissions: Record<string, boolean> | null;
  member_permissions: Record<string, boolean> | null;
  role_labels: Record<string, string> | null;
  [column: string]: unknown;
}
