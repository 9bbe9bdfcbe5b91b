// The office entry menu: "Bearbeiten", "Projekt zuordnen" (without project) and "Löschen".
import { useEffect, useRef, useState } from 'react';
import { Alert } from '../../../frame/dialog/meldung';
import { zeigeSperre } from '../gemeinsam/sperre';
import { MONAT_GESPERRT, useStunden, type Eintrag } from '../store';

export interface MenueAktionen {
  bearbeiten(e: Eintrag): void;
  zuordnen(e: Eintrag): void;
}

export function EintragMenue({ eintrag, aktionen }: { eintrag: Eintrag; aktionen: MenueAktionen }) {
  const { deleteEntry } = useStunden();
  const [offen, setOffen] = useState(false);
  const rahmen = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    if (!offen) return;
    const aussen = (ev: MouseEvent) => !rahmen.current?.contains(ev.target as Node) && setOffen(false);
    document.addEventListener('mousedown', aussen);
    return () => document.removeEventListener('mousedown', aussen);
  }, [offen]);
  const loeschen = () =>
    Alert.alert('In Papierkorb verschieben', `„${eintrag.site}" wird in den Papierkorb verschoben (30 Tage wiederherstellbar).`, [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Löschen', style: 'destructive', onPress: () => void deleteEntry(eintrag.date, eintrag.id).then((f) => f === MONAT_GESPERRT && zeigeSperre('loeschen')) },
    ]);
  const punkt = (text: string, f: () => void) => (
    <button
      role="menuitem"
      onClick={() => {
        setOffen(false);
        f();
      }}
    >
      {text}
    </button>
  );
  return (
    <span className="hl-menue" ref={rahmen}>
      <button className="hl-menue-knopf" aria-label="Menü" aria-expanded={offen} onClick={() => setOffen(!offen)}>
        ⋯
      </button>
      {offen && (
        <span className="hl-menue-liste" role="menu">
          {punkt('Bearbeiten', () => aktionen.bearbeiten(eintrag))}
          {!eintrag.projectId && punkt('Projekt zuordnen', () => aktionen.zuordnen(eintrag))}
          {punkt('Löschen', loeschen)}
        </span>
      )}
    </span>
  );
}
