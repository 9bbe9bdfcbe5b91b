// JS Date (local time) <-> the core's wall-clock struct, which every area's dates cross as.
const num = (n) => (Number.isFinite(n) ? n : 0);
export function toLocal(d) {
    return {
        year: num(d.getFullYear()),
        month: num(d.getMonth() + 1),
        day: num(d.getDate()),
        hour: num(d.getHours()),
        minute: num(d.getMinutes()),
        second: num(d.getSeconds()),
        millisecond: num(d.getMilliseconds()),
    };
}
export function fromLocal(t) {
    const d = new Date(2000, 0, 1);
    d.setFullYear(t.year, t.month - 1, t.day); // also right for years 0-99
    d.setHours(t.hour, t.minute, t.second, t.millisecond);
    return d;
}
const ISO_INSTANT = /^\d{4}-\d{2}-\d{2}T/;
/**
 * A calendar date text ("YYYY-MM-DD") stays text and is read by the core; an
 * ISO 8601 point in time becomes its local date; other texts stay text (unreadable).
 */
export function dateOrText(d) {
    if (typeof d !== 'string')
        return Number.isNaN(d.getTime()) ? '' : toLocal(d);
    if (!ISO_INSTANT.test(d))
        return d;
    const parsed = new Date(d);
    return Number.isNaN(parsed.getTime()) ? d : toLocal(parsed);
}
