// "Arbeitstage" (admins): the organisation's working weekdays; the last one stays.
import { useAuth } from '../session/AuthProvider';
import { toggleWorkDay, workDaysOf } from '../../core/holidays';
import { Alert } from '../../frame/dialog/meldung';

const TAGE: Array<[number, string]> = [
  [1, 'Mo'],
  [2, 'Di'],
  [3, 'Mi'],
  [4, 'Do'],
  [5, 'Fr'],
  [6, 'Sa'],
  [0, 'So'],
];

export function Arbeitstage() {
  const { profile, organization, updateWorkDays } = useAuth();
  if (!organization || profile?.role !== 'admin') return null;
  const tage = workDaysOf(null, Array.isArray(organization.work_days) ? (organization.work_days as number[]) : null);
  const umschalten = async (tag: number) => {
    const neu = toggleWorkDay(tage, tag);
    if (neu.length === tage.length) return;
    const fehler = await updateWorkDays(neu);
    if (fehler) Alert.alert('Fehler', fehler);
  };
  return (
    <section data-testid="einstellung-arbeitstage">
      <p className="abschnitt-titel">Arbeitstage</p>
      <p className="hinweis-text">Welche Tage sind Arbeitstage?</p>
      <div className="segmente" role="group" aria-label="Arbeitstage" style={{ maxWidth: 520 }}>
        {TAGE.map(([tag, label]) => (
          <button key={tag} aria-pressed={tage.includes(tag)} onClick={() => void umschalten(tag)}>
            {label}
          </button>
        ))}
      </div>
    </section>
  );
}
