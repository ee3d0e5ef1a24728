// The clone page: saved accounts with a server each, handed to autoCloneApp.autoClone, and the run
// that the launcher reports through autoProgress, logResult, autoMessage and autoFinished.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';

import { asciiJson, calls, saveScreenshot } from './support/browser.mjs';
import { pageSession } from './support/page_session.mjs';

const kAccounts = ['clone_một', 'clone_hai', 'clone_ba'];
let key, page;
const session = pageSession(async (service) => {
  service.admin('add-server', 's1', 'Máy chủ Hỏa Long');
  service.admin('add-server', 's2', 'Máy chủ Băng Giá');
  service.admin('add-server', 's3', 'Máy chủ 1 - Gà Con Lửa Đỏ');
  key = await service.key();
  await service.addAccounts(key, kAccounts);
});

async function openClonePage() {
  page = await session.open('/clientui/hybrid/loginclone.html?t=45123456789');
}
const callOnloaded = (pageKey) => page.evaluate(([k, api]) => onloaded(k, api), [pageKey, session.service.origin]);
async function onloaded() {
  await callOnloaded(key);
  await page.locator('tr[data-account]').first().waitFor();
}
const row = (name) => page.locator(`tr[data-account="${name}"]`);

// Calls a page function as the launcher does: a script whose arguments are JSON literals.
const launcherCalls = (name, ...args) => page.evaluate(`${name}(${args.map(asciiJson).join(', ')});`);

// What the run shows: the line under Start, the Start button, each row's state and the log.
async function runView() {
  const state = page.locator('#run-state');
  return {
    state: (await state.isVisible()) ? await state.textContent() : null,
    startDisabled: await page.locator('#start').isDisabled(),
    rows: Object.fromEntries(await Promise.all(kAccounts.map(async (name) => [name,
      [await row(name).locator('.status').textContent(), await row(name).locator('.status').getAttribute('class')]]))),
    log: await page.locator('#log li').evaluateAll((lines) => lines.map((li) => li.className + ' ' + li.querySelector('.text').textContent)),
    totals: await page.locator('#totals').textContent(),
  };
}

beforeEach(openClonePage);

test('each saved account gets a choice of the service servers', async () => {
  await onloaded();
  assert.deepEqual(await page.locator('tr[data-account] td.name').allTextContents(), kAccounts);
  assert.deepEqual(await row('clone_hai').locator('option').allTextContents(), ['Máy chủ Hỏa Long', 'Máy chủ Băng Giá', 'Máy chủ 1 - Gà Con Lửa Đỏ']);
  // The longest name fits its picker whole.
  await row('clone_hai').locator('select.server').selectOption('s3');
  const [textWidth, room] = await row('clone_hai').locator('select.server').evaluate((select) => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = getComputedStyle(select).font;
    const style = getComputedStyle(select);
    return [context.measureText(select.selectedOptions[0].text).width,
      select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 16];
  });
  assert.ok(textWidth <= room, `the server name fits its picker (${textWidth} > ${room})`);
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
  await page.locator('#pick-all').uncheck();
  assert.equal(await page.locator('#start').isDisabled(), true);
  assert.equal(await page.locator('#selection').textContent(), 'Chưa chọn tài khoản nào.');

  await page.locator('#pick-all').check();
  await page.locator('#start').click();
  assert.deepEqual(JSON.parse((await calls(page))[0].args[0]).map((entry) => entry.server), ['s2', 's2', 's2']);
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
  assert.equal(await page.locator('#totals').textContent(), 'Tất cả các lần chạy: 2 thành công · 1 thất bại');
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
  await session.service.addAccounts(key, [long]);
  await onloaded();
  await row(long).waitFor();

  const [scrollWidth, clientWidth] = await page.locator('.table-wrap').evaluate((n) => [n.scrollWidth, n.clientWidth]);
  assert.ok(scrollWidth <= clientWidth, `no sideways scrolling (${scrollWidth} > ${clientWidth})`);
  const pickerWidth = await row(long).locator('select').evaluate((n) => n.getBoundingClientRect().width);
  assert.ok(pickerWidth >= 150, `the server picker is ${pickerWidth}px wide`);
  assert.equal(await row(long).locator('td.name').getAttribute('title'), long);
  await saveScreenshot(page, 'loginclone-long-name');
});

