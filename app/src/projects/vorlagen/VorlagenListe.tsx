import { useCallback, useEffect, useState } from 'react';
import { CATEGORY_COLOR_PALETTE } from '../../core/projects';
import { Alert } from '../../frame/dialog/meldung';
import { Icon, Knopf, LadeFehlerHinweis, Spinner } from '../../ui';
import { NamenDialog } from '../gemeinsam/NamenDialog';
import type { ProjectTemplate, TemplateCategory } from '../store/typen';
import {
  addTemplateCategory,
  deleteTemplate,
  deleteTemplateCategory,
  loadTemplateCategories,
  loadTemplates,
  updateTemplateCategory,
} from '../store/vorlagen';
import { VorlageEditor } from './VorlageEditor';
import '../gemeinsam/projekte.css';

const anzahl = (v: ProjectTemplate) =>
  [
    [v.todos.length, 'Aufgaben'],
    [v.material.length, 'Material'],
    [v.notes.length, 'Notizen'],
    [v.milestones.length, 'Meilensteine'],
  ]
    .filter(([n]) => n)
    .map(([n, was]) => `${n} ${was}`)
    .join(' · ') || 'Keine Inhalte';

type KategorieDialog = { art: 'neu' } | { art: 'umbenennen'; k: TemplateCategory } | null;

// The templates of the organisation ("Vorlagen"), their categories, and the editor.
export function VorlagenListe({ orgId }: { orgId: string }) {
  const [vorlagen, setVorlagen] = useState<ProjectTemplate[] | null>(null);
  const [fehler, setFehler] = useState<string | null>(null);
  const [kategorien, setKategorien] = useState<TemplateCategory[]>([]);
  const [editor, setEditor] = useState<{ vorlage: ProjectTemplate | null } | null>(null);
  const [katDialog, setKatDialog] = useState<KategorieDialog>(null);

  const laden = useCallback(async () => {
    const [v, k] = await Promise.all([loadTemplates(orgId), loadTemplateCategories(orgId)]);
    setVorlagen(v.data);
    setFehler(v.error);
    setKategorien(k);
  }, [orgId]);
  useEffect(() => {
    void laden();
  }, [laden]);

  // Default categories are not stored until the organisation keeps its own.
  const eigene = kategorien.every((k) => k.id);
  const kategorieNeu = async (name: string) => {
    const farbe = CATEGORY_COLOR_PALETTE[kategorien.length % CATEGORY_COLOR_PALETTE.length];
    if (!eigene) for (const k of kategorien) await addTemplateCategory(orgId, k.name, k.color, k.position);
    await addTemplateCategory(orgId, name, farbe, kategorien.length);
    void laden();
  };
  const vorlageLoeschen = (v: ProjectTemplate) =>
    Alert.alert('Vorlage löschen?', `"${v.name}" wird gelöscht.`, [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Löschen', style: 'destructive', onPress: () => void deleteTemplate(v.id).then(() => laden()) },
    ]);
  const kategorieLoeschen = (k: TemplateCategory) =>
    Alert.alert('Kategorie löschen?', `"${k.name}" wird gelöscht. Vorlagen behalten ihren Kategorienamen.`, [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Löschen', style: 'destructive', onPress: () => void deleteTemplateCategory(k.id!).then(() => laden()) },
    ]);

  if (!vorlagen) return <Spinner />;
  return (
    <div className="abschnitt" data-testid="vorlagen">
      <LadeFehlerHinweis fehler={fehler} was="Die Vorlagen" onRetry={() => void laden()} />
      <div className="knopf-reihe">
        <Knopf onClick={() => setEditor({ vorlage: null })}>
          <Icon name="add" size={18} /> Neue Vorlage
        </Knopf>
      </div>
      {vorlagen.length === 0 && !fehler && <p className="leer">Noch keine Vorlagen.</p>}
      {vorlagen.map((v) => (
        <div key={v.id} className="karte eintrag-zeile" data-testid="vorlage-zeile">
          <span className="farbpunkt" style={{ background: v.color }} />
          <button className="eintrag-text-block link-block" onClick={() => setEditor({ vorlage: v })}>
            <span>{v.name}</span>
            <small>
              {v.category} · {anzahl(v)}
            </small>
          </button>
          <button className="symbol-knopf" aria-label={`${v.name} löschen`} onClick={() => vorlageLoeschen(v)}>
            <Icon name="trash-outline" size={16} />
          </button>
        </div>
      ))}
      <p className="abschnitt-titel">Kategorien</p>
      {kategorien.map((k) => (
        <div key={k.name} className="eintrag-zeile">
          <span className="farbpunkt" style={{ background: k.color }} />
          <span className="eintrag-text-block">{k.name}</span>
          {k.id && (
            <>
              <span className="farbwahl">
                {CATEGORY_COLOR_PALETTE.map((c) => (
                  <button
                    key={c}
                    className="farbpunkt klein"
                    aria-label={`${k.name}: ${c}`}
                    style={{ background: c, outline: k.color === c ? '2px solid var(--text)' : undefined }}
                    onClick={() => void updateTemplateCategory(k.id!, { color: c }).then(() => laden())}
                  />
                ))}
              </span>
              <button className="symbol-knopf" aria-label={`${k.name} umbenennen`} onClick={() => setKatDialog({ art: 'umbenennen', k })}>
                <Icon name="create-outline" size={16} />
              </button>
              <button className="symbol-knopf" aria-label={`${k.name} löschen`} onClick={() => kategorieLoeschen(k)}>
                <Icon name="trash-outline" size={16} />
              </button>
            </>
          )}
        </div>
      ))}
      <Knopf art="text" onClick={() => setKatDialog({ art: 'neu' })}>
        <Icon name="add" size={16} /> Neue Kategorie
      </Knopf>
      {katDialog?.art === 'neu' && <NamenDialog titel="Neue Kategorie" onSave={(n) => void kategorieNeu(n)} onClose={() => setKatDialog(null)} />}
      {katDialog?.art === 'umbenennen' && (
        <NamenDialog
          titel="Kategorie umbenennen"
          start={katDialog.k.name}
          onSave={(n) => void updateTemplateCategory(katDialog.k.id!, { name: n }).then(() => laden())}
          onClose={() => setKatDialog(null)}
        />
      )}
      {editor && (
        <VorlageEditor
          orgId={orgId}
          vorlage={editor.vorlage}
          kategorien={kategorien}
          onClose={() => setEditor(null)}
          onSaved={() => {
            setEditor(null);
            void laden();
          }}
        />
      )}
    </div>
  );
}

