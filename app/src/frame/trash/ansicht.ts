// What the trash screen shows of its items: the filter chips and the icons.
import { getTrashFilter, TRASH_GROUPS, trashTypeIcon } from '../../core/trash';

export interface FilterChip {
  key: string;
  label: string;
  count: number;
}

/** "Alle" always, every other group only with items; in the groups' order. */
export function filterChips(items: readonly { type: string }[]): FilterChip[] {
  const counts = new Map<string, number>();
  for (const item of items) {
    const group = getTrashFilter(item.type);
    counts.set(group, (counts.get(group) ?? 0) + 1);
  }
  return TRASH_GROUPS.map((g) => ({ ...g, count: g.key === 'alle' ? items.length : counts.get(g.key) ?? 0 })).filter(
    (c) => c.key === 'alle' || c.count > 0,
  );
}

export const passtZuFilter = (type: string, filter: string) => filter === 'alle' || getTrashFilter(type) === filter;

// The type icons drawn with the kit's icon set.
const KIT_ICONS: Record<string, string> = {
  briefcase: 'briefcase-outline',
  clock: 'time-outline',
  'user-minus': 'people-outline',
  layers: 'layers-outline',
  book: 'document-text-outline',
  'file-text': 'document-text-outline',
  flag: 'pricetag-outline',
  'alert-circle': 'warning-outline',
  folder: 'folder-outline',
  calendar: 'calendar-outline',
  'check-square': 'checkbox-outline',
  home: 'home-outline',
  users: 'people-outline',
  clipboard: 'checkbox-outline',
  tool: 'construct-outline',
};

export const kitIcon = (type: string): string => KIT_ICONS[trashTypeIcon(type)] ?? 'trash-outline';
