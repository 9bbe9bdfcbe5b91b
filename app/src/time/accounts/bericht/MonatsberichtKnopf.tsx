// The Go overview's way to the monthly report: the viewed person's current month (in team view
// the chosen member, else the user).
import { useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { Icon, Knopf } from '../../../ui';
import { useStunden } from '../../hours/store';
import { MonatsberichtFenster, type BerichtAuftrag } from './MonatsberichtFenster';

export function MonatsberichtKnopf() {
  const { profile } = useAuth();
  const { adminMode, selectedUserId } = useStunden();
  const [auftrag, setAuftrag] = useState<BerichtAuftrag | null>(null);
  const userId = (adminMode && selectedUserId) || profile?.id;
  if (!userId) return null;
  const heute = new Date();
  return (
    <>
      <Knopf art="sekundaer" onClick={() => setAuftrag({ userId, jahr: heute.getFullYear(), monat: heute.getMonth() + 1 })}>
        <Icon name="document-text-outline" size={18} /> Monatsbericht
      </Knopf>
      {auftrag && <MonatsberichtFenster auftrag={auftrag} onClose={() => setAuftrag(null)} />}
    </>
  );
}
