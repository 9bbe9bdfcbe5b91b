// The time store's writes. Each shows the local change at once and hands the write to the offline
// queue, which sends it or keeps it until the connection returns (then it counts as saved and the
// store reloads after the replay). A refusal shows the failure dialog and reloads; each write
// returns the error text or null.
import { aenderungsFelder } from '../../../core/hours';
import { calcNetMinutes } from '../../../core/timecalc';
import { logActivity } from '../../../frame/activity/aktivitaet';
import { sendKolonnePush, sendStundenPush } from '../../../frame/notifications/senden';
import { schreibe } from '../../../offline/warteschlange';
import { uid } from '../../../projects/store/uid';
import { meldeStundenFehler } from './fehler';
import * as m from './mutationen';
import { aenderungsSpalten, ersetzeTag, findeEintrag, geloggteFelder, mitAenderung, ohneEintrag, spaltenAus } from './tage';
import type {
  Eintrag,
  EintragAenderung,
  EintragEingabe,
  GespeicherterTag,
  KolonnenErgebnis,
  KolonnenUeberschreibung,
  StundenZeile,
} from './typen';
import * as z from './zugriff';

/** "Dieser Monat wurde von deinem Chef abgeschlossen – …" as the store answers a refused write. */
export const MONAT_GESPERRT =
  'Dieser Monat wurde von deinem Chef abgeschlossen – Änderungen sind nicht mehr möglich. Bitte wende dich an deinen Chef.';

export interface Umgebung {
  orgId: string;
  userId: string;
  userName: string;
  tage(): GespeicherterTag[];
  setzeTage(f: (alt: GespeicherterTag[]) => GespeicherterTag[]): void;
  /** true when a non-admin may not write this person's month */
  gesperrt(datum: string, person: string): boolean;
  neuLaden(): Promise<void>;
  ladeTrash(): Promise<void>;
  /** Puts a queued sheet of the user's into the offline cache of the own view (`dazu`: added to the day). */
  cacheTag(datum: string, zeilen: StundenZeile[], dazu?: boolean): Promise<void>;
  /** Takes an entry out of the trash list; answers it when it was there. */
  ausPapierkorb(id: string): Eintrag | null;
}

const nettoStunden = (eintraege: readonly EintragEingabe[]) =>
  Math.round((eintraege.reduce((s, e) => s + Math.max(0, calcNetMinutes(e.from, e.to, e.pauseMin)), 0) / 60) * 10) / 10;

