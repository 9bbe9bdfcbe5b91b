// Password policy (core/accounts).
import { parseIsoInstantMs } from './calendar';
import { toLocal } from './dates';
import { coreArea } from './loader';
/** Filled by loadCore(). */
export let PASSWORT_MINDESTLAENGE = 0;
export let PASSWORT_FRIST_TAGE = 0;
export let PASSWORT_HINWEIS = '';
export let PASSWORT_PLATZHALTER = '';
const accounts = coreArea((m) => {
    const c = m.accountsConstants();
    PASSWORT_MINDESTLAENGE = c.PASSWORT_MINDESTLAENGE;
    PASSWORT_FRIST_TAGE = c.PASSWORT_FRIST_TAGE;
    PASSWORT_HINWEIS = c.PASSWORT_HINWEIS;
    PASSWORT_PLATZHALTER = c.PASSWORT_PLATZHALTER;
});
/** The four password rules and the text naming the missing ones; the server applies the same check. */
export function pruefePasswort(passwort) {
    return accounts().pruefePasswort(passwort ?? '');
}
/** "Alle Regeln erfüllt" or "<n> von 4 Regeln erfüllt". */
export function passwortRegelStand(passwort) {
    return accounts().passwortRegelStand(passwort ?? '');
}
/**
 * Grace period of a weak password: `password_weak_since` (ISO instant or null) against now.
 * Both are taken on the local clock; the core counts 30 calendar days, so a daylight-saving
 * change in between moves the deadline by nothing. An unreadable time means not weak.
 */
export function passwortFrist(passwordWeakSince, jetzt = new Date()) {
    const ms = passwordWeakSince ? parseIsoInstantMs(passwordWeakSince) : null;
    return accounts().passwortFrist(ms === null ? null : toLocal(new Date(ms)), toLocal(jetzt));
}
/** The banner text; empty when the password is not weak. */
export function passwortFristText(frist) {
    return accounts().passwortFristText(frist);
}
/** 7 days or fewer left: the banner uses the error colours instead of amber. */
export function passwortFristDringend(frist) {
    return accounts().passwortFristDringend(frist);
}
/** Name of a new way: trimmed, at most 40 characters, "Authenticator" when empty, " (2)" … when taken. */
export function mfaWegName(name, vorhandene) {
    return accounts().mfaWegName(name ?? '', vorhandene);
}
/** The drawer's line for the number of ways. */
export function zweiFaktorText(wege) {
    return accounts().zweiFaktorText(wege);
}
/** What a code field keeps: the digits, at most `hoechstens`. */
export function nurZiffern(text, hoechstens) {
    return accounts().nurZiffern(text ?? '', hoechstens);
}
/** A recovery code without the spaces it was typed with. */
export function bereinigeWiederherstellungscode(code) {
    return accounts().bereinigeWiederherstellungscode(code ?? '');
}
