import './sicherheit.css';
import { useAuth } from '../session/AuthProvider';
import { passwortFrist, passwortFristDringend, passwortFristText } from '../../core/accounts';
import { Icon } from '../../ui';
import { useProfile } from '../../frame/profile/ProfileProvider';
import { oeffnePasswortFormBeimNaechstenMal } from './passwoerter';

// At the top of every screen while the password is weak and its grace period runs.
export function PasswortBanner() {
  const { profile } = useAuth();
  const { openDrawer } = useProfile();
  const frist = passwortFrist(profile?.password_weak_since);
  if (!frist.schwach || frist.abgelaufen) return null;
  const dringend = passwortFristDringend(frist);
  const aendern = () => {
    oeffnePasswortFormBeimNaechstenMal();
    openDrawer();
  };
  return (
    <div className={`passwort-banner${dringend ? ' dringend' : ''}`} role="status" data-testid="passwort-banner">
      <Icon name="shield-off" size={18} />
      <span>{passwortFristText(frist)}</span>
      <button type="button" onClick={aendern}>
        Ändern
      </button>
    </div>
  );
}
