// The module switches by group; each change stores the whole effective set.
import { MODULE_GROUPS, MODULE_LABELS, getEnabledModules } from '../../core/permissions';
import { Alert } from '../../frame/dialog/meldung';
import { Schalter } from '../../ui';
import { useAuth } from '../session/AuthProvider';

export function ModulListe({ aktiv }: { aktiv: boolean }) {
  const { organization, updateEnabledModules } = useAuth();
  const module = getEnabledModules(organization?.enabled_modules);
  const setze = async (key: string, an: boolean) => {
    const fehler = await updateEnabledModules({ ...getEnabledModules(organization?.enabled_modules), [key]: an });
    if (fehler) Alert.alert('Fehler', fehler);
  };
  return (
    <div data-testid="modul-liste">
      {MODULE_GROUPS.map((g) => (
        <div key={g.title} style={{ marginTop: 8 }}>
          <p className="abschnitt-titel">{g.title}</p>
          {g.keys.map((k) => (
            <Schalter key={k} label={MODULE_LABELS[k]} an={module[k]} aktiv={aktiv} onChange={(an) => void setze(k, an)} />
          ))}
        </div>
      ))}
    </div>
  );
}
