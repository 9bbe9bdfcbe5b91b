import { expect, test } from '@playwright/test';

test('the welcome page renders once the core and the client are loaded', async ({ page }) => {
  await page.goto('/');
  await expect(page.getByText('Die App fürs Handwerk')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Neu registrieren' })).toBeVisible();
  await expect(page.getByText('Daten verschlüsselt gespeichert · DSGVO-konform')).toBeVisible();
});

test('deep links answer the app page; signed out they lead to the welcome page', async ({ page }) => {
  const response = await page.goto('/operations/stunden');
  expect(response?.status()).toBe(200);
  await expect(page).toHaveURL(/\/$/);
  await expect(page.getByRole('button', { name: 'Anmelden' })).toBeVisible();
});

test('shared pages are never redirected', async ({ page }) => {
  await page.goto('/shared/abc123');
  await expect(page).toHaveURL(/\/shared\/abc123$/);
});
