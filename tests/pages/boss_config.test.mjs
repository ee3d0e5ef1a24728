// The boss configuration list and editor: run, load, loadConfig, saveSuccess and the two failures
// from the launcher, and the bossApp calls of the flow.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { asciiJson, calls, clearCalls, kBossEditorSize, saveScreenshot } from './support/browser.mjs';
import { pageSession } from './support/page_session.mjs';

const kConfigs = [
  { id: 'A1B2C3D4-0000-4000-8000-000000000001', name: 'Boss đêm — đánh mạnh', buffs: ['124', '35', '124'] },
  { id: 'A1B2C3D4-0000-4000-8000-000000000002', name: 'Cấu hình mới', buffs: Array(25).fill('124') },
];
const session = pageSession();

const open = (file) => session.open(`/clientui/hybrid/${file}?t=45123456789`, kBossEditorSize);
// The launcher runs the page script from its settings, then run(), after every load.
const run = (page) => page.evaluate('run();');
const waitForPage = (page, file) => page.waitForURL(new RegExp(`/clientui/hybrid/${file}\\?t=\\d+$`));

test('the list asks for the configurations and shows what load hands it', async () => {
  const page = await open('wbconfiglist.html');
  await run(page);
  assert.deepEqual(await calls(page), [{ object: 'bossApp', method: 'loadConfigList', args: [] }]);
  await page.evaluate(`load(${asciiJson(kConfigs)});`);
  assert.deepEqual(await page.locator('#configs li .name').allTextContents(), kConfigs.map((c) => c.name));
  assert.deepEqual(await page.locator('#configs li .meta').allTextContents(), ['3 lượt', '25 lượt']);
  await saveScreenshot(page, 'wbconfiglist');
  await page.evaluate('load([]);');
  assert.match(await page.locator('#configs').textContent(), /Chưa có cấu hình nào/);
  assert.deepEqual(page.errors, []);
});

test('a list the service could not give is said, and Tải lại asks again', async () => {
  const page = await open('wbconfiglist.html');
  await page.evaluate('loadFailed();');
  assert.equal(await page.locator('#configs').textContent(),
    'Không tải được danh sách cấu hình từ máy chủ. Bấm "Tải lại" để thử lại.');
  await page.locator('#reload').click();
  assert.deepEqual(await calls(page), [{ object: 'bossApp', method: 'loadConfigList', args: [] }]);
  await page.evaluate(`load(${asciiJson(kConfigs)});`);
  assert.equal(await page.locator('#configs li').count(), 2);
  assert.deepEqual(page.errors, []);
});

test('remove asks, then removes and reloads the list', async () => {
  const page = await open('wbconfiglist.html');
  await page.evaluate(`load(${asciiJson(kConfigs)});`);
  await page.locator(`li[data-id="${kConfigs[0].id}"] button.remove`).click();
  await page.locator('.dialog button.cancel').click();
  assert.deepEqual(await calls(page), []);
  await page.locator(`li[data-id="${kConfigs[0].id}"] button.remove`).click();
  await page.locator('.dialog button.confirm').click();
  assert.deepEqual(await calls(page), [
    { object: 'bossApp', method: 'removeConfig', args: [kConfigs[0].id] },
    { object: 'bossApp', method: 'loadConfigList', args: [] },
  ]);
  assert.equal(await page.locator('#message').isHidden(), true);

  // A removal the service did not take is told, and stays told over the reloaded list.
  await page.evaluate('removeFailed();');
  await page.evaluate(`load(${asciiJson(kConfigs)});`);
  assert.match(await page.locator('#message').textContent(), /Chưa xóa được cấu hình/);
  assert.equal(await page.locator('#message').isVisible(), true);
  // The next removal starts without it.
  await page.locator(`li[data-id="${kConfigs[0].id}"] button.remove`).click();
  await page.locator('.dialog button.confirm').click();
  assert.equal(await page.locator('#message').isHidden(), true);
  assert.deepEqual(page.errors, []);
});

test('edit and create choose the configuration, then open the editor', async () => {
  const page = await open('wbconfiglist.html');
  await page.evaluate(`load(${asciiJson(kConfigs)});`);
  await page.locator(`li[data-id="${kConfigs[1].id}"] button.edit`).click();
  await waitForPage(page, 'wbconfigedit.html');
  assert.deepEqual(await calls(page), []); // a new document: its own, empty record

  const other = await open('wbconfiglist.html');
  await other.evaluate(() => {
    const record = window.__calls;
    window.addEventListener('pagehide', () => sessionStorage.setItem('calls', JSON.stringify(record)));
  });
  await other.locator('#create').click();
  await waitForPage(other, 'wbconfigedit.html');
  assert.deepEqual(JSON.parse(await other.evaluate(() => sessionStorage.getItem('calls'))),
    [{ object: 'bossApp', method: 'createConfig', args: [] }]);
});

