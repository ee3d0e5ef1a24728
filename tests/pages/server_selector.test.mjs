// The server selector page of the service: buildAction() wires each server to serverApp.join.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { calls, launchBrowser, openPage, saveScreenshot } from './support/browser.mjs';
import { Service } from './support/service.mjs';

let service, browser;

before(async () => {
  service = await Service.start();
  service.admin('add-server', 's1', 'Máy chủ Hỏa Long');
  service.admin('add-server', 's7', 'Máy chủ <Băng Giá>', '--maintenance');
  browser = await launchBrowser(service);
});
after(async () => {
  await browser?.close();
  await service?.stop();
});

test('buildAction wires each server button to serverApp.join with its id', async () => {
  const page = await openPage(browser);
  assert.equal((await page.goto(service.url('/api/game-server?t=45123456789'))).status(), 200);
  await page.locator('button[data-server-id="s1"]').click();
  assert.deepEqual(await calls(page), []);

  await page.evaluate('buildAction();');
  await page.locator('button[data-server-id="s7"]').click();
  await page.locator('button[data-server-id="s1"]').click();
  assert.deepEqual(await calls(page), [
    { object: 'serverApp', method: 'join', args: ['s7'] },
    { object: 'serverApp', method: 'join', args: ['s1'] },
  ]);
  assert.match(await page.locator('button[data-server-id="s7"]').textContent(), /Máy chủ <Băng Giá>.*Đang bảo trì/);
  assert.equal(await page.locator('.topbar').isVisible(), true, 'styled by the shared stylesheet');
  await saveScreenshot(page, 'game-server');
  assert.deepEqual(page.errors, []);
});
