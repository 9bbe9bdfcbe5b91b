// The time store's public face: the provider, the hook and its types.
export { StundenProvider, useStunden } from './StundenProvider';
export { MONAT_GESPERRT } from './schreiben';
export { aenderungsZeilen, pauseZahl } from './tage';
export type * from './typen';
