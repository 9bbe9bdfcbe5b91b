// Go "Übersicht": the hour account handed in by the screen, then the entry lists with team view, history and trash.
import { useState, type ReactNode } from 'react';
import { Auswahl, Feld, Knopf, LadeFehlerHinweis, Schalter } from '../../../ui';
import { EintragsListe } from '../liste/EintragsListe';
import { PapierkorbDialog } from '../papierkorb/PapierkorbDialog';
import { useStunden } from '../store';

export function Uebersicht({ onBearbeiteTag, konto }: { onBearbeiteTag(datum: string): void; konto?: ReactNode }) {
  const store = useStunden();
  const [papierkorb, setPapierkorb] = useState(false);
  return (
    <div className="st-uebersicht" data-testid="stunden-uebersicht">
      {konto}
      <div className="st-leiste">
        {store.teamSichtbar && (
          <Schalter label="Team-Ansicht" an={store.adminMode} onChange={store.setAdminMode} />
        )}
        <Knopf art="sekundaer" onClick={() => setPapierkorb(true)}>
          Papierkorb
        </Knopf>
      </div>
      {store.adminMode && (
        <Feld label="Mitarbeiter">
          <Auswahl value={store.selectedUserId ?? ''} onChange={(e) => store.setSelectedUserId(e.target.value || null)}>
            <option value="">Alle</option>
            {store.orgMembers.map((m) => (
              <option key={m.id} value={m.id}>
                {m.name}
              </option>
            ))}
          </Auswahl>
        </Feld>
      )}
      <LadeFehlerHinweis fehler={store.ladeFehler} was="Die Zeiten" onRetry={() => void store.refreshEntries()} variante="banner" />
      <EintragsListe onBearbeiteTag={onBearbeiteTag} />
      {papierkorb && <PapierkorbDialog onClose={() => setPapierkorb(false)} />}
    </div>
  );
}
