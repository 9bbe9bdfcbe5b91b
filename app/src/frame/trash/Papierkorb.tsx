// The trash screen "Papierkorb" (both faces): the user's deleted rows by group, restoring,
// and for admins deleting for good and emptying. Each visit first purges what has expired.
import { useCallback, useEffect, useState, type ReactNode } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import {
  daysLeftText,
  daysLeftUrgent,
  deleteQuestion,
  deletedOnText,
  cutName,
  emptyQuestion,
  entryCountText,
  restoreQuestion,
  TRASH_TEXTE,
  trashDaysRemaining,
  trashTypeLabel,
  type Question,
} from '../../core/trash';
import { Alert } from '../dialog/meldung';
import { Icon, Knopf, Spinner } from '../../ui';
import { filterChips, kitIcon, passtZuFilter } from './ansicht';
import {
  emptyTrash,
  fetchAllTrash,
  permanentDeleteTrashItem,
  purgeAllExpired,
  restoreTrashItem,
  type TrashContent,
  type TrashItem,
} from './operationen';
import './korb.css';

// Asks the question; on yes runs `aktion`, shows its error and reloads.
function frage(q: Question, aktion: () => Promise<string | null>, danach: () => void, gefahr = false) {
  Alert.alert(q.title, q.message, [
    { text: q.cancel, style: 'cancel' },
    {
      text: q.confirm,
      style: gefahr ? 'destructive' : 'default',
      onPress: () =>
        void aktion().then((fehler) => {
          if (fehler) Alert.alert('Fehler', fehler);
          danach();
        }),
    },
  ]);
}

export function Papierkorb({ kopf }: { kopf?: (onRefresh: () => void) => ReactNode }) {
  const { profile, isSuperAdmin } = useAuth();
  const orgId = profile?.organization_id ?? '';
  const userId = profile?.id ?? '';
  const role = profile?.role ?? '';
  const istAdmin = role === 'admin' || isSuperAdmin;
  const [inhalt, setInhalt] = useState<TrashContent | null>(null);
  const [filter, setFilter] = useState('alle');

  const laden = useCallback(async () => {
    if (!orgId || !userId) return;
    await purgeAllExpired(orgId);
    setInhalt(await fetchAllTrash(orgId, userId, role));
  }, [orgId, userId, role]);

  useEffect(() => {
    void laden();
    const wiederDa = () => document.visibilityState === 'visible' && void laden();
    document.addEventListener('visibilitychange', wiederDa);
    return () => document.removeEventListener('visibilitychange', wiederDa);
  }, [laden]);

  const neuLaden = () => void laden();
  const items = inhalt?.items ?? [];
  const chips = filterChips(items);
  const aktiv = chips.some((c) => c.key === filter) ? filter : 'alle';
  const sichtbar = items.filter((i) => passtZuFilter(i.type, aktiv));

  return (
    <>
      {kopf?.(neuLaden)}
      <div className="papierkorb" data-testid="papierkorb">
        <div className="papierkorb-kopf">
          <div>
            {!kopf && <h1>Papierkorb</h1>}
            <span className="papierkorb-anzahl">{entryCountText(items.length)}</span>
          </div>
          {istAdmin && items.length > 0 && (
            <Knopf art="gefahr" onClick={() => frage(emptyQuestion(), emptyTrash, neuLaden, true)}>
              Leeren
            </Knopf>
          )}
        </div>
        <p className="hinweis-text papierkorb-hinweis">{TRASH_TEXTE.aufbewahrung}</p>
        {inhalt?.errors.map((e) => (
          <div key={e.type} className="ladefehler-banner" role="status" data-testid="papierkorb-ladefehler">
            <Icon name="warning-outline" size={16} />
            <span>{e.label}: Einträge konnten nicht geladen werden ({e.message}).</span>
            <Knopf art="text" onClick={neuLaden}>
              Erneut
            </Knopf>
          </div>
        ))}
        <div className="papierkorb-chips" role="group" aria-label="Filter">
          {chips.map((c) => (
            <button key={c.key} aria-pressed={c.key === aktiv} onClick={() => setFilter(c.key)}>
              {c.label} ({c.count})
            </button>
          ))}
        </div>
        {!inhalt ? (
          <Spinner />
        ) : sichtbar.length === 0 ? (
          <p className="leer">Der Papierkorb ist leer.</p>
        ) : (
          <ul className="papierkorb-liste">
            {sichtbar.map((item) => (
              <Zeile key={`${item.type}:${item.id}`} item={item} istAdmin={istAdmin} danach={neuLaden} />
            ))}
          </ul>
        )}
      </div>
    </>
  );
}

function Zeile({ item, istAdmin, danach }: { item: TrashItem; istAdmin: boolean; danach: () => void }) {
  const tage = trashDaysRemaining(item.deleted_at);
  const art = [trashTypeLabel(item.type), item.subtitle].filter(Boolean).join(' · ');
  return (
    <li className="karte papierkorb-zeile" data-testid="papierkorb-eintrag">
      <span className="papierkorb-icon">
        <Icon name={kitIcon(item.type)} size={20} />
      </span>
      <div className="papierkorb-text">
        <b>{cutName(item.name)}</b>
        <small>{art}</small>
        <small>
          {deletedOnText(item.deleted_at)} ·{' '}
          <span className={daysLeftUrgent(tage) ? 'papierkorb-knapp' : undefined}>{daysLeftText(tage)}</span> · von{' '}
          {item.deleted_by_name}
        </small>
      </div>
      <div className="papierkorb-aktionen">
        <Knopf art="sekundaer" onClick={() => frage(restoreQuestion(item.type, item.name), () => restoreTrashItem(item), danach)}>
          Wiederherstellen
        </Knopf>
        {istAdmin && (
          <Knopf art="gefahr" onClick={() => frage(deleteQuestion(item.name), () => permanentDeleteTrashItem(item), danach, true)}>
            Endgültig löschen
          </Knopf>
        )}
      </div>
    </li>
  );
}
