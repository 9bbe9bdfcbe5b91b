// The office editing dialog of one entry: project or free text, times, pause, note, activity,
// hour category, site-report split and machines; an admin may take somebody else's entry over.
import { useState } from 'react';
import { useAuth } from '../../../accounts/session/AuthProvider';
import { Alert } from '../../../frame/dialog/meldung';
import { useProjects } from '../../../projects/store/ProjectProvider';
import { Eingabe, Feld, Fenster, Knopf } from '../../../ui';
import { useStunden, type Eintrag, type EintragAenderung } from '../store';
import { projektWechsel } from '../gemeinsam/maschinen';
import { MaschinenWahl } from '../gemeinsam/MaschinenWahl';
import { zumSpeichern } from '../gemeinsam/rapport';
import { RapportEditor } from '../gemeinsam/RapportEditor';
import { meldeSperre } from '../gemeinsam/sperre';
import { ProjektPicker, type PickerWahl } from './ProjektPicker';
import type { Kategorie } from './useKategorien';

export function BearbeitenDialog({ eintrag, kategorien, onClose }: { eintrag: Eintrag; kategorien: Kategorie[]; onClose(): void }) {
  const { editEntry } = useStunden();
  const { profile, organization } = useAuth();
  const { getProject } = useProjects();
  const [projekt, setProjekt] = useState<PickerWahl>(
    eintrag.projectId ? { id: eintrag.projectId, name: getProject(eintrag.projectId)?.name ?? eintrag.site } : null,
  );
  const [freitext, setFreitext] = useState(eintrag.projectId ? '' : eintrag.site);
  const [von, setVon] = useState(eintrag.from);
  const [bis, setBis] = useState(eintrag.to);
  const [pause, setPause] = useState(String(eintrag.pauseMin || 0));
  const [note, setNote] = useState(eintrag.note);
  const [taetigkeit, setTaetigkeit] = useState(eintrag.taetigkeit);
  const [kategorie, setKategorie] = useState(eintrag.categoryId ?? '');
  const [rapport, setRapport] = useState(eintrag.rapport ?? []);
  const [maschinen, setMaschinen] = useState(eintrag.machine_entries ?? []);
  const [picker, setPicker] = useState(false);
  const [speichert, setSpeichert] = useState(false);
  const mitTaetigkeit = organization?.taetigkeit_enabled === true;
  const mitKategorie = organization?.stunden_categories_enabled === true && kategorien.length > 0;

  const speichere = async (extra: EintragAenderung = {}) => {
    if (!projekt && !freitext.trim()) {
      Alert.alert('Projekt fehlt', 'Bitte wähle ein Projekt oder gib einen Freitext ein.');
      return;
    }
    setSpeichert(true);
    const fehler = meldeSperre(await editEntry(eintrag.id, {
      site: projekt ? projekt.name : freitext.trim(),
      projectId: projekt ? projekt.id : '',
      from: von,
      to: bis,
      pauseMin: pause,
      note,
      ...(mitTaetigkeit ? { taetigkeit } : {}),
      ...(mitKategorie ? { categoryId: kategorie } : {}),
      rapport: zumSpeichern(rapport, { from: von, to: bis, pause }),
      machine_entries: maschinen,
      ...extra,
    }));
    setSpeichert(false);
    if (!fehler) onClose();
  };

  const uebertragen = () =>
    Alert.alert(
      'Auf mich übertragen',
      `Diesen Eintrag auf dich übertragen? Er zählt dann zu deinen Stunden und wird ${eintrag.userName || 'diesem Mitarbeiter'} entzogen.`,
      [
        { text: 'Abbrechen', style: 'cancel' },
        { text: 'Übertragen', onPress: () => void speichere({ userId: profile!.id }) },
      ],
    );

  if (picker) {
    return (
      <ProjektPicker
        onClose={() => setPicker(false)}
        onWahl={(p) => {
          const felder = projektWechsel({ projectId: projekt?.id ?? null, rapport, maschinen }, p?.id ?? null, p ? getProject(p.id) : null);
          setRapport(felder.rapport);
          setMaschinen(felder.maschinen);
          setProjekt(p);
          setPicker(false);
        }}
      />
    );
  }
  return (
    <Fenster titel="Eintrag bearbeiten" onClose={onClose} aktion={{ text: 'Speichern', onClick: () => void speichere(), disabled: speichert }}>
      <Feld label="Projekt">
        <button className="hl-projektwahl eingabe" onClick={() => setPicker(true)}>
          {projekt?.name ?? 'Kein Projekt verknüpft'}
        </button>
      </Feld>
      {!projekt && (
        <Feld label="Freitext">
          <Eingabe value={freitext} onChange={(e) => setFreitext(e.target.value)} />
        </Feld>
      )}
      <div className="hl-reihe">
        <Feld label="Von">
          <Eingabe type="time" value={von} onChange={(e) => setVon(e.target.value)} />
        </Feld>
        <Feld label="Bis">
          <Eingabe type="time" value={bis} onChange={(e) => setBis(e.target.value)} />
        </Feld>
        <Feld label="Pause (min)">
          <Eingabe inputMode="numeric" value={pause} onChange={(e) => setPause(e.target.value)} />
        </Feld>
      </div>
      <Feld label="Notiz">
        <Eingabe value={note} onChange={(e) => setNote(e.target.value)} />
      </Feld>
      {mitTaetigkeit && (
        <Feld label="Tätigkeit">
          <Eingabe placeholder="z.B. Dachstuhl aufstellen" value={taetigkeit} onChange={(e) => setTaetigkeit(e.target.value)} />
        </Feld>
      )}
      {mitKategorie && (
        <div className="hl-chips" role="group" aria-label="Kategorie">
          {kategorien.map((k) => (
            <button key={k.id} aria-pressed={kategorie === k.id} onClick={() => setKategorie(kategorie === k.id ? '' : k.id)}>
              {k.name}
            </button>
          ))}
        </div>
      )}
      <RapportEditor projectId={projekt?.id ?? null} spanne={{ from: von, to: bis, pause }} wert={rapport} onChange={setRapport} />
      <MaschinenWahl wert={maschinen} onChange={setMaschinen} />
      {profile?.role === 'admin' && eintrag.userId !== profile.id && (
        <Knopf art="text" onClick={uebertragen}>
          Stunden auf mich übertragen
        </Knopf>
      )}
    </Fenster>
  );
}