test('a run shows the account playing now with its attempt, each result, and its end', async () => {
  await onloaded();
  await row('clone_ba').locator('select').selectOption('s2');
  await page.locator('#start').click();
  const waiting = ['Đang chờ', 'status wait'];
  const running = 'Đang chạy tự động. Vui lòng chờ chạy xong để bắt đầu lượt mới.';
  assert.equal(await page.locator('#selection').textContent(), running);

  const steps = [
    { call: ['autoProgress', 'clone_một', 's1', 1],
      state: 'Đang chạy: clone_một — Máy chủ Hỏa Long · lần 1', startDisabled: true,
      rows: { 'clone_một': ['Đang chạy', 'status run'], 'clone_hai': waiting, 'clone_ba': waiting }, log: [], totals: '' },
    { call: ['autoProgress', 'clone_một', 's1', 2],
      state: 'Đang chạy: clone_một — Máy chủ Hỏa Long · lần 2', startDisabled: true,
      rows: { 'clone_một': ['Đang chạy · lần 2', 'status run'], 'clone_hai': waiting, 'clone_ba': waiting }, log: [], totals: '' },
    { call: ['logResult', 'clone_một', 's1', true],
      state: 'Đang chạy: clone_một — Máy chủ Hỏa Long · lần 2', startDisabled: true,
      rows: { 'clone_một': ['Thành công', 'status good'], 'clone_hai': waiting, 'clone_ba': waiting },
      log: ['good clone_một — Máy chủ Hỏa Long: thành công'], totals: 'Tất cả các lần chạy: 1 thành công · 0 thất bại' },
    { call: ['autoProgress', 'clone_ba', 's2', 4],
      state: 'Đang chạy: clone_ba — Máy chủ Băng Giá · lần 4', startDisabled: true,
      rows: { 'clone_một': ['Thành công', 'status good'], 'clone_hai': waiting, 'clone_ba': ['Đang chạy · lần 4', 'status run'] },
      log: ['good clone_một — Máy chủ Hỏa Long: thành công'], totals: 'Tất cả các lần chạy: 1 thành công · 0 thất bại' },
    { call: ['logResult', 'clone_ba', 's2', false],
      state: 'Đang chạy: clone_ba — Máy chủ Băng Giá · lần 4', startDisabled: true,
      rows: { 'clone_một': ['Thành công', 'status good'], 'clone_hai': waiting, 'clone_ba': ['Thất bại', 'status bad'] },
      log: ['good clone_một — Máy chủ Hỏa Long: thành công', 'bad clone_ba — Máy chủ Băng Giá: thất bại'],
      totals: 'Tất cả các lần chạy: 1 thành công · 1 thất bại' },
    // The run ends before clone_hai's turn: it is not waiting anymore.
    { call: ['autoFinished'],
      state: 'Đã chạy xong: 1 thành công · 1 thất bại', startDisabled: false,
      rows: { 'clone_một': ['Thành công', 'status good'], 'clone_hai': ['Chưa chạy', 'status wait'], 'clone_ba': ['Thất bại', 'status bad'] },
      log: ['good clone_một — Máy chủ Hỏa Long: thành công', 'bad clone_ba — Máy chủ Băng Giá: thất bại'],
      totals: 'Tất cả các lần chạy: 1 thành công · 1 thất bại' },
  ];
  for (const { call, ...expected } of steps) {
    await launcherCalls(...call);
    assert.deepEqual(await runView(), expected, call.join(' '));
  }
  assert.match(await page.locator('#selection').textContent(), /^Đã chọn \d+ tài khoản để chạy\.$/);
  assert.match(await page.locator('#run-state').getAttribute('class'), /\bwarn\b/);
  assert.deepEqual(page.errors, []);
});

