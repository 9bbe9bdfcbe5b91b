import { expect, test, type Page } from '@playwright/test';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { bestaetigenUndAnmelden, neueAdresse, registriereAdmin, screenshot } from './support';

const BUERO = { width: 1280, height: 800 };
const routeDragTest = process.env.BRIXEL_ROUTE_DRAG_TEST ?? 'build/native/host/host_route_drag_test';

async function adminInOperations(page: Page, baseURL: string, wer: string): Promise<void> {
  const email = neueAdresse(wer);
  await registriereAdmin(baseURL, email, 'Fenja Fenster', 'Zimmerei Fenster');
  await bestaetigenUndAnmelden(page, email);
  await page.getByRole('button', { name: 'Zur App →' }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();
}

test('sidebar entries open in a new window from their hover button and navigate when dropped', async ({ browser, baseURL }) => {
  const context = await browser.newContext({ viewport: BUERO });
  const page = await context.newPage();
  await adminInOperations(page, baseURL!, 'fenster');
  await page.goto('/operations');
  const leiste = page.getByRole('navigation', { name: 'Operations' });

  // The button shows on hover of an inactive entry only, and opens the path elsewhere.
  const stunden = leiste.getByRole('button', { name: 'Stunden in neuem Fenster öffnen' });
  await expect(stunden).toBeHidden();
  await leiste.getByRole('link', { name: 'Stunden', exact: true }).hover();
  await expect(stunden).toBeVisible();
  await screenshot(page, 'seitenleiste-neues-fenster-light');
  const [neu] = await Promise.all([context.waitForEvent('page'), stunden.click()]);
  await expect(neu).toHaveURL(/\/operations\/stunden$/);
  await expect(page).toHaveURL(/\/operations$/);
  await expect(leiste.getByRole('button', { name: 'Dashboard in neuem Fenster öffnen' })).toHaveCount(0);

  // Dropping an entry on the window navigates it.
  await leiste.getByRole('link', { name: 'Projekte', exact: true }).dragTo(page.locator('main.ops-inhalt'));
  await expect(page).toHaveURL(/\/operations\/baustellen$/);
});

test('desktop program: a sidebar entry dragged onto a second window opens there', async ({ browser, baseURL }) => {
  test.skip(!existsSync(routeDragTest), 'desktop program not built');
  test.setTimeout(150_000);
  const page = await (await browser.newContext({ viewport: BUERO })).newPage();
  await adminInOperations(page, baseURL!, 'desktop');
  const { publishableKey } = (await (await fetch(`${baseURL}/app-config.json`)).json()) as { publishableKey: string };
  const storage = await page.evaluate(() => JSON.stringify(Object.fromEntries(Object.entries(localStorage))));

  mkdirSync('test-results/screens', { recursive: true });
  const run = spawnSync(
    'xvfb-run',
    ['-a', '-s', '-screen 0 2600x900x24', routeDragTest, '--screenshot=test-results/screens/desktop-zwei-fenster.png'],
    {
      encoding: 'utf8',
      timeout: 90_000,
      env: { ...process.env, BRIXEL_DESKTOP_BACKEND: baseURL!, BRIXEL_DESKTOP_KEY: publishableKey, BRIXEL_DESKTOP_STORAGE: storage },
    },
  );
  expect(run.status, `${run.stdout}\n${run.stderr}`).toBe(0);
  expect(run.stdout).toContain('[  PASSED  ] 1 test');
});
