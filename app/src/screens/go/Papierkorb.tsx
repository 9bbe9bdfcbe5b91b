import { GoKopf } from '../../frame/faces/GoKopf';
import { Papierkorb as Inhalt } from '../../frame/trash/Papierkorb';

// Go "Papierkorb" (from the profile drawer).
export function Papierkorb() {
  return <Inhalt kopf={(onRefresh) => <GoKopf titel="Papierkorb" onRefresh={onRefresh} />} />;
}
