import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { anlageFehler } from '../../core/projects';
import { Eingabe, Feld, Fenster } from '../../ui';
import { useProjektDarf } from '../gemeinsam/rechte';
import { StatusFeld } from '../gemeinsam/StatusFeld';
import { OrdnerAuswahl } from '../ordnung/OrdnerAuswahl';
import { useProjects } from '../store/ProjectProvider';
import { VorlagenAuswahl, useVorlagen } from '../vorlagen/VorlagenAuswahl';

// "Neues Projekt": the office asks for client, address, folder and template as well; the field
// face only for name and status.
export function NeuesProjekt({ art, onClose, onCreated }: { art: 'go' | 'office'; onClose(): void; onCreated(id: string): void }) {
  const { profile } = useAuth();
  const { folders, addProject } = useProjects();
  const darf = useProjektDarf();
  // Drafts are the admins' alone: nobody else could see one after creating it.
  const stati = ['entwurf', 'aktiv'].filter((s) => (s !== 'entwurf' || darf.istAdmin) && anlageFehler(profile, darf.member, s) === null);
  const [name, setName] = useState('');
  const [client, setClient] = useState('');
  const [address, setAddress] = useState('');
  const [status, setStatus] = useState(stati.includes('aktiv') ? 'aktiv' : (stati[0] ?? 'aktiv'));
  const [ordner, setOrdner] = useState<string | null>(null);
  const [vorlage, setVorlage] = useState('');
  const [laeuft, setLaeuft] = useState(false);
  const vorlagen = useVorlagen(art === 'office' ? profile?.organization_id : null);

  const erstellen = async () => {
    if (!name.trim() || laeuft) return;
    setLaeuft(true);
    const id = await addProject({ name, client, address, status, folder_id: ordner }, vorlage || null);
    setLaeuft(false);
    if (id) onCreated(id);
  };

  return (
    <Fenster
      titel="Neues Projekt"
      onClose={onClose}
      aktion={{ text: 'Erstellen', onClick: () => void erstellen(), disabled: !name.trim() || laeuft }}
    >
      <Feld label="Name">
        <Eingabe autoFocus value={name} onChange={(e) => setName(e.target.value)} placeholder="z. B. Dachsanierung Müller" />
      </Feld>
      {art === 'office' && (
        <>
          <Feld label="Auftraggeber">
            <Eingabe value={client} onChange={(e) => setClient(e.target.value)} />
          </Feld>
          <Feld label="Adresse">
            <Eingabe value={address} onChange={(e) => setAddress(e.target.value)} placeholder="Musterstr. 1, 12345 Ort" />
          </Feld>
        </>
      )}
      <StatusFeld stati={stati} wert={status} onChange={setStatus} />
      {art === 'office' ? (
        <>
          <Feld label="Ordner (optional)">
            <OrdnerAuswahl folders={folders} wert={ordner} leer="Kein Ordner" onChange={setOrdner} nurOberste />
          </Feld>
          <Feld label="Vorlage (optional)">
            <VorlagenAuswahl vorlagen={vorlagen} wert={vorlage} leer="Keine Vorlage" onChange={setVorlage} />
          </Feld>
        </>
      ) : (
        <p className="hinweis-klein">Weitere Details kannst du danach auf der Detailseite ergänzen.</p>
      )}
    </Fenster>
  );
}
