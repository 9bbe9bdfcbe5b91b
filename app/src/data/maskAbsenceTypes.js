// Other people's absence types are hidden from viewers without the right; own rows stay.
export function maskAbsenceTypes(rows, userId, darfTypenSehen) {
    if (darfTypenSehen)
        return [...rows];
    return rows.map((r) => (r.user_id === userId ? r : { ...r, type: 'Abwesend' }));
}