test('a message is shown and logged as a neutral line, and does not end the run', async () => {
  await onloaded();
  await page.locator('#start').click();
  await launcherCalls('autoProgress', 'clone_hai', 's1', 2);
  await launcherCalls('autoMessage', 'clone_hai: Tài khoản đang bị khóa <b>7 ngày</b>');
  await launcherCalls('logResult', 'clone_một', 's1', true);

  const message = page.locator('#run-message');
  assert.equal(await message.isVisible(), true);
  assert.equal(await message.textContent(), 'clone_hai: Tài khoản đang bị khóa <b>7 ngày</b>');
  assert.equal(await page.locator('#run-message b, #log b').count(), 0);
  assert.deepEqual(await page.locator('#log li.note .text').allTextContents(), ['clone_hai: Tài khoản đang bị khóa <b>7 ngày</b>']);
  assert.equal(await page.locator('#log li').count(), 2);
  assert.equal(await page.locator('#totals').textContent(), 'Tất cả các lần chạy: 1 thành công · 0 thất bại');
  assert.equal(await page.locator('#start').isDisabled(), true);
  const [badgeRight, cellRight] = await row('clone_hai').locator('td.state').evaluate((cell) =>
    [cell.querySelector('.status').getBoundingClientRect().right, cell.getBoundingClientRect().right]);
  assert.ok(badgeRight <= cellRight, `the running state fits its cell (${badgeRight} > ${cellRight})`);
  await saveScreenshot(page, 'loginclone-running');

  await launcherCalls('autoFinished');
  assert.equal(await page.locator('#run-state').textContent(), 'Đã chạy xong: 1 thành công · 0 thất bại');
  assert.match(await page.locator('#run-state').getAttribute('class'), /\bgood\b/);
  assert.equal(await page.locator('#start').isDisabled(), false);
  assert.equal(await message.isVisible(), true, 'the message stays until the next run starts');

  await page.locator('#start').click();
  assert.equal(await message.isVisible(), false);
  assert.equal(await page.locator('#run-state').isVisible(), false);
  assert.equal((await calls(page)).length, 2);
  assert.deepEqual(page.errors, []);
});

test('a message alone leaves Start as it is, before and during a run', async () => {
  await onloaded();
  await launcherCalls('autoMessage', 'Đang có một lượt chạy khác, lượt mới chưa được bắt đầu.');
  assert.equal(await page.locator('#start').isDisabled(), false);
  await page.locator('#start').click();
  await launcherCalls('autoMessage', 'Đang có một lượt chạy khác, lượt mới chưa được bắt đầu.');
  assert.equal(await page.locator('#start').isDisabled(), true);
  assert.equal(await page.locator('#run-message').isVisible(), true);
  assert.equal(await page.locator('#totals').textContent(), '');
  assert.deepEqual(page.errors, []);
});

test('a run the launcher reports for accounts the page does not list still shows, as text', async () => {
  await launcherCalls('autoProgress', '<i>người_lạ</i>', '99', 3);
  assert.equal(await page.locator('#run-state').textContent(), 'Đang chạy: <i>người_lạ</i> — 99 · lần 3');
  await onloaded();
  await launcherCalls('autoProgress', 'người_lạ', 's1', 1);
  assert.equal(await page.locator('#run-state').textContent(), 'Đang chạy: người_lạ — Máy chủ Hỏa Long · lần 1');
  assert.equal(await page.locator('#run-state i').count(), 0);
  assert.equal(await page.locator('tr[data-account] .status.run').count(), 0);
  assert.equal(await page.locator('#start').isDisabled(), true, 'a run is going on');
  await launcherCalls('autoFinished');
  assert.equal(await page.locator('#run-state').textContent(), 'Đã chạy xong: 0 thành công · 0 thất bại');
  assert.equal(await page.locator('#start').isDisabled(), false);
  assert.deepEqual(page.errors, []);
});
