// The reminder dialog's rules: who is preselected, which templates are offered, what the
// answer of `send_push` reads as.
import { DEFAULT_REMINDER_TEMPLATES } from '../../core/notifications';

/** "Mehrere erinnern": everybody below 100 %, or everybody when all are complete. */
export function vorauswahl(personen: readonly { id: string; prozent: number }[]): string[] {
  const offen = personen.filter((p) => p.prozent < 100);
  return (offen.length > 0 ? offen : personen).map((p) => p.id);
}

/** The organisation's templates, else the default ones. */
export function vorlagen(eigene: readonly string[] | null | undefined): string[] {
  const liste = (eigene ?? []).map((t) => t.trim()).filter((t) => t !== '');
  return liste.length > 0 ? liste : [...DEFAULT_REMINDER_TEMPLATES];
}

export const sendenText = (anzahl: number) => (anzahl > 1 ? `Senden (${anzahl})` : 'Senden');

/** Title and text of the answer; null: the reminder was not sent at all. */
export function ergebnisMeldung(r: { sent: number; noToken: number } | null): { titel: string; text: string } {
  if (!r) return { titel: 'Nicht gesendet', text: 'Die Erinnerung konnte nicht gesendet werden. Bitte später erneut versuchen.' };
  if (r.sent === 0)
    return { titel: 'Nicht zustellbar', text: 'Keiner der ausgewählten Mitarbeiter hat Push-Benachrichtigungen aktiviert.' };
  const rest = r.noToken > 0 ? ` ${r.noToken} ohne aktivierte Push-Benachrichtigung.` : '';
  return { titel: 'Gesendet', text: `Erinnerung an ${r.sent} Mitarbeiter verschickt.${rest}` };
}
