import { useCallback, useEffect, useState } from 'react';
import { meldeFehler, protokolliereFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import { Alert } from '../../frame/dialog/meldung';
import { Icon, Knopf } from '../../ui';
import { NamenDialog } from '../gemeinsam/NamenDialog';
import { RAPPORT_FARBEN } from '../../time/hours/gemeinsam/rapport';
import { Farbwahl } from '../ordnung/TagVerwaltung';


interface Kategorie {
  id: string;
  name: string;
  color: string;
  position: number;
}

// The project's report categories: everyone may add one; admins and poliers rename, recolour
// and delete them.
export function RapportKategorien({
  projectId,
  orgId,
  anlegen,
  verwalten,
}: {
  projectId: string;
  orgId: string;
  anlegen: boolean;
  verwalten: boolean;
}) {
  const [kategorien, setKategorien] = useState<Kategorie[]>([]);
  const [dialog, setDialog] = useState<Kategorie | 'neu' | null>(null);
  const laden = useCallback(async () => {
    const { data, error } = await supabase
      .from('rapport_categories')
      .select('id, name, color, position')
      .eq('project_id', projectId)
      .order('position');
    if (!protokolliereFehler(error, 'Das Laden der Rapport-Kategorien')) setKategorien((data ?? []) as Kategorie[]);
  }, [projectId]);
  useEffect(() => {
    void laden();
  }, [laden]);

  const schreibe = async (label: string, arbeit: PromiseLike<{ error: { message: string } | null }>) => {
    if (!meldeFehler((await arbeit).error, label)) await laden();
  };
  const neu = (name: string) =>
    schreibe(
      'Das Anlegen der Kategorie',
      supabase.from('rapport_categories').insert({
        organization_id: orgId,
        project_id: projectId,
        name,
        color: RAPPORT_FARBEN[0],
        position: kategorien.length,
      }),
    );
  const aendern = (id: string, felder: { name?: string; color?: string }) =>
    schreibe('Das Ändern der Kategorie', supabase.from('rapport_categories').update(felder).eq('id', id));
  const loeschen = (k: Kategorie) =>
    Alert.alert('Kategorie löschen?', `„${k.name}“ wird gelöscht.`, [
      { text: 'Abbrechen', style: 'cancel' },
      {
        text: 'Löschen',
        style: 'destructive',
        onPress: () => void schreibe('Das Löschen der Kategorie', supabase.from('rapport_categories').delete().eq('id', k.id)),
      },
    ]);

  return (
    <section data-testid="rapport-kategorien">
      <p className="abschnitt-titel">Rapport-Kategorien</p>
      {kategorien.length === 0 && <p className="hinweis-klein">Noch keine Kategorien.</p>}
      {kategorien.map((k) => (
        <div key={k.id} className="tag-verwaltung-zeile" data-testid="rapport-kategorie">
          <span className="chip tag-chip" style={{ background: `${k.color}22`, color: k.color }}>
            {k.name}
          </span>
          {verwalten && (
            <>
              <Farbwahl wert={k.color} name={k.name} farben={RAPPORT_FARBEN} onChange={(c) => void aendern(k.id, { color: c })} />
              <button className="symbol-knopf" aria-label={`${k.name} umbenennen`} onClick={() => setDialog(k)}>
                <Icon name="create-outline" size={16} />
              </button>
              <button className="symbol-knopf" aria-label={`${k.name} löschen`} onClick={() => loeschen(k)}>
                <Icon name="trash-outline" size={16} />
              </button>
            </>
          )}
        </div>
      ))}
      {anlegen && (
        <Knopf art="text" onClick={() => setDialog('neu')}>
          <Icon name="add" size={16} /> Neue Kategorie erstellen
        </Knopf>
      )}
      {dialog && (
        <NamenDialog
          titel={dialog === 'neu' ? 'Neue Kategorie' : 'Kategorie umbenennen'}
          start={dialog === 'neu' ? '' : dialog.name}
          onSave={(name) => void (dialog === 'neu' ? neu(name) : aendern(dialog.id, { name }))}
          onClose={() => setDialog(null)}
        />
      )}
    </section>
  );
}
