// The publisher login page: the values of its address, the captcha when the publisher asks for
// one, and sendLogin / goBack, which the launcher adds after the load.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { asciiJson, calls, kLoginFunctions, runLauncherScript, saveScreenshot } from './support/browser.mjs';
import { pageSession } from './support/page_session.mjs';

const session = pageSession();

// Opens the page with the query values percent-encoded, as the launcher sends them.
async function open(err, username, save, { withFunctions = true } = {}) {
  const query = new URLSearchParams({ t: '45123456789', err, username, save });
  const page = await session.open('/clientui/hybrid/logingunny.html?' + query);
  if (withFunctions) await runLauncherScript(page, kLoginFunctions);
  return page;
}

test('the save box follows the save value of the address', async () => {
  const cases = [['true', true], ['True', true], ['-1', true], ['0', false], ['false', false], ['', false]];
  for (const [save, ticked] of cases) {
    const page = await open('0', 'an', save);
    assert.equal(await page.locator('#save').isChecked(), ticked, 'save=' + JSON.stringify(save));
    await page.context().close();
  }
});

test('err decides what the page tells the player', async () => {
  const quiet = await open('0', '', 'true');
  assert.equal(await quiet.locator('#message').isVisible(), false);
  assert.equal(await quiet.locator('#captcha-block').isVisible(), false);
  await saveScreenshot(quiet, 'logingunny');

  const failed = await open('2001', 'bảo', '0');
  assert.match(await failed.locator('#message').textContent(), /Đăng nhập không thành công/);
  assert.equal(await failed.locator('#captcha-block').isVisible(), false);
  assert.deepEqual([quiet.errors, failed.errors], [[], []]);
});

test('err 2005 shows the captcha picture from the address the launcher gives, and asks again', async () => {
  const page = await open('2005', 'a&b c', '-1');
  assert.equal(await page.locator('#username').inputValue(), 'a&b c');
  assert.equal(await page.locator('#captcha-block').isVisible(), true);
  assert.match(await page.locator('#message').textContent(), /mã xác nhận/);
  // The publisher's picture address, with the name's place; here a route of the test's own.
  const address = session.service.origin + '/test-captcha?token=t1&u={username}';
  let answers = 0;
  await page.route('**/test-captcha?**', (route) => {
    answers += 1;
    return answers === 1 ? route.fulfill({ status: 503, body: 'busy' })
      : route.fulfill({ contentType: 'image/svg+xml',
        body: '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40"><text x="10" y="28">X7kQ</text></svg>' });
  });
  await runLauncherScript(page, `onloaded("k", 0, ${asciiJson(session.service.origin)}, ${asciiJson(address)});`);

  // The first answer fails: the page says so, with a way to ask again.
  await page.locator('#captcha-missing').waitFor();
  assert.match(await page.locator('#captcha-image').getAttribute('src'),
    new RegExp('^' + session.service.origin.replace(/[.]/g, '\\.') + '/test-captcha\\?token=t1&u=a%26b%20c&r=\\d+$'));
  await saveScreenshot(page, 'logingunny-captcha');
  await page.locator('#captcha-retry').click();
  await page.locator('#captcha-image').waitFor();
  assert.equal(await page.locator('#captcha-image').evaluate((image) => image.complete && image.naturalWidth), 120);
  assert.equal(await page.locator('#captcha-missing').isVisible(), false);
  assert.equal(answers, 2);
});

test('login sends user, password, captcha and the save flag as a number', async () => {
  const page = await open('2005', 'chí', 'true');
  await page.locator('#password').fill('mật-khẩu 1');
  await page.locator('#captcha').fill(' X7kQ ');
  await page.locator('#submit').click();

  const plain = await open('0', '', '0');
  await plain.locator('#username').fill('  đức ');
  await plain.locator('#password').fill('pw');
  await plain.locator('#password').press('Enter');

  assert.deepEqual(await calls(page), [{ object: 'loginZingApp', method: 'login', args: ['chí', 'mật-khẩu 1', 'X7kQ', 1] }]);
  assert.deepEqual(await calls(plain), [{ object: 'loginZingApp', method: 'login', args: ['đức', 'pw', '', 0] }]);
});

