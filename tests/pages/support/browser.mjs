// Headless Debian Chromium driven by playwright-core, trusting one service's certificate, with
// recording stand-ins for the launcher's script objects in every page.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const chromiumPath = process.env.VINTRA_CHROMIUM || '/usr/bin/chromium';
const screenshotFolder = process.env.VINTRA_PAGE_SCREENSHOTS;

// The launcher's client area, and the boss editor's.
export const kLauncherSize = { width: 1000, height: 600 };
export const kBossEditorSize = { width: 685, height: 594 };

export async function launchBrowser(service) {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--ignore-certificate-errors-spki-list=' + service.spkiHash,
    ],
  });
}

// Every page sees the five script objects from its creation, as in the launcher; each records
// its calls in window.__calls as {object, method, args}.
function installScriptObjects() {
  const methods = {
    mainApp: ['loginGunny', 'loginClone', 'selectServer', 'removeAccount'],
    loginZingApp: ['goBack', 'login'],
    autoCloneApp: ['autoClone'],
    serverApp: ['join'],
    bossApp: ['loadConfigList', 'loadConfig', 'createConfig', 'editConfig', 'removeConfig', 'saveConfig'],
  };
  window.__calls = [];
  for (const [object, names] of Object.entries(methods)) {
    const target = {};
    for (const method of names) {
      target[method] = (...args) => { window.__calls.push({ object, method, args }); };
    }
    window[object] = target;
  }
}

// A page with the script objects installed whose script errors are collected in `errors`.
export async function openPage(browser, viewport = kLauncherSize) {
  const context = await browser.newContext({ viewport, locale: 'vi-VN' });
  await context.addInitScript(installScriptObjects);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  return page;
}

export const calls = (page) => page.evaluate(() => window.__calls);
export const clearCalls = (page) => page.evaluate(() => { window.__calls.length = 0; });

// Runs a script in the page as the launcher does after a load: a classic script in the main
// frame, so its function declarations become page globals.
export async function runLauncherScript(page, text) {
  await page.addScriptTag({ content: text });
}

// The launcher's script for pages in state Main (dashboard and cloud page).
export const kMainFunctions = [
  'function loadLoginGunny() { mainApp.loginGunny(); }',
  'function loadLoginClone() { mainApp.loginClone(); }',
  'function selectServer(account) { mainApp.selectServer(account); }',
  'function removeAccount(account) { mainApp.removeAccount(account); }',
].join('\n');

export const kLoginFunctions = [
  'function sendLogin(a, b, c, d) { loginZingApp.login(a, b, c, d); }',
  'function goBack() { loginZingApp.goBack(); }',
].join('\n');

// JSON as the launcher writes it into scripts: every character outside printable ASCII escaped.
export function asciiJson(value) {
  return JSON.stringify(value).replace(/[^\x20-\x7e]/g,
    (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
}

export async function saveScreenshot(page, name) {
  if (!screenshotFolder) return;
  mkdirSync(screenshotFolder, { recursive: true });
  await page.screenshot({ path: join(screenshotFolder, name + '.png') });
}
