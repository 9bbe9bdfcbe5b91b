// One absence in a list: type in its colour, badges, size, period and note, and the row's actions.
import type { ReactNode } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { absenceSizeText, zeitraumText } from '../../core/absences';
import { Alert } from '../../frame/dialog/meldung';
import { Icon } from '../../ui';
import { loescheAbwesenheit } from './operationen';
import { typFarbe, type Abwesenheit } from './regeln';
import './abwesenheiten.css';

export function Badges({ a }: { a: Abwesenheit }) {
  return (
    <>
      {a.type === 'Urlaub' && a.status === 'geplant' && <span className="abw-badge">Geplant</span>}
      {a.approval_status === 'beantragt' && <span className="abw-badge beantragt">Beantragt</span>}
      {a.approval_status === 'abgelehnt' && <span className="abw-badge abgelehnt">Abgelehnt</span>}
    </>
  );
}

export function AbwesenheitZeile({
  a,
  name,
  workDays,
  onOeffnen,
  children,
}: {
  a: Abwesenheit;
  /** the person, in lists of several people */
  name?: string;
  workDays: readonly number[] | null;
  onOeffnen?: () => void;
  children?: ReactNode;
}) {
  const bundesland = useAuth().organization?.bundesland;
  const text = (
    <>
      <span className="abw-typ">
        <span className="abw-punkt" style={{ background: typFarbe(a.type) }} />
        {name && <span>{name} ·</span>}
        <span data-testid="abwesenheit-typ">{a.type}</span>
        <Badges a={a} />
      </span>
      <small>
        {absenceSizeText(a, bundesland, workDays)} · {zeitraumText(a.from_date, a.to_date)}
      </small>
      {a.note && <small>{a.note}</small>}
    </>
  );
  return (
    <li className="abw-zeile" data-testid="abwesenheit">
      {onOeffnen ? (
        <button type="button" className="abw-zeile-text abw-oeffnen" onClick={onOeffnen}>
          {text}
        </button>
      ) : (
        <div className="abw-zeile-text">{text}</div>
      )}
      {children && <div className="abw-knoepfe">{children}</div>}
    </li>
  );
}

/** Asks, then deletes softly; a failure shows its message. */
export function LoeschenKnopf({ a, wer, onGeloescht }: { a: Abwesenheit; wer?: string; onGeloescht(id: string): void }) {
  const fragen = () =>
    Alert.alert('Abwesenheit löschen?', `${wer ? `${wer}: ` : ''}${a.type} ${zeitraumText(a.from_date, a.to_date)}`, [
      { text: 'Abbrechen', style: 'cancel' },
      {
        text: 'Löschen',
        style: 'destructive',
        onPress: () => void loescheAbwesenheit(a.id).then((m) => (m ? Alert.alert(m.titel, m.text) : onGeloescht(a.id))),
      },
    ]);
  return (
    <button className="rund-knopf" aria-label="Löschen" onClick={fragen}>
      <Icon name="trash-outline" size={16} />
    </button>
  );
}
