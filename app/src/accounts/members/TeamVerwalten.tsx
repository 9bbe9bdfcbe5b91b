// The drawer's "Team verwalten" (owner in the Operations face): role toggle between admin and
// member, sign-out everywhere, removal and ownership transfer.
import { useCallback, useEffect, useState } from 'react';
import { useAuth } from '../session/AuthProvider';
import { useRoleLabels } from '../rights/useRechte';
import { supabase } from '../../data/backend/supabase';
import {
  OWNER_LABEL,
  abmeldeErgebnisText,
  entfernenFrage,
  inhaberErledigtText,
  inhaberNichtAdminText,
  rollenFrage,
  zitiert,
} from '../../core/permissions';
import type { Rolle } from '../types';
import { useAppMode } from '../../frame/faces/ForceOpsProvider';
import { Alert } from '../../frame/dialog/meldung';
import { Feld, Knopf } from '../../ui';

interface Mitglied {
  id: string;
  name: string;
  role: Rolle;
}

const fehlerOder = (erledigt: () => void) => (fehler: string | null) => {
  if (fehler) Alert.alert('Fehler', fehler);
  else erledigt();
};

export function TeamVerwalten() {
  const { session, organization, isOwner } = useAuth();
  const { isOperationsUI } = useAppMode();
  if (!isOperationsUI || !isOwner || !organization || !session) return null;
  return <TeamListe orgId={organization.id} selbst={session.user.id} />;
}

function TeamListe({ orgId, selbst }: { orgId: string; selbst: string }) {
  const { organization, setMemberRole, removeMember, sitzungenBeenden, transferOwnership } = useAuth();
  const labels = useRoleLabels();
  const [mitglieder, setMitglieder] = useState<Mitglied[]>([]);

  const lade = useCallback(async () => {
    const { data, error } = await supabase
      .from('profiles_sichtbar')
      .select('id, name, role')
      .eq('organization_id', orgId)
      .order('name');
    if (error) console.error('[Team] Mitglieder nicht geladen:', error.message);
    setMitglieder(((data ?? []) as Mitglied[]).filter((m) => m.id !== selbst));
  }, [orgId, selbst]);
  useEffect(() => {
    void lade();
  }, [lade]);

  const besitzerId = organization?.owner_id;
  const rolleAendern = (m: Mitglied) => {
    const befoerdern = m.role !== 'admin';
    Alert.alert('Rolle ändern', rollenFrage(m.name, befoerdern, organization?.role_labels), [
      { text: 'Abbrechen', style: 'cancel' },
      {
        text: befoerdern ? 'Befördern' : 'Zurückstufen',
        onPress: () => void setMemberRole(m.id, befoerdern ? 'admin' : 'member').then(fehlerOder(() => void lade())),
      },
    ]);
  };
  const abmelden = (m: Mitglied) => {
    Alert.alert(
      'Von allen Geräten abmelden',
      `${zitiert(m.name)} wird auf allen Handys, Tablets und Computern abgemeldet und muss sich neu anmelden. ` +
        'Das Passwort bleibt unverändert — wurde es ausgespäht, sollte es zusätzlich geändert werden. ' +
        'Es kann bis zu einer Stunde dauern, bis alles geschlossen ist.',
      [
        { text: 'Abbrechen', style: 'cancel' },
        {
          text: 'Abmelden',
          style: 'destructive',
          onPress: () =>
            void sitzungenBeenden(m.id).then((r) =>
              r.fehler !== undefined ? Alert.alert('Fehler', r.fehler) : Alert.alert('Abgemeldet', abmeldeErgebnisText(r.anzahl, m.name)),
            ),
        },
      ],
    );
  };
  const entfernen = (m: Mitglied) => {
    if (m.id === besitzerId) {
      Alert.alert('Nicht möglich', 'Der Besitzer kann nicht aus dem Betrieb entfernt werden. Übertrage zuerst die Inhaberschaft.');
      return;
    }
    Alert.alert('Mitarbeiter entfernen', entfernenFrage(m.name), [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Entfernen', style: 'destructive', onPress: () => void removeMember(m.id).then(fehlerOder(() => void lade())) },
    ]);
  };
  const uebertragen = (m: Mitglied) => {
    if (m.role !== 'admin') {
      Alert.alert('Nicht möglich', inhaberNichtAdminText(m.name, labels.admin));
      return;
    }
    Alert.alert('Inhaberschaft übertragen', `${zitiert(m.name)} wird Besitzer des Betriebs.`, [
      { text: 'Abbrechen', style: 'cancel' },
      {
        text: 'Ja, übertragen',
        style: 'destructive',
        onPress: () =>
          Alert.alert('Bist du sicher?', `${zitiert(m.name)} wird Besitzer des Betriebs.`, [
            { text: 'Abbrechen', style: 'cancel' },
            {
              text: 'Endgültig übertragen',
              style: 'destructive',
              onPress: () =>
                void transferOwnership(m.id).then(fehlerOder(() => Alert.alert('Erledigt', inhaberErledigtText(m.name)))),
            },
          ]),
      },
    ]);
  };

  return (
    <Feld label="Team verwalten">
      <small style={{ color: 'var(--sub)' }}>Tippe auf die Rolle, um sie zu ändern.</small>
      <ul data-testid="team-liste" style={{ listStyle: 'none', padding: 0, margin: '6px 0 0' }}>
        {mitglieder.map((m) => (
          <li key={m.id} style={{ padding: '6px 0', borderBottom: '1px solid var(--border)' }}>
            <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
              <span style={{ flex: 1 }}>{m.name}</span>
              {m.id === besitzerId && <span style={{ color: '#f97316', fontWeight: 700 }}>{OWNER_LABEL}</span>}
              <button className="chip" onClick={() => rolleAendern(m)} aria-label={`Rolle von ${m.name}: ${labels[m.role]}`}>
                {labels[m.role]}
              </button>
            </div>
            <div style={{ display: 'flex', gap: 4, flexWrap: 'wrap' }}>
              <Knopf art="text" onClick={() => abmelden(m)}>
                Von allen Geräten abmelden
              </Knopf>
              <Knopf art="text" onClick={() => uebertragen(m)}>
                Inhaberschaft übertragen
              </Knopf>
              <Knopf art="text" onClick={() => entfernen(m)}>
                Entfernen
              </Knopf>
            </div>
          </li>
        ))}
      </ul>
    </Feld>
  );
}
