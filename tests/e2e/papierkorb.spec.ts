import { expect, test } from '@playwright/test';
import { bestaetigenUndAnmelden, neueAdresse, registriereAdmin } from './support';

// A deleted project lands in the trash, comes back from it, and the admin empties the trash.
test('a deleted project is restored from the trash; the admin empties it', async ({ page, baseURL }) => {
  test.setTimeout(120_000);
  const chef = neueAdresse('papierkorb-chef');
  await page.setViewportSize({ width: 1280, height: 800 });
  await registriereAdmin(baseURL!, chef, 'Paula Papier', 'Zimmerei Papierkorb');
  await bestaetigenUndAnmelden(page, chef);
  await page.getByRole('button', { name: 'Zur App →' }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();

  const dialog = page.getByRole('alertdialog');
  const loescheProjekt = async (name: string) => {
    await page.goto('/operations/baustellen');
    await page.getByRole('button', { name: 'Neues Projekt' }).click();
    const neu = page.getByRole('dialog', { name: 'Neues Projekt' });
    await neu.getByLabel('Name').fill(name);
    await neu.getByRole('button', { name: 'Erstellen' }).click();
    await expect(page.getByTestId('projekt-titel')).toHaveText(name);
    await page.getByRole('button', { name: 'Projekt löschen' }).click();
    await dialog.getByRole('button', { name: 'Löschen' }).click();
    await expect(page.getByTestId('projekt-titel')).toHaveCount(0);
  };
  const eintraege = page.getByTestId('papierkorb-eintrag');

  await loescheProjekt('Scheune Huber');
  await page.goto('/operations/papierkorb');
  await expect(eintraege).toHaveCount(1);
  await expect(eintraege.first()).toContainText('Scheune Huber');
  await expect(eintraege.first()).toContainText('noch 30 Tage');
  await expect(page.getByRole('button', { name: 'Projekte (1)' })).toBeVisible();
  await eintraege.first().getByRole('button', { name: 'Wiederherstellen' }).click();
  await expect(dialog).toContainText('„Scheune Huber" wiederherstellen?');
  await dialog.getByRole('button', { name: 'Wiederherstellen' }).click();
  await expect(eintraege).toHaveCount(0);
  await page.goto('/operations/baustellen');
  await expect(page.locator('[data-testid="projekt-zeile"][data-name="Scheune Huber"]')).toBeVisible();

  await loescheProjekt('Stall Meier');
  await page.goto('/operations/papierkorb');
  await expect(eintraege).toHaveCount(1);
  await page.getByRole('button', { name: 'Leeren' }).click();
  await expect(dialog).toContainText('Papierkorb leeren?');
  await dialog.getByRole('button', { name: 'Alles löschen' }).click();
  await expect(page.getByText('0 Einträge')).toBeVisible();
  await expect(eintraege).toHaveCount(0);
});
