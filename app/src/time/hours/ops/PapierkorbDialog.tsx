// The office trash of time entries: restore for everybody who sees it, delete for good for
// admins and poliers.
import { useEffect } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { formatDateDE, weekdayShort } from '../../../core/calendar';
import { Alert } from '../../../frame/dialog/meldung';
import { Fenster, Knopf, Spinner } from '../../../ui';
import { useStunden, type PapierkorbEintrag } from '../store';
import { tageUebrig } from '../papierkorb/PapierkorbDialog';

const tagText = (datum: string) => `${weekdayShort(new Date(`${datum}T00:00:00`))} ${formatDateDE(datum)}`;

export function PapierkorbDialog({ onClose }: { onClose(): void }) {
  const { trashEntries, trashLoading, fetchTrash, restoreEntry, permanentDeleteEntry } = useStunden();
  const role = useAuth().profile?.role;
  const endgueltigErlaubt = role === 'admin' || role === 'polier';
  useEffect(() => {
    void fetchTrash();
  }, [fetchTrash]);

  const endgueltig = (e: PapierkorbEintrag) =>
    Alert.alert('Endgültig löschen', `„${e.site}" unwiderruflich löschen?`, [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Löschen', style: 'destructive', onPress: () => void permanentDeleteEntry(e.id) },
    ]);

  return (
    <Fenster titel="Papierkorb" onClose={onClose}>
      <p className="hl-sub">Einträge werden nach 30 Tagen automatisch endgültig gelöscht.</p>
      {trashLoading && !trashEntries.length ? (
        <Spinner />
      ) : !trashEntries.length ? (
        <div className="leer">
          <b>Papierkorb ist leer</b>
          <div>Gelöschte Stundeneinträge erscheinen hier.</div>
        </div>
      ) : (
        <ul className="hl-wahlliste" data-testid="papierkorb">
          {trashEntries.map((e) => (
            <li key={e.id} className="hl-papierkorb-zeile">
              <div>
                <b>{e.site || '–'}</b> <small>{tageUebrig(e.deletedAt, Date.now())}d übrig</small>
                <div className="hl-sub">
                  {tagText(e.date)} {e.from}–{e.to} · {e.userName}
                </div>
                <div className="hl-sub">
                  Gelöscht am {formatDateDE(new Date(e.deletedAt))} von {e.deletedByName}
                </div>
              </div>
              <div className="hl-knoepfe">
                <Knopf art="sekundaer" onClick={() => void restoreEntry(e.id)}>
                  Wiederherstellen
                </Knopf>
                {endgueltigErlaubt && (
                  <Knopf art="gefahr" onClick={() => endgueltig(e)}>
                    Endgültig
                  </Knopf>
                )}
              </div>
            </li>
          ))}
        </ul>
      )}
    </Fenster>
  );
}
