import { expect, test, type Page } from '@playwright/test';
import { bestaetigenUndAnmelden, neueAdresse, registriereAdmin, registriereMitglied, screenshot } from './support';

const BUERO = { width: 1280, height: 800 };

const oeffneProfil = async (page: Page) => {
  await page.getByTestId('profil-knopf').click();
  await expect(page.getByTestId('profil-schublade')).toBeVisible();
};

test('an admin promotes a member and switches a module; the member follows after reload', async ({ browser, baseURL }) => {
  const chef = { email: neueAdresse('rechte-chef'), name: 'Rita Rechte' };
  const mit = { email: neueAdresse('rechte-mit'), name: 'Moritz Monteur' };

  const chefSeite = await (await browser.newContext({ viewport: BUERO })).newPage();
  await registriereAdmin(baseURL!, chef.email, chef.name, 'Dachdeckerei Rechte');
  await bestaetigenUndAnmelden(chefSeite, chef.email);
  await expect(chefSeite.getByTestId('einladungscode')).toHaveText(/^[A-HJ-NP-Z2-9]{6}$/);
  const code = (await chefSeite.getByTestId('einladungscode').textContent())!;
  await chefSeite.getByRole('button', { name: 'Zur App →' }).click();
  await expect(chefSeite.getByTestId('operations-face')).toBeVisible();

  const mitSeite = await (await browser.newContext({ viewport: BUERO })).newPage();
  await registriereMitglied(baseURL!, mit.email, mit.name, code);
  await bestaetigenUndAnmelden(mitSeite, mit.email);
  // A member never gets the Operations face, whatever the window.
  await expect(mitSeite.getByTestId('go-face')).toBeVisible();
  await expect(mitSeite.getByTestId('operations-face')).toHaveCount(0);

  // The owner's drawer: invite code, module switches and the team list.
  await oeffneProfil(chefSeite);
  await expect(chefSeite.getByTestId('drawer-einladungscode')).toHaveText(code);
  const team = chefSeite.getByTestId('team-liste');
  await expect(team.getByText(mit.name)).toBeVisible();
  await team.getByRole('button', { name: `Rolle von ${mit.name}: Mitarbeiter` }).click();
  await expect(chefSeite.getByText(`${mit.name} zum Chef befördern?`)).toBeVisible();
  await screenshot(chefSeite, 'team-verwalten-light');
  await chefSeite.getByRole('button', { name: 'Befördern' }).click();
  await expect(team.getByRole('button', { name: `Rolle von ${mit.name}: Chef` })).toBeVisible();
  await chefSeite.getByRole('button', { name: 'Speichern' }).click();

  // A module switch in the settings screen.
  await chefSeite.goto('/operations/einstellungen');
  const module = chefSeite.getByTestId('module');
  const holzliste = module.getByRole('switch', { name: 'Holzliste' });
  await expect(holzliste).not.toBeChecked();
  await holzliste.click();
  await expect(holzliste).toBeChecked();
  await screenshot(chefSeite, 'einstellungen-rechte-light');

  // The member's screen follows after a reload: Operations face, settings entry, the switch on.
  await mitSeite.reload();
  await expect(mitSeite.getByTestId('operations-face')).toBeVisible();
  const leiste = mitSeite.getByRole('navigation', { name: 'Operations' });
  await leiste.getByRole('link', { name: 'Einstellungen', exact: true }).click();
  await expect(mitSeite.getByTestId('module').getByRole('switch', { name: 'Holzliste' })).toBeChecked();
  await expect(mitSeite.getByTestId('rollen-rechte')).toBeVisible();
  // Not the owner: no hour duty and no team list.
  await expect(mitSeite.getByTestId('stunden-pflicht')).toHaveCount(0);
  await oeffneProfil(mitSeite);
  await expect(mitSeite.getByTestId('team-liste')).toHaveCount(0);
});
