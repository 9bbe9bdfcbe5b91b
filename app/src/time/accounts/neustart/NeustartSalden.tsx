// Settings section "Neustart / Salden" (admins): the balance starting point and the fresh start.
import { useAuth } from '../../../accounts/session/AuthProvider';
import { DatenZuruecksetzen } from './DatenZuruecksetzen';
import { KontoNullpunkt } from './KontoNullpunkt';

export function NeustartSalden() {
  const { profile, organization } = useAuth();
  if (!organization || profile?.role !== 'admin') return null;
  return (
    <section data-testid="neustart-salden">
      <p className="abschnitt-titel">Neustart / Salden</p>
      <KontoNullpunkt />
      <DatenZuruecksetzen />
    </section>
  );
}
