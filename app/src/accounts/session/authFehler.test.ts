import { describe, expect, test } from 'vitest';
import { uebersetzeAuthFehler, type AuthFehlerLike } from './authFehler';

const T = {
  falsch: 'E-Mail-Adresse oder Passwort stimmt nicht.',
  unbestaetigt: 'Deine E-Mail-Adresse ist noch nicht bestätigt. Schau in dein Postfach — auch im Spam-Ordner.',
  vorhanden: 'Für diese E-Mail-Adresse gibt es bereits ein Konto. Melde dich an oder setze dein Passwort zurück.',
  adresse: 'Diese E-Mail-Adresse sieht nicht richtig aus. Bitte prüfe die Schreibweise.',
  gesperrt: 'Neue Registrierungen sind derzeit nicht möglich. Bitte wende dich an den Brixel-Support.',
  aal2: 'Zum Hinzufügen eines weiteren Wegs musst du zuerst mit einem Code aus einem bestehenden Weg bestätigen.',
  leck: 'Dieses Passwort taucht in bekannten Datenlecks auf und ist dadurch unsicher — auch wenn es kompliziert aussieht. Bitte wähle ein anderes.',
  schwach: 'Das Passwort erfüllt die Regeln nicht: Mind. 10 Zeichen, Groß- und Kleinbuchstaben, eine Ziffer.',
  gleich: 'Das neue Passwort ist dasselbe wie das alte. Bitte wähle ein anderes.',
  totp: 'Der Code aus der Authenticator-App stimmt nicht. Er wechselt alle 30 Sekunden — nimm den, der gerade angezeigt wird.',
  keinFaktor: 'Für dieses Konto ist keine Zwei-Faktor-Anmeldung eingerichtet.',
  zuViele: 'Es sind bereits zu viele Geräte für die Zwei-Faktor-Anmeldung hinterlegt. Entferne zuerst eines.',
  otp: 'Der Code ist ungültig oder abgelaufen. Bitte fordere einen neuen an.',
  mail: 'Es wurden gerade zu viele E-Mails verschickt. Bitte versuche es in einer Stunde noch einmal.',
  rate: 'Zu viele Versuche in kurzer Zeit. Bitte warte ein paar Minuten.',
  netz: 'Keine Verbindung zum Server. Prüfe dein Netz und versuche es noch einmal.',
  sitzung: 'Deine Anmeldung ist abgelaufen. Bitte melde dich neu an.',
  neuAnmelden: 'Melde dich zur Sicherheit bitte neu an, bevor du dein Passwort änderst.',
};

const faelle: Array<[string, AuthFehlerLike | null, string | null]> = [
  ['no error', null, null],
  ['code invalid_credentials', { code: 'invalid_credentials', message: 'x' }, T.falsch],
  ['message, any case', { message: 'Invalid login credentials' }, T.falsch],
  ['email_not_confirmed', { code: 'email_not_confirmed', message: '' }, T.unbestaetigt],
  ['email not confirmed text', { message: 'Email not confirmed' }, T.unbestaetigt],
  ['user_already_exists', { code: 'user_already_exists' }, T.vorhanden],
  ['already been registered', { message: 'A user with this email address has already been registered' }, T.vorhanden],
  ['invalid format', { code: 'validation_failed', message: 'Unable to validate email address: invalid format' }, T.adresse],
  ['signups not allowed', { message: 'Signups not allowed for this instance' }, T.gesperrt],
  ['aal2', { message: 'AAL2 required to enroll a new factor' }, T.aal2],
  ['pwned before weak', { code: 'weak_password', message: 'Password is known to be weak and easy to guess' }, T.leck],
  ['weak_password', { code: 'weak_password', message: 'Password should be at least 10 characters' }, T.schwach],
  ['character of each', { message: 'Password should contain at least one character of each: abc' }, T.schwach],
  ['same_password', { code: 'same_password' }, T.gleich],
  ['mfa_verification_failed', { code: 'mfa_verification_failed', message: 'Invalid TOTP code entered' }, T.totp],
  ['invalid code', { message: 'Invalid code' }, T.totp],
  ['factor not found', { message: 'Factor not found' }, T.keinFaktor],
  ['too many ... factors', { message: 'Too many enrolled MFA factors' }, T.zuViele],
  ['otp_expired', { code: 'otp_expired', message: 'Token has expired or is invalid' }, T.otp],
  ['invalid ... otp', { message: 'invalid OTP' }, T.otp],
  ['after 17 seconds', { code: 'over_request_rate_limit', message: 'For security purposes, you can only request this after 17 seconds.' },
    'Zu viele Versuche. Bitte warte 17 Sekunden und probiere es dann noch einmal.'],
  ['email rate limit', { code: 'over_email_send_rate_limit', message: 'Email rate limit exceeded' }, T.mail],
  ['request rate limit', { code: 'over_request_rate_limit', message: 'Request rate limit reached' }, T.rate],
  ['status 429 alone', { message: 'slow down', status: 429 }, T.rate],
  ['network', { message: 'Failed to fetch' }, T.netz],
  ['timeout', { message: 'Request timeout' }, T.netz],
  ['session missing', { message: 'Auth session missing!' }, T.sitzung],
  ['session_not_found', { code: 'session_not_found', message: '' }, T.sitzung],
  ['reauthentication_needed', { code: 'reauthentication_needed', message: 'Password update requires reauthentication: send the current password or sign in again', status: 401 }, T.neuAnmelden],
  ['unknown message passes through', { message: 'Etwas Seltsames' }, 'Etwas Seltsames'],
  ['empty message', { message: '' }, 'Unbekannter Fehler bei der Anmeldung.'],
];

describe('uebersetzeAuthFehler', () => {
  test.each(faelle)('%s', (_name, error, text) => {
    expect(uebersetzeAuthFehler(error)).toBe(text);
  });
});
