// Operations: "Abwesenheit eintragen" / "Abwesenheit bearbeiten" for any person, with the
// history box when editing. A failure keeps the dialog and its content.
import { useState } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { ABSENCE_TEXTE, approvalLabel, typeOrSonstiges, verlaufZeilen } from '../../core/absences';
import { toDateStr } from '../../core/calendar';
import { Alert } from '../../frame/dialog/meldung';
import { Auswahl, Eingabe, Feld, Knopf } from '../../ui';
import { StatusWahl, TypWahl } from './AbwesenheitFormular';
import { speichereOps } from './operationen';
import type { Abwesenheit, OpsFormular, Sicht } from './regeln';
import type { Mitglied } from './useMitglieder';
import './abwesenheiten.css';

function formular(a: Abwesenheit | undefined): OpsFormular {
  const heute = toDateStr(new Date());
  if (!a) return { user_id: '', type: 'Urlaub', von: heute, bis: heute, status: 'genommen', note: '' };
  return {
    user_id: a.user_id,
    type: typeOrSonstiges(a.type),
    von: a.from_date,
    bis: a.to_date,
    status: a.status === 'geplant' ? 'geplant' : 'genommen',
    note: a.note ?? '',
  };
}

export function OpsAbwesenheitDialog({
  sicht,
  abwesenheit,
  mitglieder,
  onGespeichert,
  onAbbrechen,
}: {
  sicht: Sicht;
  abwesenheit?: Abwesenheit;
  mitglieder: readonly Mitglied[];
  onGespeichert(zeile: Abwesenheit): void;
  onAbbrechen(): void;
}) {
  const orgId = useAuth().organization?.id;
  const [f, setF] = useState(() => formular(abwesenheit));
  const [speichert, setSpeichert] = useState(false);
  const setze = (teil: Partial<OpsFormular>) => setF((alt) => ({ ...alt, ...teil }));

  const speichern = async () => {
    if (!orgId || speichert) return;
    if (!f.user_id) {
      Alert.alert(ABSENCE_TEXTE.MITARBEITER_FEHLT!, ABSENCE_TEXTE.MITARBEITER_WAEHLEN!);
      return;
    }
    setSpeichert(true);
    const r = await speichereOps(f, { organizationId: orgId, sicht, id: abwesenheit?.id });
    setSpeichert(false);
    if (!r.ok) Alert.alert(r.meldung.titel, r.meldung.text);
    else onGespeichert(r.zeile);
  };

  const titel = abwesenheit ? 'Abwesenheit bearbeiten' : 'Abwesenheit eintragen';
  return (
    <div className="abw-flaeche" role="presentation">
      <div className="abw-dialog abw-formular" role="dialog" aria-modal="true" aria-label={titel}>
        <h2>{titel}</h2>
        {abwesenheit && (
          <div className="abw-verlauf" data-testid="verlauf">
            <b>
              {ABSENCE_TEXTE.VERLAUF} · {approvalLabel(abwesenheit.approval_status)}
            </b>
            {verlaufZeilen(abwesenheit, mitglieder).map((z, i) => (
              <span key={i}>{z}</span>
            ))}
          </div>
        )}
        <Feld label="Mitarbeiter">
          <Auswahl value={f.user_id} onChange={(e) => setze({ user_id: e.target.value })}>
            <MitgliedOptionen leer="Mitarbeiter wählen" mitglieder={mitglieder} />
          </Auswahl>
        </Feld>
        <TypWahl wert={f.type} onChange={(type) => setze({ type })} />
        <div className="abw-daten">
          <Feld label="Von">
            <Eingabe type="date" value={f.von} onChange={(e) => setze({ von: e.target.value })} />
          </Feld>
          <Feld label="Bis">
            <Eingabe type="date" value={f.bis} onChange={(e) => setze({ bis: e.target.value })} />
          </Feld>
        </div>
        {f.type === 'Urlaub' && <StatusWahl wert={f.status} onChange={(status) => setze({ status })} />}
        <Feld label="Notiz">
          <Eingabe value={f.note} onChange={(e) => setze({ note: e.target.value })} />
        </Feld>
        <div className="dialog-knoepfe">
          <Knopf art="sekundaer" onClick={onAbbrechen}>
            Abbrechen
          </Knopf>
          <Knopf onClick={() => void speichern()} disabled={speichert || !f.von || !f.bis}>
            Speichern
          </Knopf>
        </div>
      </div>
    </div>
  );
}

/** The people as options of a choice, after the empty one. */
export function MitgliedOptionen({ leer, mitglieder }: { leer: string; mitglieder: readonly Mitglied[] }) {
  return (
    <>
      <option value="">{leer}</option>
      {mitglieder.map((m) => (
        <option key={m.id} value={m.id}>
          {m.name || 'Unbekannt'}
        </option>
      ))}
    </>
  );
}
