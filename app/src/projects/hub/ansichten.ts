// Saved views of the project lists ("Ansicht speichern"), kept on the device per organisation:
// the office hub's and the field list's, each under its own key.
import { speicher } from '../../data/local/speicher';

export interface GespeicherteAnsicht {
  /** Milliseconds of the save as text. */
  id: string;
  name: string;
  /** The status chip. */
  filter: string;
  selectedTagIds: string[];
  selectedFolderId: string | null;
  sortBy: string;
  groupBy: string;
}

export interface GoAnsicht {
  id: string;
  name: string;
  /** The status chip. */
  projectFilter: string;
  selectedFolderId: string | null;
}

interface Ansichten {
  office: GespeicherteAnsicht;
  go: GoAnsicht;
}

export const ansichtenSchluessel = (art: keyof Ansichten, orgId: string) =>
  `${art === 'go' ? 'go_' : ''}smart_views_${orgId}`;

export async function ladeAnsichten<A extends keyof Ansichten>(art: A, orgId: string): Promise<Ansichten[A][]> {
  try {
    const gespeichert = JSON.parse((await speicher.getItem(ansichtenSchluessel(art, orgId))) ?? '[]') as unknown;
    return Array.isArray(gespeichert) ? (gespeichert as Ansichten[A][]) : [];
  } catch {
    return [];
  }
}

export async function speichereAnsichten<A extends keyof Ansichten>(
  art: A,
  orgId: string,
  ansichten: readonly Ansichten[A][],
): Promise<void> {
  await speicher.setItem(ansichtenSchluessel(art, orgId), JSON.stringify(ansichten));
}
