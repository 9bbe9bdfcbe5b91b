import { useEffect } from 'react';
import { useParams } from 'react-router';
import { useActiveProject } from '../../frame/faces/ActiveProject';
import { ProjektDetail } from '../../projects/detail/ProjektDetail';
import { useProjects } from '../../projects/store/ProjectProvider';

// Operations: one project; it stays the active project while it is open.
export function BaustellenDetail() {
  const { id = '' } = useParams();
  const project = useProjects().getProject(id);
  const { setActiveProject } = useActiveProject();
  const name = project?.name;
  const status = project?.status;
  const allgemein = project?.is_system_default;
  useEffect(() => {
    if (name !== undefined && status !== undefined && !allgemein) setActiveProject({ id, name, status });
  }, [id, name, status, allgemein, setActiveProject]);
  return (
    <div className="ops-seite">
      <ProjektDetail id={id} art="office" zurueck="/operations/baustellen" />
    </div>
  );
}
