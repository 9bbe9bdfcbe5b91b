// The trash of the hours (Go): restore for everybody who sees it, "Endgültig" for admins and poliers.
import { useEffect } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { formatDateDE } from '../../../core/calendar';
import { Alert } from '../../../frame/dialog/meldung';
import { Fenster, Knopf, Spinner } from '../../../ui';
import { useStunden } from '../store';

const TAG_MS = 86_400_000;

/** Days left of the 30 in the trash. */
export const tageUebrig = (deletedAt: string, jetzt: number) =>
  Math.max(0, 30 - Math.floor((jetzt - new Date(deletedAt).getTime()) / TAG_MS));

export function PapierkorbDialog({ onClose }: { onClose(): void }) {
  const { profile } = useAuth();
  const store = useStunden();
  const leitet = profile?.role === 'admin' || profile?.role === 'polier';
  const { fetchTrash } = store;
  useEffect(() => {
    void fetchTrash();
  }, [fetchTrash]);
  const jetzt = Date.now();
  return (
    <Fenster titel="Papierkorb" onClose={onClose}>
      <p className="st-sub">Einträge werden nach 30 Tagen automatisch gelöscht.</p>
      {store.trashLoading && store.trashEntries.length === 0 && <Spinner />}
      {!store.trashLoading && store.trashEntries.length === 0 && <p>Papierkorb ist leer</p>}
      <ul className="st-eintraege" data-testid="papierkorb">
        {store.trashEntries.map((e) => (
          <li key={e.id} className="st-eintrag" data-testid="papierkorb-eintrag">
            <div className="st-eintrag-kopf">
              <strong>{e.site || '–'}</strong>
              <small>{tageUebrig(e.deletedAt, jetzt)}d übrig</small>
            </div>
            <small>
              {formatDateDE(e.date)} {e.from}–{e.to}
            </small>
            <small>Gelöscht von {e.deletedByName}</small>
            <div className="st-eintrag-fuss">
              <Knopf art="sekundaer" onClick={() => void store.restoreEntry(e.id)}>
                Wiederherstellen
              </Knopf>
              {leitet && (
                <Knopf
                  art="gefahr"
                  onClick={() =>
                    Alert.alert('Endgültig löschen', `„${e.site}" unwiderruflich löschen?`, [
                      { text: 'Abbrechen', style: 'cancel' },
                      { text: 'Löschen', style: 'destructive', onPress: () => void store.permanentDeleteEntry(e.id) },
                    ])
                  }
                >
                  Endgültig
                </Knopf>
              )}
            </div>
          </li>
        ))}
      </ul>
    </Fenster>
  );
}
