// What every page test file sets up: one real service and one browser that trusts it, started
// before the file's tests and ended after them.
import assert from 'node:assert/strict';
import { after, before } from 'node:test';

import { kLauncherSize, launchBrowser, openPage } from './browser.mjs';
import { Service } from './service.mjs';

// The session of the calling file. `prepare` seeds the service (servers, keys, accounts) before
// the browser starts; `service` and `browser` are set from then on.
export function pageSession(prepare = async () => {}) {
  const session = {
    service: null,
    browser: null,
    // A new page with the script objects (browser.mjs) on the service's address, which must load.
    async open(path, viewport = kLauncherSize) {
      const page = await openPage(session.browser, viewport);
      assert.equal((await page.goto(session.service.url(path))).status(), 200, path);
      return page;
    },
  };
  before(async () => {
    session.service = await Service.start();
    await prepare(session.service);
    session.browser = await launchBrowser(session.service);
  });
  after(async () => {
    await session.browser?.close();
    await session.service?.stop();
  });
  return session;
}