test('the editor loads the configuration and saves name and buffs with its id', async () => {
  const page = await open('wbconfigedit.html');
  await run(page);
  assert.deepEqual(await calls(page), [{ object: 'bossApp', method: 'loadConfig', args: [] }]);
  await clearCalls(page);
  await page.evaluate(`loadConfig(${asciiJson(kConfigs[0])});`);
  assert.equal(await page.locator('#name').inputValue(), kConfigs[0].name);
  assert.equal(await page.locator('#heading').textContent(), kConfigs[0].name);
  assert.deepEqual(await page.locator('#turns input').evaluateAll((inputs) => inputs.map((i) => i.value)), kConfigs[0].buffs);

  await page.locator('#turns input').nth(1).fill('7');
  await page.locator('#add-turn').click();
  await page.locator('#name').fill('Boss trưa');
  await page.locator('#save').click();
  const saved = await calls(page);
  assert.equal(saved.length, 1);
  assert.equal(saved[0].method, 'saveConfig');
  assert.deepEqual(JSON.parse(saved[0].args[0]),
    { name: 'Boss trưa', buffs: ['124', '7', '124', '124'], id: kConfigs[0].id });

  await page.evaluate('saveSuccess();');
  assert.equal(await page.locator('#message').textContent(), 'Đã lưu cấu hình.');
  await waitForPage(page, 'wbconfiglist.html');
  assert.deepEqual(page.errors, []);
});

test('a save the service did not take is said at once and the entries stay for another try', async () => {
  const page = await open('wbconfigedit.html');
  await page.evaluate(`loadConfig(${asciiJson(kConfigs[0])});`);
  await page.locator('#name').fill('Boss trưa');
  await page.locator('#save').click();
  assert.equal(await page.locator('#save').isDisabled(), true);
  await page.evaluate('saveFailed();');
  assert.equal(await page.locator('#message').textContent(),
    'Chưa lưu được cấu hình lên máy chủ. Vui lòng thử lại.');
  assert.equal(await page.locator('#save').isDisabled(), false);
  assert.equal(await page.locator('#name').inputValue(), 'Boss trưa');
  assert.match(page.url(), /wbconfigedit\.html/);
  assert.deepEqual(page.errors, []);
});

test('without loadConfig the editor starts a new configuration of 25 turns of 124', async () => {
  const page = await open('wbconfigedit.html');
  await run(page);
  await clearCalls(page);
  assert.equal(await page.locator('#count').textContent(), '25 lượt');
  await saveScreenshot(page, 'wbconfigedit');
  await page.locator('#fill-value').fill('356');
  await page.locator('#fill').click();
  await page.locator('#remove-turn').click();
  await page.locator('#save').click();
  const [saved] = await calls(page);
  assert.deepEqual(JSON.parse(saved.args[0]), { name: '', buffs: Array(24).fill('356') });
  assert.deepEqual(page.errors, []);
});

test('an empty turn is marked and nothing is saved', async () => {
  const page = await open('wbconfigedit.html');
  await page.locator('#turns input').nth(3).fill('  ');
  await page.locator('#save').click();
  assert.deepEqual(await calls(page), []);
  assert.equal(await page.locator('#turns input.invalid').count(), 1);
  assert.match(await page.locator('#message').textContent(), /Mỗi lượt cần có buff/);
});

test('a turn that is not digits is marked and nothing is saved', async () => {
  const page = await open('wbconfigedit.html');
  for (const [turn, text] of [[1, 'abc'], [4, '12a'], [6, '1 2']]) await page.locator('#turns input').nth(turn).fill(text);
  await page.locator('#save').click();
  assert.deepEqual(await calls(page), []);
  assert.equal(await page.locator('#turns input.invalid').count(), 3);
  assert.match(await page.locator('#message').textContent(), /Buff chỉ gồm các chữ số/);
});

test('pages without the launcher or with calls meant for the other page break nothing', async () => {
  const list = await open('wbconfiglist.html');
  assert.match(await list.locator('#configs').textContent(), /Đang tải/);
  await list.evaluate(() => { delete window.bossApp; });
  await list.locator('#create').click();
  assert.equal(new URL(list.url()).pathname, '/clientui/hybrid/wbconfiglist.html');
  await list.evaluate('saveSuccess(); saveFailed(); load(null);');

  const editor = await open('wbconfigedit.html');
  await editor.evaluate(`load(${asciiJson(kConfigs)}); loadFailed();`);
  assert.equal(await editor.locator('#count').textContent(), '25 lượt');
  assert.deepEqual([list.errors, editor.errors], [[], []]);
});
