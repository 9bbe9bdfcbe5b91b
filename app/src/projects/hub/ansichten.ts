// Saved views of the project list ("Ansicht speichern"), kept on the device per organisation.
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

export const ansichtenSchluessel = (orgId: string) => `smart_views_${orgId}`;

export async function ladeAnsichten(orgId: string): Promise<GespeicherteAnsicht[]> {
  try {
    const gespeichert = JSON.parse((await speicher.getItem(ansichtenSchluessel(orgId))) ?? '[]') as unknown;
    return Array.isArray(gespeichert) ? (gespeichert as GespeicherteAnsicht[]) : [];
  } catch {
    return [];
  }
}

export async function speichereAnsichten(orgId: string, ansichten: readonly GespeicherteAnsicht[]): Promise<void> {
  await speicher.setItem(ansichtenSchluessel(orgId), JSON.stringify(ansichten));
}
