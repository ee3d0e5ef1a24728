// The server selector page of the service: buildAction() wires each server to serverApp.join.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { calls, saveScreenshot } from './support/browser.mjs';
import { pageSession } from './support/page_session.mjs';

const session = pageSession(async (service) => {
  service.admin('add-server', 's1', 'Máy chủ Hỏa Long');
  service.admin('add-server', 's7', 'Máy chủ <Băng Giá>', '--maintenance');
});

test('buildAction wires each server button to serverApp.join with its id', async () => {
  const page = await session.open('/api/game-server?t=45123456789');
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
