export interface AbwesenheitsZeile {
  user_id: string;
  type: string;
}

// Other people's absence types are hidden from viewers without the right; own rows stay.
export function maskAbsenceTypes<T extends AbwesenheitsZeile>(rows: readonly T[], userId: string, darfTypenSehen: boolean): T[] {
  if (darfTypenSehen) return [...rows];
  return rows.map((r) => (r.user_id === userId ? r : { ...r, type: 'Abwesend' }));
}
