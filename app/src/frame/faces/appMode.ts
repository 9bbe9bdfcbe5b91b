export type AppModeName = 'operations-phone' | 'operations-tablet' | 'go-tablet' | 'go-phone';

export interface AppMode {
  mode: AppModeName;
  isTablet: boolean;
  isPhone: boolean;
  isOperationsUI: boolean;
  isDesktop: boolean;
  isCompact: boolean;
  width: number;
}

export const TABLET_AB = 700;
export const KOMPAKT_UNTER = 900;

export function berechneAppMode(a: {
  width: number;
  plattformTablet: boolean;
  darfOperations: boolean;
  forceOpsPhone: boolean;
  forceGoTablet: boolean;
}): AppMode {
  const isTablet = a.plattformTablet || a.width >= TABLET_AB;
  const isOperationsUI = a.darfOperations && (isTablet ? !a.forceGoTablet : a.forceOpsPhone);
  const mode: AppModeName = `${isOperationsUI ? 'operations' : 'go'}-${isTablet ? 'tablet' : 'phone'}`;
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
