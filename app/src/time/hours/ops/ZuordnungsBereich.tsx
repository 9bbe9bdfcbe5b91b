// Above the list: the unassigned banner, the bulk proposal button and, with the filter on
// unassigned, the panel "Freitexte zuordnen".
import { Knopf } from '../../../ui';
import type { Eintrag } from '../store';
import { bannerText, gruppenTitel, vorschlagKnopf, vorschlagText, type FreitextGruppe } from './zuordnung';

export interface ZuordnungsProps {
  anzahl: number;
  gruppen: FreitextGruppe<Eintrag>[];
  filterUnzugeordnet: boolean;
  zeigeUnzugeordnete(): void;
  uebernimmAlle(): void;
  weiseGruppeZu(g: FreitextGruppe<Eintrag>): void;
  waehleFuerGruppe(g: FreitextGruppe<Eintrag>): void;
}

export function ZuordnungsBereich(p: ZuordnungsProps) {
  const knopf = vorschlagKnopf(p.gruppen);
  return (
    <>
      {!p.filterUnzugeordnet && p.anzahl > 0 && (
        <button className="hl-banner" data-testid="unzugeordnet-banner" onClick={p.zeigeUnzugeordnete}>
          {bannerText(p.anzahl)}
        </button>
      )}
      {knopf && (
        <Knopf art="sekundaer" onClick={p.uebernimmAlle}>
          {knopf.text}
        </Knopf>
      )}
      {p.filterUnzugeordnet && p.gruppen.length > 0 && (
        <section className="karte hl-panel" data-testid="freitexte-panel">
          <h3>Freitexte zuordnen</h3>
          <ul>
            {p.gruppen.map((g) => (
              <li key={g.text}>
                <span className="hl-wachsen">
                  <b>{gruppenTitel(g)}</b>
                  <small> {vorschlagText(g.vorschlag)}</small>
                </span>
                {g.vorschlag ? (
                  <Knopf onClick={() => p.weiseGruppeZu(g)}>Zuweisen</Knopf>
                ) : (
                  <Knopf art="sekundaer" onClick={() => p.waehleFuerGruppe(g)}>
                    Projekt wählen
                  </Knopf>
                )}
              </li>
            ))}
          </ul>
        </section>
      )}
    </>
  );
}
