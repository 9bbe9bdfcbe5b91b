// The writes the server refused: newest first, each with its reason, to retry or discard.
import { useCallback, useEffect, useState } from 'react';
import { Alert } from '../frame/dialog/meldung';
import { Fenster, Knopf } from '../ui';
import './offline.css';
import { useNetwork } from './NetworkProvider';
import { alleWiederholenText, erneutGescheitertText, konfliktGrund, nochOffenText, zeitText } from './texte';
import type { Conflict } from './typen';
import { getConflicts, getQueueLength, istUeberholt, verwerfeKonflikt, wiederholeKonflikte } from './warteschlange';

interface Karte {
  conflict: Conflict;
  ueberholt: boolean;
}

const UEBERHOLT = 'Seither wurde dieser Eintrag erneut geändert. Erneut versuchen überschreibt diese spätere Änderung.';

// Asks before a retry would overwrite a later change.
function bestaetigeUeberschreiben(n: number, weiter: () => void) {
  if (n === 0) return weiter();
  Alert.alert('Spätere Änderung überschreiben?', UEBERHOLT, [
    { text: 'Abbrechen', style: 'cancel' },
    { text: 'Überschreiben', style: 'destructive', onPress: weiter },
  ]);
}

export function KonflikteFenster({ onClose }: { onClose(): void }) {
  const net = useNetwork();
  const user = net.user;
  const [karten, setKarten] = useState<Karte[]>([]);
  const [laeuft, setLaeuft] = useState(false);
  const [fehler, setFehler] = useState<string | null>(null);

  const lade = useCallback(async () => {
    if (!user) return;
    try {
      const liste = await getConflicts(user);
      const mit = await Promise.all(liste.map(async (c) => ({ conflict: c, ueberholt: await istUeberholt(user, c) })));
      setKarten(mit.reverse());
      setFehler(null);
    } catch (e) {
      setFehler(`Die Liste konnte nicht gelesen werden: ${e instanceof Error ? e.message : String(e)}`);
    }
  }, [user]);

  useEffect(() => {
    void lade();
  }, [lade, net.konflikte]);

  const einen = (k: Karte) =>
    bestaetigeUeberschreiben(k.ueberholt ? 1 : 0, () => {
      if (!user) return;
      void (async () => {
        await wiederholeKonflikte(user, [k.conflict.mutation.id]);
        await net.triggerSync();
        await net.refreshKonflikte();
        await lade();
      })();
    });

  const verwerfen = (k: Karte) =>
    Alert.alert(
      'Endgültig verwerfen?',
      'Die Änderung wird gelöscht und nicht übertragen. Das lässt sich nicht rückgängig machen.',
      [
        { text: 'Abbrechen', style: 'cancel' },
        {
          text: 'Verwerfen',
          style: 'destructive',
          onPress: () => {
            if (!user) return;
            void verwerfeKonflikt(user, k.conflict.mutation.id).then(async () => {
              await net.refreshKonflikte();
              await lade();
            });
          },
        },
      ],
    );

  const alle = () =>
    bestaetigeUeberschreiben(karten.filter((k) => k.ueberholt).length, () => {
      if (!user) return;
      void (async () => {
        setLaeuft(true);
        try {
          const vorher = karten.length;
          await wiederholeKonflikte(user);
          await net.triggerSync();
          const danach = await getConflicts(user);
          const offen = await getQueueLength(user);
          await net.refreshKonflikte();
          await lade();
          // Saved means: no conflict, nothing waiting and no replay still running.
          if (danach.length > 0) Alert.alert('Teilweise übertragen', erneutGescheitertText(Math.min(danach.length, vorher)));
          else if (offen > 0) Alert.alert('Noch nicht übertragen', nochOffenText(offen));
          else {
            Alert.alert('Übertragen', 'Alle Änderungen wurden gespeichert.');
            onClose();
          }
        } finally {
          setLaeuft(false);
        }
      })();
    });

  return (
    <Fenster titel="Nicht übertragene Änderungen" onClose={onClose} breit>
      <p>Diese Änderungen konnten nicht gespeichert werden. Sie liegen weiterhin auf diesem Gerät und sind nicht verloren.</p>
      {fehler && <p className="fehler-text">{fehler}</p>}
      {karten.length === 0 && !fehler ? (
        <p>Alles übertragen — nichts offen.</p>
      ) : (
        <>
          <Knopf breit disabled={laeuft} onClick={alle}>
            {laeuft ? 'Wird übertragen…' : alleWiederholenText(karten.length)}
          </Knopf>
          <div style={{ marginTop: 12 }}>
            {karten.map((k) => (
              <div key={k.conflict.mutation.id} className="karte konflikt-karte" data-testid="konflikt">
                <strong>{k.conflict.mutation.description}</strong>
                <span className="zeit">{zeitText(k.conflict.occurredAt)}</span>
                <span className="grund">{konfliktGrund(k.conflict.error)}</span>
                {k.ueberholt && <span className="ueberholt">{UEBERHOLT}</span>}
                <div className="knoepfe">
                  <Knopf art="sekundaer" onClick={() => einen(k)}>
                    Erneut versuchen
                  </Knopf>
                  <Knopf art="gefahr" onClick={() => verwerfen(k)}>
                    Verwerfen
                  </Knopf>
                </div>
              </div>
            ))}
          </div>
        </>
      )}
      <div style={{ marginTop: 12 }}>
        <Knopf art="text" breit onClick={onClose}>
          Schließen
        </Knopf>
      </div>
    </Fenster>
  );
}
