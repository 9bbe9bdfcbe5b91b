import { expect, test } from '@playwright/test';

test('start page shows a value computed by the core', async ({ page }) => {
  await page.goto('/');
  await expect(page.getByTestId('core-value')).toHaveText('8:30h');
});

test('deep links answer the app page', async ({ page }) => {
  const response = await page.goto('/operations/stunden');
  expect(response?.status()).toBe(200);
  await expect(page.getByTestId('core-value')).toHaveText('8:30h');
});
