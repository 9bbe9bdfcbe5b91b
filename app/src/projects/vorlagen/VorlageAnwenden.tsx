import { useState } from 'react';
import { vorlageAnwendenText, vorlageAnwendenTitel } from '../../core/projects';
import { Alert } from '../../frame/dialog/meldung';
import { Feld, Knopf } from '../../ui';
import { useProjects } from '../store/ProjectProvider';
import { applyTemplate } from '../store/vorlagen';
import { VorlagenAuswahl, useVorlagen } from './VorlagenAuswahl';

// Adds a template's to-dos, material, notes and milestones to the project after a question.
export function VorlageAnwenden({ projectId, orgId }: { projectId: string; orgId: string }) {
  const { refreshProjects } = useProjects();
  const vorlagen = useVorlagen(orgId);
  const [wahl, setWahl] = useState('');
  if (vorlagen.length === 0) return null;

  const anwenden = () => {
    const v = vorlagen.find((x) => x.id === wahl);
    if (!v) return;
    Alert.alert(vorlageAnwendenTitel(v.name), vorlageAnwendenText(v), [
      { text: 'Abbrechen', style: 'cancel' },
      {
        text: 'Anwenden',
        onPress: () =>
          void applyTemplate(projectId, v).then((ok) => {
            if (ok) {
              setWahl('');
              void refreshProjects();
            }
          }),
      },
    ]);
  };

  return (
    <div className="neu-zeile" data-testid="vorlage-anwenden">
      <Feld label="Vorlage anwenden">
        <VorlagenAuswahl vorlagen={vorlagen} wert={wahl} leer="Vorlage wählen …" onChange={setWahl} />
      </Feld>
      <Knopf art="sekundaer" onClick={anwenden} disabled={!wahl}>
        Anwenden
      </Knopf>
    </div>
  );
}
