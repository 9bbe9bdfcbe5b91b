// The message dialog: a replacement for the platform's alert(title, message, buttons).
export interface AlertButton {
  text?: string;
  style?: 'default' | 'cancel' | 'destructive';
  onPress?: () => void;
}

export type DialogPlan =
  | { art: 'hinweis'; text: string; knopf: string; aktion?: () => void }
  | {
      art: 'frage';
      text: string;
      ja: string;
      nein: string;
      jaAktion?: () => void;
      neinAktion?: () => void;
      jaStil?: AlertButton['style'];
      verworfen: string[];
    };

// Decides what the dialog shows: a notice for zero or one button, otherwise a yes/no
// question with the first cancel button and the last non-cancel button.
export function planeDialog(title?: string, message?: string, buttons?: readonly AlertButton[]): DialogPlan {
  const text = [title, message].filter((t) => t != null && t !== '').join('\n\n');
  const liste = buttons ?? [];
  if (liste.length <= 1) {
    return { art: 'hinweis', text, knopf: liste[0]?.text || 'OK', aktion: liste[0]?.onPress };
  }
  const abbrechen = liste.find((b) => b.style === 'cancel');
  const bestaetigen = [...liste].reverse().find((b) => b.style !== 'cancel');
  const verworfen = liste.filter((b) => b !== abbrechen && b !== bestaetigen).map((b) => b.text || 'OK');
  return {
    art: 'frage',
    text,
    ja: bestaetigen?.text || 'OK',
    nein: abbrechen?.text || 'Abbrechen',
    jaAktion: bestaetigen?.onPress,
    neinAktion: abbrechen?.onPress,
    jaStil: bestaetigen?.style,
    verworfen,
  };
}

type Anzeige = (plan: DialogPlan) => void;

let anzeige: Anzeige | null = null;
let installiert = false;
let browserAlert: ((text: string) => void) | null = null;

function zeige(title?: string, message?: string, buttons?: AlertButton[]): void {
  const plan = planeDialog(title, message, buttons);
  if (plan.art === 'frage' && plan.verworfen.length > 0) {
    console.warn(
      `[Alert] Mehr als zwei Antworten: verworfen ${plan.verworfen.map((t) => `"${t}"`).join(', ')}; bestätigt wird "${plan.ja}"`,
    );
  }
  if (anzeige) {
    anzeige(plan);
    return;
  }
  // Before the dialog host is mounted: the browser's own dialogs.
  if (plan.art === 'hinweis') {
    (browserAlert ?? window.alert)(plan.text);
    plan.aktion?.();
  } else if (window.confirm(plan.text)) plan.jaAktion?.();
  else plan.neinAktion?.();
}

export const Alert = {
  alert(title?: string, message?: string, buttons?: AlertButton[]): void {
    zeige(title, message, buttons);
  },
};

// Called once at start; the dialog host registers itself when it mounts.
export function installiereAlertErsatz(): void {
  if (installiert) return;
  installiert = true;
  browserAlert = window.alert.bind(window);
  window.alert = (message?: unknown) => zeige(undefined, message == null ? '' : String(message));
}

export function registriereDialogAnzeige(fn: Anzeige | null): void {
  anzeige = fn;
}
