import { useParams } from 'react-router';
import { GoKopf } from '../../frame/faces/GoKopf';
import { ProjektDetail } from '../../projects/detail/ProjektDetail';
import { useProjects } from '../../projects/store/ProjectProvider';

// Go: one project of the business.
export function UnternehmenDetail() {
  const { id = '' } = useParams();
  const { refreshProjects } = useProjects();
  return (
    <>
      <GoKopf titel="Projekt" onRefresh={() => void refreshProjects()} />
      <div className="go-seite">
        <ProjektDetail id={id} art="go" zurueck="/go/unternehmen" />
      </div>
    </>
  );
}
