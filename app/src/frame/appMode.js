export const TABLET_AB = 700;
export const KOMPAKT_UNTER = 900;
export function berechneAppMode(a) {
    const isTablet = a.plattformTablet || a.width >= TABLET_AB;
    const isOperationsUI = a.darfOperations && (isTablet ? !a.forceGoTablet : a.forceOpsPhone);
    const mode = `${isOperationsUI ? 'operations' : 'go'}-${isTablet ? 'tablet' : 'phone'}`;
    return {
        mode,
        isTablet,
        isPhone: !isTablet,
        isOperationsUI,
        isDesktop: isTablet,
        isCompact: isTablet && a.width < KOMPAKT_UNTER,
        width: a.width,
    };
}
