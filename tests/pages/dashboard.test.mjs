// The dashboard: saved accounts from the service, the launcher's values, and the four page
// functions the launcher adds after the load.
import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';

import { calls, clearCalls, kMainFunctions, runLauncherScript, saveScreenshot } from './support/browser.mjs';
import { pageSession } from './support/page_session.mjs';

const kAccounts = ['nguyễn_văn_an', 'bảo.trần', 'chí-lê', 'đào99'];
const kTitle = 'Vintra — Máy chủ thử nghiệm';
const kNotice = 'Bảo trì định kỳ lúc 10 giờ sáng thứ Ba. Chúc các bạn chơi game vui vẻ!';
let key, otherKey, page;
const session = pageSession(async (service) => {
  key = await service.key();
  await service.addAccounts(key, kAccounts);
  service.device.id = 'ANOTHER-DEVICE';
  otherKey = await service.key();
  await service.addAccounts(otherKey, ['khác']);
});

async function open(address = '/clientui/hybrid/index.html?t=45123456789') {
  page = await session.open(address);
  return page;
}

// What the launcher runs in a page of state Main once it has loaded.
async function launcherScripts(limit = 20, pageKey = key) {
  await runLauncherScript(page, kMainFunctions);
  await page.evaluate(([k, t, n, l, api]) => onloaded(k, t, n, l, api), [pageKey, kTitle, kNotice, limit, session.service.origin]);
}

const accountNames = () => page.locator('#accounts li[data-account] .name').allTextContents();

describe('dashboard', () => {
  beforeEach(async () => { await open(); });

  test('lists the saved accounts in order with the title, notice and limit', async () => {
    await launcherScripts();
    await page.locator('#accounts li[data-account]').first().waitFor();
    assert.deepEqual(await accountNames(), kAccounts);
    assert.equal(await page.locator('#title').textContent(), kTitle);
    assert.equal(await page.locator('#notice').textContent(), kNotice);
    assert.equal(await page.locator('#notice').isVisible(), true);
    assert.equal(await page.locator('#count').textContent(), '4 / 20');
    assert.match(await page.locator('#limit-text').textContent(), /4 trên tối đa 20/);
    assert.equal(await page.locator('#limit-warning').isVisible(), false);
    await saveScreenshot(page, 'index');
    assert.deepEqual(page.errors, []);
  });

  test('play, new login and auto clone call the launcher with the right account', async () => {
    await launcherScripts();
    await page.locator('li[data-account="bảo.trần"] button.play').click();
    await page.locator('#new-login').click();
    await page.locator('#auto-clone').click();
    assert.deepEqual(await calls(page), [
      { object: 'mainApp', method: 'selectServer', args: ['bảo.trần'] },
      { object: 'mainApp', method: 'loginGunny', args: [] },
      { object: 'mainApp', method: 'loginClone', args: [] },
    ]);
  });

  test('remove asks inside the page first and calls the launcher only when confirmed', async () => {
    await launcherScripts();
    const remove = page.locator('li[data-account="chí-lê"] button.remove');
    await remove.click();
    assert.match(await page.locator('.dialog').textContent(), /chí-lê/);
    await page.locator('.dialog button.cancel').click();
    assert.equal(await page.locator('.dialog').count(), 0);
    await remove.click();
    await page.keyboard.press('Escape');
    assert.deepEqual(await calls(page), []);

    await remove.click();
    await page.locator('.dialog button.confirm').click();
    assert.deepEqual(await calls(page), [{ object: 'mainApp', method: 'removeAccount', args: ['chí-lê'] }]);
  });

  test('a full list warns about the limit', async () => {
    await launcherScripts(4);
    await page.locator('#accounts li[data-account]').first().waitFor();
    assert.equal(await page.locator('#count').textContent(), '4 / 4');
    assert.equal(await page.locator('#limit-warning').isVisible(), true);
    assert.match(await page.locator('#limit-warning').textContent(), /Đã đạt giới hạn 4 tài khoản/);
  });

  test('clicks before the launcher has added its functions do nothing and break nothing', async () => {
    await page.locator('#new-login').click();
    await page.locator('#auto-clone').click();
    assert.deepEqual(await calls(page), []);
    assert.match(await page.locator('#vintra-toast').textContent(), /chưa sẵn sàng/);
    assert.match(await page.locator('#accounts').textContent(), /Đang tải/);
    assert.deepEqual(page.errors, []);
  });

  test('a second onloaded shows the second key, and a late one still works', async () => {
    await runLauncherScript(page, kMainFunctions);
    await page.evaluate(([k, api]) => { onloaded(k, 'Một', '', 20, api); }, [key, session.service.origin]);
    await page.evaluate(([k, api]) => { onloaded(k, 'Hai', '', 20, api); }, [otherKey, session.service.origin]);
    await page.locator('#accounts li[data-account]').first().waitFor();
    await page.waitForTimeout(300);
    assert.deepEqual(await accountNames(), ['khác']);
    assert.equal(await page.locator('#title').textContent(), 'Hai');
    assert.equal(await page.locator('#notice').isVisible(), false);

    await page.waitForTimeout(1000);
    await page.evaluate(([k, api]) => { onloaded(k, 'Ba', 'Muộn', 10, api); }, [key, session.service.origin]);
    await page.waitForFunction(() => document.querySelectorAll('#accounts li[data-account]').length === 4);
    assert.equal(await page.locator('#count').textContent(), '4 / 10');
    assert.deepEqual(page.errors, []);
  });

  test('a key without accounts and an unreachable service are both told plainly', async () => {
    await runLauncherScript(page, kMainFunctions);
    await page.evaluate((api) => onloaded('no-such-key', '', '', 20, api), session.service.origin);
    await page.waitForFunction(() => /Chưa có tài khoản/.test(document.querySelector('#accounts').textContent));
    await page.evaluate(() => onloaded('k', '', '', 20, 'https://127.0.0.1:1'));
    await page.locator('#accounts button.retry').waitFor();
    assert.match(await page.locator('#accounts').textContent(), /Không tải được/);
    assert.deepEqual(page.errors, []);
  });
});
