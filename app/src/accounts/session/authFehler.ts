// German texts for errors of the session service, checked in this order.
export interface AuthFehlerLike {
  message?: string | null;
  code?: string | null;
  status?: number | null;
}

type Regel = { pruefe: (code: string, msg: string, status: number | undefined) => boolean; text: string | ((msg: string) => string) };

const enthaeltEines = (msg: string, teile: string[]) => teile.some((t) => msg.includes(t));
const spaeter = (msg: string, a: string, b: string) => {
  const i = msg.indexOf(a);
  return i >= 0 && msg.indexOf(b, i + a.length) >= 0;
};
const WARTEN = /after\D*?(\d+)\s*seconds?\b/;

const REGELN: Regel[] = [
  {
    pruefe: (c, m) => c === 'invalid_credentials' || m.includes('invalid login credentials'),
    text: 'E-Mail-Adresse oder Passwort stimmt nicht.',
  },
  {
    pruefe: (c, m) => c === 'email_not_confirmed' || m.includes('email not confirmed'),
    text: 'Deine E-Mail-Adresse ist noch nicht bestätigt. Schau in dein Postfach — auch im Spam-Ordner.',
  },
  {
    pruefe: (c, m) => c === 'user_already_exists' || enthaeltEines(m, ['user already registered', 'already been registered']),
    text: 'Für diese E-Mail-Adresse gibt es bereits ein Konto. Melde dich an oder setze dein Passwort zurück.',
  },
  {
    pruefe: (_c, m) => enthaeltEines(m, ['unable to validate email address', 'invalid format']),
    text: 'Diese E-Mail-Adresse sieht nicht richtig aus. Bitte prüfe die Schreibweise.',
  },
  {
    pruefe: (c, m) => c === 'signup_disabled' || m.includes('signups not allowed'),
    text: 'Neue Registrierungen sind derzeit nicht möglich. Bitte wende dich an den Brixel-Support.',
  },
  {
    pruefe: (_c, m) => enthaeltEines(m, ['aal2 required', 'insufficient aal']),
    text: 'Zum Hinzufügen eines weiteren Wegs musst du zuerst mit einem Code aus einem bestehenden Weg bestätigen.',
  },
  {
    pruefe: (_c, m) => enthaeltEines(m, ['known to be weak', 'easy to guess', 'pwned', 'leaked']),
    text: 'Dieses Passwort taucht in bekannten Datenlecks auf und ist dadurch unsicher — auch wenn es kompliziert aussieht. Bitte wähle ein anderes.',
  },
  {
    pruefe: (c, m) => c === 'weak_password' || enthaeltEines(m, ['password should be at least', 'character of each']),
    text: 'Das Passwort erfüllt die Regeln nicht: Mind. 10 Zeichen, Groß- und Kleinbuchstaben, eine Ziffer.',
  },
  {
    pruefe: (c, m) => c === 'same_password' || m.includes('should be different from the old password'),
    text: 'Das neue Passwort ist dasselbe wie das alte. Bitte wähle ein anderes.',
  },
  {
    pruefe: (c, m) =>
      c === 'mfa_verification_failed' || enthaeltEines(m, ['invalid totp', 'totp code', 'invalid code', 'verification failed']),
    text: 'Der Code aus der Authenticator-App stimmt nicht. Er wechselt alle 30 Sekunden — nimm den, der gerade angezeigt wird.',
  },
  {
    pruefe: (c, m) => c === 'mfa_factor_not_found' || m.includes('factor not found'),
    text: 'Für dieses Konto ist keine Zwei-Faktor-Anmeldung eingerichtet.',
  },
  {
    pruefe: (c, m) => c === 'too_many_enrolled_mfa_factors' || spaeter(m, 'too many', 'factors'),
    text: 'Es sind bereits zu viele Geräte für die Zwei-Faktor-Anmeldung hinterlegt. Entferne zuerst eines.',
  },
  {
    pruefe: (c, m) =>
      c === 'otp_expired' || m.includes('expired') || spaeter(m, 'invalid', 'otp') || spaeter(m, 'otp', 'invalid') || m.includes('token has expired'),
    text: 'Der Code ist ungültig oder abgelaufen. Bitte fordere einen neuen an.',
  },
  {
    pruefe: (_c, m) => WARTEN.test(m),
    text: (m) => `Zu viele Versuche. Bitte warte ${WARTEN.exec(m)![1]} Sekunden und probiere es dann noch einmal.`,
  },
  {
    pruefe: (c, m) => c === 'over_email_send_rate_limit' || m.includes('email rate limit exceeded'),
    text: 'Es wurden gerade zu viele E-Mails verschickt. Bitte versuche es in einer Stunde noch einmal.',
  },
  {
    pruefe: (c, m, s) =>
      c === 'over_request_rate_limit' || enthaeltEines(m, ['request rate limit', 'too many requests']) || s === 429,
    text: 'Zu viele Versuche in kurzer Zeit. Bitte warte ein paar Minuten.',
  },
  {
    pruefe: (_c, m) => enthaeltEines(m, ['network request failed', 'failed to fetch', 'network error', 'timeout']),
    text: 'Keine Verbindung zum Server. Prüfe dein Netz und versuche es noch einmal.',
  },
  {
    pruefe: (c, m) => c === 'session_not_found' || enthaeltEines(m, ['auth session missing', 'session not found']),
    text: 'Deine Anmeldung ist abgelaufen. Bitte melde dich neu an.',
  },
  {
    // An older session sets a new password only with the current one or after a fresh sign-in.
    pruefe: (c, m) => c === 'reauthentication_needed' || m.includes('requires reauthentication'),
    text: 'Melde dich zur Sicherheit bitte neu an, bevor du dein Passwort änderst.',
  },
];

export function uebersetzeAuthFehler(error: AuthFehlerLike | null | undefined): string | null {
  if (!error) return null;
  const code = (error.code ?? '').toLowerCase();
  const message = error.message ?? '';
  const msg = message.toLowerCase();
  const status = error.status ?? undefined;
  for (const r of REGELN) {
    if (r.pruefe(code, msg, status)) return typeof r.text === 'string' ? r.text : r.text(msg);
  }
  return message || 'Unbekannter Fehler bei der Anmeldung.';
}
