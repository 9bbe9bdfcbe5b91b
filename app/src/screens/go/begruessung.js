// Greeting of the Go start screen by the local hour.
export function begruessung(stunde, name) {
    const gruss = stunde >= 5 && stunde <= 11 ? 'Guten Morgen' : stunde >= 12 && stunde <= 17 ? 'Guten Tag' : stunde >= 18 && stunde <= 22 ? 'Guten Abend' : 'Hallo';
    const vorname = (name ?? '').trim().split(/\s+/)[0];
    return vorname ? `${gruss}, ${vorname}` : gruss;
}
