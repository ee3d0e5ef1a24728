// The clone page: saved accounts with a server each, handed to autoCloneApp.autoClone, and the
// result lines that the launcher reports through logResult.
import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';

import { calls, launchBrowser, openPage, saveScreenshot } from './support/browser.mjs';
import { Service } from './support/service.mjs';

const kAccounts = ['clone_một', 'clone_hai', 'clone_ba'];
let service, browser, key, page;

before(async () => {
  service = await Service.start();
  service.admin('add-server', 's1', 'Máy chủ Hỏa Long');
  service.admin('add-server', 's2', 'Máy chủ Băng Giá');
  key = await service.key();
  await service.addAccounts(key, kAccounts);
  browser = await launchBrowser(service);
});
after(async () => {
  await browser?.close();
  await service?.stop();
});

async function openClonePage() {
  page = await openPage(browser);
  assert.equal((await page.goto(service.url('/clientui/hybrid/loginclone.html?t=45123456789'))).status(), 200);
}
const callOnloaded = (pageKey) => page.evaluate(([k, api]) => onloaded(k, api), [pageKey, service.origin]);
async function onloaded() {
  await callOnloaded(key);
  await page.locator('tr[data-account]').first().waitFor();
}
const row = (name) => page.locator(`tr[data-account="${name}"]`);

beforeEach(openClonePage);

test('each saved account gets a choice of the service servers', async () => {
  await onloaded();
  assert.deepEqual(await page.locator('tr[data-account] td.name').allTextContents(), kAccounts);
  assert.deepEqual(await row('clone_hai').locator('option').allTextContents(), ['Máy chủ Hỏa Long', 'Máy chủ Băng Giá']);
  assert.equal(await page.locator('#selection').textContent(), 'Đã chọn 3 tài khoản để chạy.');
  assert.deepEqual(page.errors, []);
});

test('start hands the picked accounts and their servers to autoClone as JSON', async () => {
  await onloaded();
  await row('clone_hai').locator('select').selectOption('s2');
  await row('clone_ba').locator('input.pick').uncheck();
  await page.locator('#start').click();

  const made = await calls(page);
  assert.equal(made.length, 1);
  assert.equal(made[0].object, 'autoCloneApp');
  assert.equal(made[0].method, 'autoClone');
  assert.equal(made[0].args.length, 1);
  assert.equal(typeof made[0].args[0], 'string');
  assert.deepEqual(JSON.parse(made[0].args[0]), [
    { username: 'clone_một', server: 's1' },
    { username: 'clone_hai', server: 's2' },
  ]);
});

test('one server for all, and nothing picked means nothing to start', async () => {
  await onloaded();
  await page.locator('#server-all').selectOption('s2');
  await page.locator('#apply-all').click();
  await page.locator('#start').click();
  assert.deepEqual(JSON.parse((await calls(page))[0].args[0]).map((entry) => entry.server), ['s2', 's2', 's2']);

  await page.locator('#pick-all').uncheck();
  assert.equal(await page.locator('#start').isDisabled(), true);
  assert.equal(await page.locator('#selection').textContent(), 'Chưa chọn tài khoản nào.');
});

test('logResult writes one line per call and marks the account', async () => {
  await onloaded();
  await page.evaluate(() => {
    logResult('clone_một', 's1', true);
    logResult('clone_hai', 's2', false);
    logResult('người_lạ', '99', true);
  });
  const lines = await page.locator('#log li .text').allTextContents();
  assert.deepEqual(lines, [
    'clone_một — Máy chủ Hỏa Long: thành công',
    'clone_hai — Máy chủ Băng Giá: thất bại',
    'người_lạ — 99: thành công',
  ]);
  assert.equal(await row('clone_một').locator('.status').textContent(), 'Thành công');
  assert.equal(await row('clone_hai').locator('.status').textContent(), 'Thất bại');
  assert.equal(await page.locator('#totals').textContent(), '2 thành công · 1 thất bại');
  await saveScreenshot(page, 'loginclone');
  assert.deepEqual(page.errors, []);
});

test('results before onloaded, a second onloaded and a missing autoCloneApp break nothing', async () => {
  await page.evaluate(() => logResult('sớm', 's1', false));
  assert.equal(await page.locator('#log li').count(), 1);
  await callOnloaded('no-such-key');
  await page.waitForFunction(() => /Chưa có tài khoản/.test(document.querySelector('#accounts').textContent));
  await onloaded();
  assert.equal(await page.locator('tr[data-account]').count(), 3);

  await page.evaluate(() => { delete window.autoCloneApp; });
  await page.locator('#start').click();
  assert.match(await page.locator('#vintra-toast').textContent(), /chưa sẵn sàng/);
  assert.deepEqual(page.errors, []);
});

test('a long name is shortened in its cell and the server picker keeps its width', async () => {
  const long = 'ờ'.repeat(64);
  await service.addAccounts(key, [long]);
  await onloaded();
  await row(long).waitFor();

  const [scrollWidth, clientWidth] = await page.locator('.table-wrap').evaluate((n) => [n.scrollWidth, n.clientWidth]);
  assert.ok(scrollWidth <= clientWidth, `no sideways scrolling (${scrollWidth} > ${clientWidth})`);
  const pickerWidth = await row(long).locator('select').evaluate((n) => n.getBoundingClientRect().width);
  assert.ok(pickerWidth >= 150, `the server picker is ${pickerWidth}px wide`);
  assert.equal(await row(long).locator('td.name').getAttribute('title'), long);
  await saveScreenshot(page, 'loginclone-long-name');
});
