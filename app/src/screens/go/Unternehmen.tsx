import { useState } from 'react';
import { useNavigate } from 'react-router';
import { GoKopf } from '../../frame/faces/GoKopf';
import { useProjektDarf } from '../../projects/gemeinsam/rechte';
import { NeuesProjekt } from '../../projects/liste/NeuesProjekt';
import { GoProjektListe } from '../../projects/liste/GoProjektListe';
import { useProjects } from '../../projects/store/ProjectProvider';

const pfad = (id: string) => `/go/unternehmen/${id}`;

// Go "Projekte": the projects of the business, filtered by the member's rights.
export function Unternehmen() {
  const { refreshProjects } = useProjects();
  const darf = useProjektDarf();
  const navigate = useNavigate();
  const [neu, setNeu] = useState(false);
  return (
    <>
      <GoKopf titel="Projekte" onRefresh={() => void refreshProjects()} onAdd={darf.anlegen ? () => setNeu(true) : undefined} />
      <div className="go-seite">
        <GoProjektListe pfad={pfad} />
      </div>
      {neu && <NeuesProjekt art="go" onClose={() => setNeu(false)} onCreated={(id) => void navigate(pfad(id))} />}
    </>
  );
}
