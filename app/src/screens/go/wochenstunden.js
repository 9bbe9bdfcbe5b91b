// The Go start screen's "Stunden diese Woche": net minutes of the entries from Monday to
// Sunday of the current week; entries on later (or earlier) dates do not count.
import { endOfWeek, startOfWeek, toDateStr } from '../../core/calendar';
import { calcNetMinutes } from '../../core/timecalc';
export function dieseWoche(jetzt) {
    return { von: toDateStr(startOfWeek(jetzt)), bis: toDateStr(endOfWeek(jetzt)) };
}
export function wochenMinuten(eintraege, woche) {
    return eintraege
        .filter((e) => e.date >= woche.von && e.date <= woche.bis)
        .reduce((summe, e) => summe + calcNetMinutes(e.from_time, e.to_time, e.pause_min ?? 0), 0);
}
