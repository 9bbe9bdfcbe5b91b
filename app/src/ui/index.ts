// The widget kit: plain building blocks for every screen. Files here import nothing outside
// this folder but React and the icon set, so any area may use them.
import './ui.css';

export { FehlerBox } from './FehlerBox';
export { Fenster } from './Fenster';
export { Auswahl, Eingabe, Feld, PasswortEingabe } from './Feld';
export { DoppelChevron, Icon } from './Icon';
export { Knopf } from './Knopf';
export { LadeFehlerHinweis } from './LadeFehlerHinweis';
export { Schalter } from './Schalter';
export { Spinner } from './Spinner';