export function erzeugeSchreiber(u: Umgebung) {
  const ansicht = (e: EintragEingabe, id: string, datum: string, person: string): Eintrag => ({
    id,
    date: datum,
    site: e.site ?? '',
    projectId: e.projectId || null,
    from: e.from,
    to: e.to,
    pauseMin: String(spaltenAus(e).pause_min),
    note: e.note ?? '',
    taetigkeit: e.taetigkeit ?? '',
    categoryId: e.categoryId || null,
    userId: person,
    userName: person === u.userId ? u.userName : '',
    createdBy: u.userId,
    createdByName: u.userName,
    modifiedBy: null,
    modifiedByName: '',
    modifiedAt: null,
    rapport: spaltenAus(e).rapport,
    machine_entries: spaltenAus(e).machine_entries,
    invoiceId: null,
  });

  /** The rows of a queued write of the user's own day as the offline cache keeps them. */
  const cacheZeilen = (datum: string, zeilen: Array<ReturnType<typeof spaltenAus> & { id: string }>, geaendert: string | null) =>
    zeilen.map(
      (zl): StundenZeile => ({
        ...zl,
        rapport: zl.rapport as StundenZeile['rapport'],
        machine_entries: zl.machine_entries as StundenZeile['machine_entries'],
        organization_id: u.orgId,
        user_id: u.userId,
        date: datum,
        created_by: u.userId,
        modified_by: geaendert ? u.userId : null,
        modified_at: geaendert,
      }),
    );

  async function saveDay(datum: string, eintraege: EintragEingabe[], vorher?: Eintrag[]): Promise<string | null> {
    if (u.gesperrt(datum, u.userId)) return MONAT_GESPERRT;
    const bearbeitet = !!vorher && vorher.length > 0;
    const mitIds = eintraege.map((e) => ({ ...e, id: e.id ?? uid() }));
    const jetzt = new Date().toISOString();
    u.setzeTage((alt) =>
      ersetzeTag(
        alt,
        datum,
        mitIds.map((e) => ({
          ...ansicht(e, e.id, datum, u.userId),
          ...(bearbeitet && { modifiedBy: u.userId, modifiedByName: u.userName, modifiedAt: jetzt }),
        })),
      ),
    );
    const zeilen = mitIds.map((e) => ({ id: e.id, ...spaltenAus(e) }));
    const mutation = m.tagSpeichern(datum, Date.now(), u.userId, zeilen);
    const antwort = await schreibe(u.userId, mutation);
    const fehler = meldeStundenFehler(antwort, 'Das Speichern der Stunden', [mutation]);
    if (antwort.eingereiht) {
      await u.cacheTag(datum, cacheZeilen(datum, zeilen, bearbeitet ? jetzt : null));
      return null;
    }
    if (!fehler && mitIds.length > 0)
      logActivity(u.orgId, u.userId, u.userName, null, '', 'time_logged', { date: datum, total_hours: nettoStunden(mitIds) });
    await u.neuLaden();
    return fehler;
  }

  async function addEntry(datum: string, e: EintragEingabe, person?: string): Promise<string | null> {
    if (!u.userId) return null;
    const wer = person ?? u.userId;
    if (u.gesperrt(datum, wer)) return MONAT_GESPERRT;
    const id = e.id ?? uid();
    const mutation = m.eintragHinzufuegen(datum, Date.now(), { id, organization_id: u.orgId, user_id: wer, date: datum, ...spaltenAus(e) });
    const antwort = await schreibe(u.userId, mutation);
    const fehler = meldeStundenFehler(antwort, 'Das Eintragen der Stunden', [mutation]);
    if (antwort.eingereiht) {
      u.setzeTage((alt) => ersetzeTag(alt, datum, [...(alt.find((t) => t.id === datum)?.entries ?? []), ansicht(e, id, datum, wer)]));
      return null;
    }
    if (!fehler && wer !== u.userId) sendStundenPush(wer, 'created', datum, e.site);
    await u.neuLaden();
    return fehler;
  }

  async function addEntries(datum: string, eintraege: EintragEingabe[]): Promise<string | null> {
    if (!u.userId) return 'Nicht angemeldet.';
    if (u.gesperrt(datum, u.userId)) return MONAT_GESPERRT;
    const zeilen = eintraege.map((e) => ({ id: e.id ?? uid(), ...spaltenAus(e) }));
    const mutation = m.eintraegeHinzufuegen(
      datum,
      Date.now(),
      u.userId,
      zeilen.map((zl) => ({ ...zl, organization_id: u.orgId, user_id: u.userId, date: datum })),
    );
    const antwort = await schreibe(u.userId, mutation);
    const fehler = meldeStundenFehler(antwort, 'Das Speichern der Stunden', [mutation]);
    if (antwort.eingereiht) {
      const neu = zeilen.map((zl, i) => ansicht(eintraege[i], zl.id, datum, u.userId));
      u.setzeTage((alt) => ersetzeTag(alt, datum, [...(alt.find((t) => t.id === datum)?.entries ?? []), ...neu]));
      await u.cacheTag(datum, cacheZeilen(datum, zeilen, null), true);
      return null;
    }
    if (!fehler && zeilen.length > 0)
      logActivity(u.orgId, u.userId, u.userName, null, '', 'time_logged', { date: datum, total_hours: nettoStunden(eintraege) });
    await u.neuLaden();
    return fehler;
  }

  async function editEntry(id: string, a: EintragAenderung): Promise<string | null> {
    const alt = findeEintrag(u.tage(), id);
    if (alt && (u.gesperrt(alt.date, alt.userId) || (a.userId && u.gesperrt(alt.date, a.userId)))) return MONAT_GESPERRT;
    if (alt) {
      const neu = { ...mitAenderung(alt, a), modifiedBy: u.userId, modifiedByName: u.userName, modifiedAt: new Date().toISOString() };
      u.setzeTage((tage) => tage.map((t) => ({ ...t, entries: t.entries.map((e) => (e.id === id ? neu : e)) })));
    }
    const tage = alt ? [...new Set([alt.userId, a.userId ?? alt.userId])].map((p) => m.tagZeile(p, alt.date)) : [];
    const mutation = m.eintragAendern(id, Date.now(), aenderungsSpalten(a), tage);
    const antwort = await schreibe(u.userId, mutation);
    const leer = !antwort.error && Array.isArray(antwort.data) && antwort.data.length === 0;
    const fehler = meldeStundenFehler(
      leer ? { error: { message: 'Der Eintrag wurde nicht gefunden oder du darfst ihn nicht ändern.' } } : antwort,
      'Das Ändern des Stundeneintrags',
      [mutation],
    );
    if (fehler) {
      await u.neuLaden();
      return fehler;
    }
    if (alt) {
      const diff = aenderungsFelder(geloggteFelder(alt), geloggteFelder(mitAenderung(alt, a)));
      if (diff) {
        const log = await schreibe(
          u.userId,
          m.aenderungProtokollieren(
            {
              id: uid(),
              entry_id: id,
              organization_id: u.orgId,
              date: alt.date,
              user_id: a.userId ?? alt.userId,
              old_values: diff.oldValues,
              new_values: diff.newValues,
            },
            tage,
          ),
        );
        if (log.error) console.warn('[Stunden] Änderungshistorie nicht geschrieben:', log.error.message);
      }
      const person = a.userId ?? alt.userId;
      if (!antwort.eingereiht && person !== u.userId) sendStundenPush(person, 'edited', alt.date, a.site ?? alt.site);
    }
    if (!antwort.eingereiht && (a.userId !== undefined || !alt)) await u.neuLaden();
    return null;
  }

  async function deleteEntry(tagId: string, id: string): Promise<string | null> {
    const alt = findeEintrag(u.tage(), id);
    if (alt && u.gesperrt(alt.date, alt.userId))
      return 'Dieser Monat wurde von deinem Chef abgeschlossen – Löschen ist nicht mehr möglich.';
    u.setzeTage((tage) => ohneEintrag(tage, id));
    const mutation = m.eintragLoeschen(id, alt?.date ?? tagId, alt ? [m.tagZeile(alt.userId, alt.date)] : []);
    const antwort = await schreibe(u.userId, mutation);
    const fehler = meldeStundenFehler(antwort, 'Das Löschen des Stundeneintrags', [mutation]);
    if (fehler) await u.neuLaden();
    else if (!antwort.eingereiht && alt && alt.userId !== u.userId) sendStundenPush(alt.userId, 'edited', alt.date, alt.site);
    return fehler;
  }

  async function saveDayForUsers(
    datum: string,
    eintraege: EintragEingabe[],
    userIds: string[],
    overrides: Record<string, KolonnenUeberschreibung> = {},
    optionen: { skipExisting?: boolean } = {},
  ): Promise<KolonnenErgebnis> {
    if (!u.userId || !u.orgId || userIds.length === 0) return { succeeded: [], skipped: [], failed: [] };
    const mitIds = eintraege.map((e) => ({ id: e.id ?? uid(), ...spaltenAus(e) }));
    const mutation = m.kolonneSpeichern(datum, Date.now(), mitIds, userIds, overrides, !!optionen.skipExisting);
    const antwort = await schreibe(u.userId, mutation);
    // Queued: the server decides later who is skipped; the reload after the replay shows it.
    if (antwort.eingereiht) return { succeeded: [...userIds], skipped: [], failed: [] };
    if (antwort.error) {
      console.error('[Stunden] Kolonnen-Stempeln fehlgeschlagen:', antwort.error.message);
      const fehler = meldeStundenFehler(antwort, 'Das Stempeln für die Kolonne', [mutation]);
      return { succeeded: [], skipped: [], failed: [...userIds], fehler: fehler ?? undefined };
    }
    const r = antwort.data as { succeeded: string[]; skipped: string[]; failed?: string[] };
    const ergebnis = { succeeded: r.succeeded ?? [], skipped: r.skipped ?? [], failed: r.failed ?? [] };
    if (ergebnis.succeeded.length > 0) {
      const stunden = nettoStunden(eintraege);
      logActivity(u.orgId, u.userId, u.userName, null, '', 'team_time_logged', {
        date: datum,
        member_count: ergebnis.succeeded.length,
        total_hours: stunden * ergebnis.succeeded.length,
      });
      const andere = ergebnis.succeeded.filter((id) => id !== u.userId);
      if (andere.length > 0) sendKolonnePush(andere, eintraege[0]?.site ?? '', stunden);
    }
    await u.neuLaden();
    return ergebnis;
  }

  async function restoreEntry(id: string): Promise<string | null> {
    const e = u.ausPapierkorb(id);
    const mutation = m.eintragWiederherstellen(id, Date.now(), e ? [m.tagZeile(e.userId, e.date)] : []);
    const antwort = await schreibe(u.userId, mutation);
    const fehler = meldeStundenFehler(antwort, 'Das Wiederherstellen des Stundeneintrags', [mutation]);
    if (antwort.eingereiht) {
      if (e) u.setzeTage((alt) => ersetzeTag(alt, e.date, [...(alt.find((t) => t.id === e.date)?.entries ?? []), e]));
      return null;
    }
    await (fehler ? u.ladeTrash() : Promise.all([u.neuLaden(), u.ladeTrash()]));
    return fehler;
  }

  async function permanentDeleteEntry(id: string): Promise<string | null> {
    const fehler = meldeStundenFehler(await z.endgueltigLoeschenRpc(id), 'Das endgültige Löschen');
    await u.ladeTrash();
    return fehler;
  }

  async function purgeExpiredTrash(): Promise<string | null> {
    const fehler = meldeStundenFehler(await z.leerePapierkorbRpc(u.orgId), 'Das Leeren des Papierkorbs');
    await u.ladeTrash();
    return fehler;
  }

  return { saveDay, addEntry, addEntries, editEntry, deleteEntry, saveDayForUsers, restoreEntry, permanentDeleteEntry, purgeExpiredTrash };
}
