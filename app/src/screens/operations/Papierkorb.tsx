import { Papierkorb as Inhalt } from '../../frame/trash/Papierkorb';

// Operations "Papierkorb".
export function Papierkorb() {
  return <Inhalt />;
}
