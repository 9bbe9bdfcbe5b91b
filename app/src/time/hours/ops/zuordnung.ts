// Unassigned entries of the office list: banner, proposals, the free-text panel and the
// texts of moving a selection.
import { findBestProjectMatch, type ProjektVorschlag } from '../../../core/hours';
import { istUnzugeordnet } from '../gemeinsam/orte';
import { ortText, type ListenEintrag, type Werkstatt } from './eintrag';

export interface VorschlagProjekt {
  id: string;
  name: string;
  status: string;
  is_system_default?: boolean;
}

export interface FreitextGruppe<E extends ListenEintrag = ListenEintrag> {
  text: string;
  eintraege: E[];
  vorschlag: ProjektVorschlag | null;
}

const mehrzahl = (n: number, eins: string, mehr: string) => `${n} ${n === 1 ? eins : mehr}`;

export function unzugeordnet<E extends ListenEintrag>(eintraege: readonly E[], werkstatt: Werkstatt): E[] {
  return eintraege.filter((e) => istUnzugeordnet(e, werkstatt));
}

export const bannerText = (n: number) => `${mehrzahl(n, 'Eintrag', 'Einträge')} ohne Projektzuordnung`;

/** Free texts of entries without project (workshop excepted), most frequent first, each with its proposal. */
export function freitextGruppen<E extends ListenEintrag>(
  eintraege: readonly E[],
  werkstatt: Werkstatt,
  projekte: readonly VorschlagProjekt[],
): FreitextGruppe<E>[] {
  const kandidaten = projekte.filter((p) => p.status !== 'entwurf' && !p.is_system_default);
  const gruppen = new Map<string, E[]>();
  for (const e of unzugeordnet(eintraege, werkstatt)) {
    const t = ortText(e);
    if (t) gruppen.set(t, [...(gruppen.get(t) ?? []), e]);
  }
  return [...gruppen.entries()]
    .map(([text, es]) => ({ text, eintraege: es, vorschlag: findBestProjectMatch(text, kandidaten) }))
    .sort((a, b) => b.eintraege.length - a.eintraege.length);
}

/** Entries whose text has a proposal, for the bulk button; null when none. */
export function vorschlagKnopf(gruppen: readonly FreitextGruppe[]): { anzahl: number; text: string } | null {
  const anzahl = gruppen.filter((g) => g.vorschlag).reduce((s, g) => s + g.eintraege.length, 0);
  return anzahl ? { anzahl, text: `${mehrzahl(anzahl, 'Vorschlag', 'Vorschläge')} übernehmen` } : null;
}

export const vorschlagText = (v: ProjektVorschlag | null) =>
  v ? `→ ${v.projectName} (${Math.round(100 * v.score)}%)` : 'Kein passendes Projekt gefunden';

export const gruppenTitel = (g: FreitextGruppe) => `„${g.text}" (${g.eintraege.length}×)`;

export const KEINE_ZUORDNUNG = 'Keine Zuordnung';

export const umbuchenFrage = (n: number, ziel: string) =>
  `${mehrzahl(n, 'Eintrag wird', 'Einträge werden')} auf „${ziel}" umgebucht.`;

export const umbuchenErgebnis = (n: number, ziel: string) =>
  `${mehrzahl(n, 'Eintrag wurde', 'Einträge wurden')} auf „${ziel}" umgebucht.`;

/** The change for a new project of an entry: a project sets its name as the site; none keeps the site. */
export function projektAenderung(projekt: { id: string; name: string } | null): { projectId: string; site?: string } {
  return projekt ? { projectId: projekt.id, site: projekt.name } : { projectId: '' };
}


export type PickerReiter = 'favoriten' | 'aktiv' | 'abgeschlossen';

/** The picker's projects: the pinned ones or those of the tab's status, searched by name and client. */
export function pickerProjekte<P extends VorschlagProjekt & { client?: string | null }>(
  alle: readonly P[],
  favoriten: readonly P[],
  reiter: PickerReiter,
  suche: string,
): P[] {
  const s = suche.trim().toLowerCase();
  const basis = reiter === 'favoriten' ? favoriten : alle.filter((p) => p.status === (reiter === 'aktiv' ? 'aktiv' : 'abgeschlossen'));
  return basis.filter(
    (p) => !p.is_system_default && (!s || p.name.toLowerCase().includes(s) || (p.client ?? '').toLowerCase().includes(s)),
  );
}
