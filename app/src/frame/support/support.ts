// Support requests to the operator of the service; each person reads only their own.
import { protokolliereFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';

export interface SupportTicket {
  id: string;
  subject: string;
  message: string;
  status: string;
  admin_reply: string;
  created_at: string;
}

/** Chip text and colour role per status. */
export const SUPPORT_STATUS: Record<string, { label: string; farbe: 'info' | 'chip' | 'success' }> = {
  neu: { label: 'Gesendet', farbe: 'info' },
  gelesen: { label: 'Gelesen', farbe: 'chip' },
  beantwortet: { label: 'Beantwortet', farbe: 'success' },
};

/** An error text, or null once the request is stored. */
export async function createSupportTicket(subject: string, message: string): Promise<string | null> {
  const { error } = await supabase.rpc('create_support_ticket', { p_subject: subject.trim(), p_message: message.trim() });
  return error ? error.message : null;
}

/** The own requests, newest first; none when loading fails. */
export async function getMySupportTickets(): Promise<SupportTicket[]> {
  const { data, error } = await supabase.rpc('get_my_support_tickets');
  if (protokolliereFehler(error, 'Das Laden der Support-Anfragen')) return [];
  return (data ?? []) as SupportTicket[];
}
