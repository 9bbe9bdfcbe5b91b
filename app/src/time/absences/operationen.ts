// Reads and writes of absences. Written online only: a failure is reported, nothing is queued.
import { supabase } from '../../data/backend/supabase';
import { speicher } from '../../data/local/speicher';
import { ABSENCE_TEXTE } from '../../core/absences';
import {
  MAX_ZEILEN,
  SPALTEN,
  fehlerMeldung,
  goZeile,
  lokaleZeilen,
  opsZeile,
  sichtbar,
  type Abwesenheit,
  type GoFormular,
  type Kontext,
  type Meldung,
  type OpsFormular,
  type Sicht,
} from './regeln';
import { sendAbsenceDecisionPush, sendAbsenceRequestPush } from '../../frame/notifications/senden';

export const LOKALER_SCHLUESSEL = 'brixel_absences_v1';

/** Live absences of the organisation through the view, newest first, masked. */
export async function ladeAbwesenheiten(
  organizationId: string,
  sicht: Sicht,
): Promise<{ data: Abwesenheit[]; error: string | null }> {
  let q = supabase
    .from('absences_sichtbar')
    .select(SPALTEN)
    .eq('organization_id', organizationId)
    .is('deleted_at', null);
  if (sicht.nurEigene) q = q.eq('user_id', sicht.userId);
  const { data, error } = await q
    .order('created_at', { ascending: false })
    .order('id')
    .limit(MAX_ZEILEN);
  if (error) return { data: [], error: error.message };
  return { data: sichtbar((data ?? []) as unknown as Record<string, unknown>[], sicht), error: null };
}

/** Moves the older device-local list into the backend once; on failure the key stays. */
export async function uebernimmLokaleAbwesenheiten(userId: string, organizationId: string, role: string | null | undefined) {
  const roh = await speicher.getItem(LOKALER_SCHLUESSEL);
  if (roh === null) return;
  try {
    const zeilen = lokaleZeilen(roh, userId, organizationId, role);
    if (zeilen.length) {
      const { error } = await supabase.from('absences').insert(zeilen);
      if (error) throw new Error(error.message);
    }
    await speicher.removeItem(LOKALER_SCHLUESSEL);
  } catch (e) {
    console.error('[absences] Uebernahme aus dem Zwischenspeicher fehlgeschlagen:', e instanceof Error ? e.message : e);
  }
}

export type PushArt = 'absence_request' | 'absence_approved' | 'absence_rejected';

// Pushes of requests and decisions: the server reads the absence, resolves the recipients and
// builds the text.
export function meldeAbwesenheitsPush(art: PushArt, absenceId: string): void {
  if (art === 'absence_request') sendAbsenceRequestPush(absenceId);
  else sendAbsenceDecisionPush(absenceId);
}

export type Ergebnis = { ok: true; zeile: Abwesenheit } | { ok: false; meldung: Meldung };

function fehler(message: string, kontext: Kontext): Ergebnis {
  return { ok: false, meldung: fehlerMeldung(message, kontext) };
}

const nichtUebernommen = (text: string): Ergebnis => ({
  ok: false,
  meldung: { titel: ABSENCE_TEXTE.NICHT_UEBERNOMMEN!, text },
});

function zeileOder(data: unknown, sicht: Sicht): Abwesenheit | null {
  const row = (Array.isArray(data) ? data[0] : data) as Record<string, unknown> | undefined;
  return row ? sichtbar([row], sicht)[0]! : null;
}

/** Go: a new absence of the signed-in user, or a change of one; requests are announced. */
export async function speichereGo(
  f: GoFormular,
  ctx: { organizationId: string; role: string | null | undefined; sicht: Sicht; id?: string },
): Promise<Ergebnis> {
  const zeile = goZeile(f, ctx.role);
  const kontext: Kontext = ctx.id ? 'go-aendern' : 'go-neu';
  const antwort = ctx.id
    ? await supabase.from('absences').update(zeile).eq('id', ctx.id).select(SPALTEN)
    : await supabase
        .from('absences')
        .insert({ ...zeile, organization_id: ctx.organizationId, user_id: ctx.sicht.userId })
        .select(SPALTEN);
  if (antwort.error) return fehler(antwort.error.message, kontext);
  const neu = zeileOder(antwort.data, ctx.sicht);
  if (!neu) return fehler('', kontext);
  if (neu.approval_status === 'beantragt') meldeAbwesenheitsPush('absence_request', neu.id);
  return { ok: true, zeile: neu };
}

/** Operations: new absences are approved at once (whole days); edits write the dialog's columns. */
export async function speichereOps(
  f: OpsFormular,
  ctx: { organizationId: string; sicht: Sicht; id?: string },
): Promise<Ergebnis> {
  const zeile = opsZeile(f);
  const antwort = ctx.id
    ? await supabase.from('absences').update(zeile).eq('id', ctx.id).select(SPALTEN)
    : await supabase
        .from('absences')
        .insert({ ...zeile, organization_id: ctx.organizationId, hours: null, approval_status: 'genehmigt' })
        .select(SPALTEN);
  if (antwort.error) return fehler(antwort.error.message, 'ops-aendern');
  const neu = zeileOder(antwort.data, ctx.sicht);
  if (!neu) return nichtUebernommen(ABSENCE_TEXTE.AENDERUNG_NICHT_UEBERNOMMEN!);
  return { ok: true, zeile: neu };
}

/** A decision on a request; the requester is told. */
export async function entscheide(id: string, genehmigt: boolean, sicht: Sicht): Promise<Ergebnis> {
  const { data, error } = await supabase
    .from('absences')
    .update({
      approval_status: genehmigt ? 'genehmigt' : 'abgelehnt',
      decided_by: sicht.userId,
      decided_at: new Date().toISOString(),
    })
    .eq('id', id)
    .select(SPALTEN);
  if (error) return fehler(error.message, 'entscheiden');
  const neu = zeileOder(data, sicht);
  // A member's "decision" comes back as a request: the server did not take it.
  if (!neu || neu.approval_status !== (genehmigt ? 'genehmigt' : 'abgelehnt'))
    return nichtUebernommen(ABSENCE_TEXTE.GENEHMIGUNG_NICHT_UEBERNOMMEN!);
  meldeAbwesenheitsPush(genehmigt ? 'absence_approved' : 'absence_rejected', id);
  return { ok: true, zeile: neu };
}

/** Soft delete by the acting user (the server records who). */
export async function loescheAbwesenheit(id: string): Promise<Meldung | null> {
  const { data, error } = await supabase
    .from('absences')
    .update({ deleted_at: new Date().toISOString() })
    .eq('id', id)
    .select('id');
  if (error) return fehlerMeldung(error.message, 'loeschen');
  if (!data?.length) return fehlerMeldung('', 'loeschen');
  return null;
}
