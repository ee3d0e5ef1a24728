// Helpers shared by the launcher's pages. Everything lives in the one global VintraPage, so the
// names that the launcher defines in a page (selectServer, sendLogin, ...) stay free.
(function () {
  'use strict';

  const kNotReady = 'Vintra chưa sẵn sàng. Vui lòng thử lại sau giây lát.';

  // Builds an element; texts always go in as text, never as markup.
  function el(tag, props, children) {
    const node = document.createElement(tag);
    Object.entries(props || {}).forEach(function ([name, value]) {
      if (name === 'text') node.textContent = value;
      else if (name === 'onclick') node.addEventListener('click', value);
      else if (name === 'dataset') Object.assign(node.dataset, value);
      else if (value === true) node.setAttribute(name, '');
      else if (value !== false && value !== undefined && value !== null) node.setAttribute(name, value);
    });
    (children || []).forEach(function (child) {
      node.append(child instanceof Node ? child : String(child));
    });
    return node;
  }

  let toastTimer = null;
  function toast(text) {
    let box = document.getElementById('vintra-toast');
    if (!box) {
      box = el('div', { id: 'vintra-toast', class: 'toast', role: 'status' });
      document.body.append(box);
    }
    box.textContent = text;
    box.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () { box.hidden = true; }, 3200);
  }

  // Calls a function that the launcher defines in the page once it has loaded. Until then (or
  // outside the launcher) the click only says so.
  function callPage(name, ...args) {
    const fn = window[name];
    if (typeof fn !== 'function') {
      toast(kNotReady);
      return false;
    }
    fn(...args);
    return true;
  }

  // Calls a method of one of the launcher's script objects (serverApp, autoCloneApp, bossApp).
  function callNative(objectName, method, ...args) {
    const target = window[objectName];
    if (!target || typeof target[method] !== 'function') {
      toast(kNotReady);
      return false;
    }
    target[method](...args);
    return true;
  }

  // A yes/no question inside the page; resolves to true when the player confirms.
  function confirmInPage(title, text, confirmLabel) {
    return new Promise(function (resolve) {
      const previous = document.activeElement;
      let overlay = null;
      const close = function (answer) {
        overlay.remove();
        document.removeEventListener('keydown', onKey);
        if (previous && previous.focus) previous.focus();
        resolve(answer);
      };
      const onKey = function (event) { if (event.key === 'Escape') close(false); };
      const cancel = el('button', { type: 'button', class: 'cancel', text: 'Hủy', onclick: () => close(false) });
      const ok = el('button', { type: 'button', class: 'danger solid confirm', text: confirmLabel, onclick: () => close(true) });
      overlay = el('div', { class: 'overlay' }, [
        el('div', { class: 'dialog', role: 'dialog', 'aria-modal': 'true' }, [
          el('h3', { text: title }),
          el('p', { text: text }),
          el('div', { class: 'form-actions' }, [cancel, ok]),
        ]),
      ]);
      overlay.addEventListener('click', function (event) { if (event.target === overlay) close(false); });
      document.addEventListener('keydown', onKey);
      document.body.append(overlay);
      cancel.focus();
    });
  }

  async function fetchJson(url) {
    const answer = await fetch(url, { cache: 'no-store' });
    if (!answer.ok) throw new Error('HTTP ' + answer.status);
    return answer.json();
  }

  function joinUrl(base, path) {
    return String(base || '').replace(/\/+$/, '') + path;
  }

  // The saved account names of a key, in order; anything but a list of texts counts as a failure.
  async function fetchAccounts(apiBaseUrl, key) {
    const names = await fetchJson(joinUrl(apiBaseUrl, '/api/zusername/list?key=' + encodeURIComponent(key)));
    if (!Array.isArray(names)) throw new Error('not a list');
    return names.map(String);
  }

  // Only the answer to the most recent request of a kind may render: onloaded can come twice.
  const tickets = {};
  function ticket(kind) {
    tickets[kind] = (tickets[kind] || 0) + 1;
    const mine = tickets[kind];
    return function isCurrent() { return tickets[kind] === mine; };
  }

  // Cache-busting value of page addresses: milliseconds from 1899-12-30 00:00 to local now.
  function cacheBuster() {
    const now = new Date();
    const localMs = now.getTime() - now.getTimezoneOffset() * 60000;
    return String(localMs + Date.UTC(1970, 0, 1) - Date.UTC(1899, 11, 30));
  }

  function initialOf(name) {
    const text = String(name).trim();
    return text ? Array.from(text)[0] : '?';
  }

  window.VintraPage = Object.freeze({
    el, toast, callPage, callNative, confirmInPage, fetchJson, fetchAccounts, joinUrl, ticket,
    cacheBuster, initialOf,
  });
})();
