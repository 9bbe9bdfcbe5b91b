// Go team view: "Eintrag bearbeiten" for one entry (times, pause, place, note, activity).
import { useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { Alert } from '../../../frame/dialog/meldung';
import { Eingabe, Feld, Fenster, Knopf } from '../../../ui';
import { werkstattName } from '../gemeinsam/orte';
import { ProjektWahl } from '../gemeinsam/ProjektWahl';
import { meldeSperre } from '../gemeinsam/sperre';
import { useStunden, type Eintrag } from '../store';

export function BearbeitenDialog({ eintrag, onClose }: { eintrag: Eintrag; onClose(): void }) {
  const { organization, profile, session } = useAuth();
  const ich = session?.user.id ?? '';
  const { editEntry } = useStunden();
  const [w, setW] = useState({
    from: eintrag.from, to: eintrag.to, pause: eintrag.pauseMin, note: eintrag.note, taetigkeit: eintrag.taetigkeit,
    projectId: eintrag.projectId, site: eintrag.site,
  });
  const [wahl, setWahl] = useState(false);
  const [speichert, setSpeichert] = useState(false);
  const speichern = async () => {
    setSpeichert(true);
    const fehler = meldeSperre(
      await editEntry(eintrag.id, {
        from: w.from, to: w.to, pauseMin: w.pause, site: w.site, note: w.note, taetigkeit: w.taetigkeit, projectId: w.projectId ?? '',
      }),
    );
    setSpeichert(false);
    if (!fehler) onClose();
  };
  return (
    <Fenster titel="Eintrag bearbeiten" onClose={onClose} aktion={{ text: 'Speichern', onClick: () => void speichern(), disabled: speichert }}>
      <p>Mitarbeiter: {eintrag.userName}</p>
      <Feld label="Projekt">
        <button className="eingabe st-links" onClick={() => setWahl(true)}>
          {w.site || 'Kein Projekt — antippen zum Auswählen'}
        </button>
      </Feld>
      <div className="st-zeiten">
        <Feld label="Von">
          <Eingabe value={w.from} placeholder="07:00" onChange={(e) => setW({ ...w, from: e.target.value })} />
        </Feld>
        <Feld label="Bis">
          <Eingabe value={w.to} placeholder="17:00" onChange={(e) => setW({ ...w, to: e.target.value })} />
        </Feld>
        <Feld label="Pause">
          <Eingabe value={w.pause} placeholder="60" onChange={(e) => setW({ ...w, pause: e.target.value })} />
        </Feld>
      </div>
      <Feld label="Notiz">
        <Eingabe value={w.note} placeholder="Optional" onChange={(e) => setW({ ...w, note: e.target.value })} />
      </Feld>
      {organization?.taetigkeit_enabled && (
        <Feld label="Tätigkeit">
          <Eingabe value={w.taetigkeit} onChange={(e) => setW({ ...w, taetigkeit: e.target.value })} />
        </Feld>
      )}
      {profile?.role === 'admin' && eintrag.userId !== ich && (
        <Knopf
          art="text"
          onClick={() =>
            Alert.alert(
              'Auf mich übertragen',
              `Diesen Eintrag auf dich übertragen? Er zählt dann zu deinen Stunden und wird ${eintrag.userName || 'diesem Mitarbeiter'} entzogen.`,
              [
                { text: 'Abbrechen', style: 'cancel' },
                { text: 'Übertragen', onPress: () => void editEntry(eintrag.id, { userId: ich }).then((f) => !meldeSperre(f) && onClose()) },
              ],
            )
          }
        >
          Stunden auf mich übertragen
        </Knopf>
      )}
      {wahl && (
        <ProjektWahl
          aktuell={w.projectId}
          werkstatt={werkstattName(organization)}
          onClose={() => setWahl(false)}
          onWahl={(o) => {
            setW({ ...w, projectId: o.projectId, site: o.site });
            setWahl(false);
          }}
        />
      )}
    </Fenster>
  );
}
