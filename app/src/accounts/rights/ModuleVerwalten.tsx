// The drawer's "Module verwalten" (admins in the Operations face).
import { useState } from 'react';
import { useAuth } from '../session/AuthProvider';
import { ModulListe } from './ModulListe';
import { useAppMode } from '../../frame/faces/ForceOpsProvider';

export function ModuleVerwalten() {
  const { profile, organization } = useAuth();
  const { isOperationsUI } = useAppMode();
  const [offen, setOffen] = useState(false);
  if (!isOperationsUI || !organization || (profile?.role !== 'admin' && !profile?.is_superadmin)) return null;
  return (
    <div className="feld">
      <button className="feld-label" style={{ all: 'unset', cursor: 'pointer', fontWeight: 600 }} aria-expanded={offen} onClick={() => setOffen((o) => !o)}>
        {offen ? '▾' : '▸'} Module verwalten
      </button>
      {offen && (
        <>
          <small style={{ color: 'var(--sub)' }}>Übersicht und Stunden sind immer sichtbar.</small>
          <ModulListe aktiv />
        </>
      )}
    </div>
  );
}
