// "Rollen & Berechtigungen", "Member-Rechte (Go-Version)", role labels (admins) and "Stunden-Pflicht" (owner).
import { useEffect, useState } from 'react';
import { useAuth } from '../session/AuthProvider';
import {
  DEFAULT_ROLE_LABELS,
  MEMBER_PERMISSION_DESCRIPTIONS,
  MEMBER_PERMISSION_LABELS,
  MEMBER_PERMISSION_ORDER,
  POLIER_PERMISSION_DESCRIPTIONS,
  POLIER_PERMISSION_LABELS,
  POLIER_PERMISSION_ORDER,
  getMemberPermissions,
  getPolierPermissions,
  getRoleLabels,
  getTimeTrackingRoles,
  type Rechte,
  type RoleLabels,
} from '../../core/permissions';
import { Alert } from '../../frame/dialog/meldung';
import { Eingabe, Feld, Schalter } from '../../ui';

const zeigeFehler = (fehler: string | null) => {
  if (fehler) Alert.alert('Fehler', fehler);
};

// One switch per key in display order; a change stores the whole effective set.
function RechteListe(p: {
  order: string[];
  labels: Record<string, string>;
  beschreibungen: Record<string, string>;
  werte: Rechte;
  speichern(neu: Rechte): Promise<string | null>;
}) {
  return p.order.map((k) => (
    <Schalter
      key={k}
      label={p.labels[k]}
      beschreibung={p.beschreibungen[k]}
      an={p.werte[k]}
      onChange={(an) => void p.speichern({ ...p.werte, [k]: an }).then(zeigeFehler)}
    />
  ));
}

export function RollenRechte() {
  const {
    profile,
    organization,
    isOwner,
    updatePolierPermissions,
    updateMemberPermissions,
    updateRoleLabels,
    updateTimeTrackingRoles,
  } = useAuth();
  const istAdmin = profile?.role === 'admin' || !!profile?.is_superadmin;
  const labels = getRoleLabels(organization?.role_labels);
  const [entwurf, setEntwurf] = useState<RoleLabels>(labels);
  const gespeicherteLabels = JSON.stringify(organization?.role_labels ?? null);
  useEffect(() => setEntwurf(getRoleLabels(JSON.parse(gespeicherteLabels))), [gespeicherteLabels]);

  if (!organization || (!istAdmin && !isOwner)) return null;
  const polier = getPolierPermissions(organization.polier_permissions);
  const member = getMemberPermissions(organization.member_permissions);
  const pflicht = getTimeTrackingRoles(organization.time_tracking_roles);

  const labelsSpeichern = () => {
    const neu = {
      admin: entwurf.admin.trim() || DEFAULT_ROLE_LABELS.admin,
      polier: entwurf.polier.trim() || DEFAULT_ROLE_LABELS.polier,
      member: entwurf.member.trim() || DEFAULT_ROLE_LABELS.member,
    };
    if (JSON.stringify(neu) === JSON.stringify(labels)) return;
    void updateRoleLabels(neu).then(zeigeFehler);
  };

  return (
    <>
      {istAdmin && (
        <section data-testid="rollen-rechte">
          <p className="abschnitt-titel">Rollen & Berechtigungen</p>
          <p style={{ color: 'var(--sub)', margin: '4px 0 8px' }}>Lege fest, welche Bereiche der Polier sehen und nutzen darf. Admins haben immer vollen Zugriff.</p>
          <RechteListe
            order={POLIER_PERMISSION_ORDER}
            labels={POLIER_PERMISSION_LABELS}
            beschreibungen={POLIER_PERMISSION_DESCRIPTIONS}
            werte={polier}
            speichern={updatePolierPermissions}
          />
          <p className="abschnitt-titel">Member-Rechte (Go-Version)</p>
          <p style={{ color: 'var(--sub)', margin: '4px 0 8px' }}>
            Steuert, welche Projekt-Status Members sehen und welche Aktionen sie auf der Baustelle (Go) durchführen dürfen.
            Admins/Polier haben immer vollen Zugriff.
          </p>
          <RechteListe
            order={MEMBER_PERMISSION_ORDER}
            labels={MEMBER_PERMISSION_LABELS}
            beschreibungen={MEMBER_PERMISSION_DESCRIPTIONS}
            werte={member}
            speichern={updateMemberPermissions}
          />
          <div style={{ display: 'grid', gridTemplateColumns: 'repeat(3, minmax(0, 1fr))', gap: 12, maxWidth: 720 }}>
            {(
              [
                ['admin', 'Admin-Rolle'],
                ['polier', 'Teamleiter-Rolle'],
                ['member', 'Mitarbeiter-Rolle'],
              ] as const
            ).map(([rolle, titel]) => (
              <Feld key={rolle} label={titel}>
                <Eingabe
                  value={entwurf[rolle]}
                  placeholder={DEFAULT_ROLE_LABELS[rolle]}
                  onChange={(e) => setEntwurf((alt) => ({ ...alt, [rolle]: e.target.value }))}
                  onBlur={labelsSpeichern}
                />
              </Feld>
            ))}
          </div>
        </section>
      )}
      {isOwner && (
        <section data-testid="stunden-pflicht">
          <p className="abschnitt-titel">Stunden-Pflicht</p>
          {(['admin', 'polier', 'member'] as const).map((rolle) => (
            <Schalter
              key={rolle}
              label={labels[rolle]}
              an={pflicht.includes(rolle)}
              onChange={(an) => {
                const neu = (['admin', 'polier', 'member'] as const).filter((r) => (r === rolle ? an : pflicht.includes(r)));
                void updateTimeTrackingRoles(neu).then(zeigeFehler);
              }}
            />
          ))}
        </section>
      )}
    </>
  );
}
