import { useEffect, useState } from 'react';
import { registriereDialogAnzeige, type DialogPlan } from './meldung';
import { Knopf } from '../../ui';

// Shows the message dialogs one after another.
export function DialogHost() {
  const [warteschlange, setWarteschlange] = useState<DialogPlan[]>([]);

  useEffect(() => {
    registriereDialogAnzeige((plan) => setWarteschlange((q) => [...q, plan]));
    return () => registriereDialogAnzeige(null);
  }, []);

  const plan = warteschlange[0];
  if (!plan) return null;
  const schliessen = (aktion?: () => void) => {
    setWarteschlange((q) => q.slice(1));
    aktion?.();
  };
  const [kopf, ...rest] = plan.text.split('\n\n');
  const mitTitel = rest.length > 0;

  return (
    <div className="dialog-flaeche" role="presentation">
      <div className="dialog" role="alertdialog" aria-modal="true">
        <p className="dialog-text">
          {mitTitel ? (
            <>
              <b>{kopf}</b>
              {rest.join('\n\n')}
            </>
          ) : (
            kopf
          )}
        </p>
        <div className="dialog-knoepfe">
          {plan.art === 'hinweis' ? (
            <Knopf onClick={() => schliessen(plan.aktion)} autoFocus>
              {plan.knopf}
            </Knopf>
          ) : (
            <>
              <Knopf art="sekundaer" onClick={() => schliessen(plan.neinAktion)}>
                {plan.nein}
              </Knopf>
              <Knopf
                art={plan.jaStil === 'destructive' ? 'gefahr' : 'primaer'}
                onClick={() => schliessen(plan.jaAktion)}
                autoFocus
              >
                {plan.ja}
              </Knopf>
            </>
          )}
        </div>
      </div>
    </div>
  );
}
