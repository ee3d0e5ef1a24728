// The cloud page: the accounts kept on the service for the key, counted against the limit, with
// removal through the launcher's removeAccount after a confirmation.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';

import { calls, kMainFunctions, runLauncherScript, saveScreenshot } from './support/browser.mjs';
import { pageSession } from './support/page_session.mjs';

const kAccounts = ['hoàng_anh', 'minh.thư', 'quốc-bảo'];
let key, page;
const session = pageSession(async (service) => {
  key = await service.key();
  await service.addAccounts(key, kAccounts);
});

beforeEach(async () => {
  page = await session.open('/clientui/hybrid/cloud.html?t=45123456789');
  await runLauncherScript(page, kMainFunctions);
  await page.evaluate(([k, api]) => onloaded(k, 'Vintra', 'Đồng bộ đã bật', 5, api), [key, session.service.origin]);
  await page.locator('#accounts li[data-account]').first().waitFor();
});

const names = () => page.locator('#accounts li[data-account] .name').allTextContents();

test('lists the service accounts in order and counts them against the limit', async () => {
  assert.deepEqual(await names(), kAccounts);
  assert.equal(await page.locator('#count').textContent(), '3 / 5');
  assert.match(await page.locator('#limit-text').textContent(), /Đã lưu 3 trên tối đa 5 tài khoản/);
  assert.equal(await page.locator('#meter > div').evaluate((bar) => bar.style.width), '60%');
  assert.equal(await page.locator('button.play').count(), 0);
  await saveScreenshot(page, 'cloud');
  assert.deepEqual(page.errors, []);
});

test('the filter narrows the list by name, Vietnamese letters included', async () => {
  await page.locator('#filter').fill('BẢO');
  assert.deepEqual(await names(), ['quốc-bảo']);
  await page.locator('#filter').fill('zzz');
  assert.match(await page.locator('#accounts').textContent(), /Không có tài khoản nào khớp/);
  await page.locator('#filter').fill('');
  assert.deepEqual(await names(), kAccounts);
});

test('remove calls the launcher with the account after confirmation only', async () => {
  await page.locator('li[data-account="minh.thư"] button.remove').click();
  await page.locator('.dialog button.cancel').click();
  await page.locator('li[data-account="minh.thư"] button.remove').click();
  await page.locator('.dialog button.confirm').click();
  assert.deepEqual(await calls(page), [{ object: 'mainApp', method: 'removeAccount', args: ['minh.thư'] }]);
});