test('missing fields keep the form and say what is missing', async () => {
  const page = await open('2005', '', 'true');
  await page.locator('#submit').click();
  assert.match(await page.locator('#field-error').textContent(), /tên tài khoản/);
  await page.locator('#username').fill('an');
  await page.locator('#submit').click();
  assert.match(await page.locator('#field-error').textContent(), /mật khẩu/);
  await page.locator('#password').fill('pw');
  await page.locator('#submit').click();
  assert.match(await page.locator('#field-error').textContent(), /mã xác nhận/);
  assert.deepEqual(await calls(page), []);
});

test('back calls goBack; before the launcher adds its functions nothing breaks', async () => {
  const early = await open('0', 'an', 'true', { withFunctions: false });
  await early.locator('#password').fill('pw');
  await early.locator('#submit').click();
  await early.locator('#back').click();
  assert.deepEqual(await calls(early), []);
  assert.equal(await early.locator('#submit').isEnabled(), true);
  assert.deepEqual(early.errors, []);

  const page = await open('0', 'an', 'true');
  await page.locator('#back').click();
  assert.deepEqual(await calls(page), [{ object: 'loginZingApp', method: 'goBack', args: [] }]);
});

test('names and passwords longer than the publisher takes are refused with the limit', async () => {
  const page = await open('0', '', 'true');
  await page.locator('#username').fill('a'.repeat(65));
  await page.locator('#password').fill('pw');
  await page.locator('#submit').click();
  assert.match(await page.locator('#field-error').textContent(), /tối đa 64 ký tự/);
  assert.equal(await page.locator('#username').inputValue(), 'a'.repeat(65), 'nothing is cut');

  await page.locator('#username').fill('ờ'.repeat(64));
  await page.locator('#password').fill('p'.repeat(65));
  await page.locator('#submit').click();
  assert.match(await page.locator('#field-error').textContent(), /Mật khẩu dài tối đa 64/);
  assert.deepEqual(await calls(page), []);
});

test('with the saved list full, a ticked save of a new name is warned about', async () => {
  const { service } = session;
  service.admin('set-dashboard', 'accountLimit', '2');
  const key = await service.key();
  await service.addAccounts(key, ['an', 'bảo']);
  const onloaded = (limit) => `onloaded(${asciiJson(key)}, ${limit}, ${asciiJson(service.origin)});`;

  const full = await open('0', 'chi', 'true');
  await runLauncherScript(full, onloaded(2));
  await full.locator('#limit-warning').waitFor();
  assert.match(await full.locator('#limit-warning').textContent(), /Đã lưu đủ 2 tài khoản/);
  await saveScreenshot(full, 'logingunny-full');
  await full.locator('#save').uncheck();
  assert.equal(await full.locator('#limit-warning').isVisible(), false, 'nothing is saved');
  await full.locator('#save').check();
  await full.locator('#username').fill('Bảo');
  assert.equal(await full.locator('#limit-warning').isVisible(), false, 'a saved name takes no place');

  const room = await open('0', 'chi', 'true');
  await runLauncherScript(room, onloaded(3));
  await room.waitForTimeout(300);
  assert.equal(await room.locator('#limit-warning').isVisible(), false);
  assert.deepEqual([full.errors, room.errors], [[], []]);
});

test('after a wrong password the login button is back for the next try', async () => {
  const submitted = async () => {
    const page = await open('0', 'an', 'true');
    await page.locator('#password').fill('wrong');
    await page.locator('#submit').click();
    assert.equal(await page.locator('#submit').isEnabled(), false);
    return page;
  };
  // The player types again once the launcher's box has closed.
  const typed = await submitted();
  await typed.locator('#password').fill('right');
  assert.equal(await typed.locator('#submit').isEnabled(), true);
  assert.equal(await typed.locator('#submit').textContent(), 'Đăng nhập');
  // With a window manager the box takes the focus from the page and gives it back.
  const refocused = await submitted();
  await refocused.evaluate(() => { window.dispatchEvent(new Event('blur')); window.dispatchEvent(new Event('focus')); });
  assert.equal(await refocused.locator('#submit').isEnabled(), true);
});
