// The clone page: saved accounts with a game server each, handed to autoCloneApp.autoClone as
// [{"username": ..., "server": ...}], and one log line per result the launcher reports.
'use strict';
(function () {
  const { el, callNative, fetchAccounts, fetchJson, joinUrl, ticket } = VintraPage;
  const kChoicesStore = 'vintra.cloneServers';

  const body = document.getElementById('accounts');
  const serverAll = document.getElementById('server-all');
  const pickAll = document.getElementById('pick-all');
  const start = document.getElementById('start');
  let servers = [];
  const totals = { good: 0, bad: 0 };

  // The server last chosen for each account, kept in the browser between runs.
  function savedChoices() {
    try {
      return JSON.parse(localStorage.getItem(kChoicesStore)) || {};
    } catch (error) {
      return {};
    }
  }
  function rememberChoice(name, serverId) {
    const choices = savedChoices();
    choices[name] = serverId;
    try { localStorage.setItem(kChoicesStore, JSON.stringify(choices)); } catch (error) { /* full */ }
  }

  function serverName(id) {
    const server = servers.find((s) => s.id === id);
    return server ? server.name : id;
  }

  function serverSelect(selected) {
    return servers.map((server) =>
      el('option', { value: server.id, selected: server.id === selected, text: server.name }));
  }

  function rows() { return Array.from(body.querySelectorAll('tr[data-account]')); }
  function picked() { return rows().filter((tr) => tr.querySelector('input.pick').checked); }

  function updateSelection() {
    const count = picked().length;
    document.getElementById('selection').textContent = count
      ? 'Đã chọn ' + count + ' tài khoản để chạy.'
      : 'Chưa chọn tài khoản nào.';
    start.disabled = count === 0 || servers.length === 0;
    pickAll.checked = count > 0 && count === rows().length;
  }

  function accountRow(name, choices) {
    const stored = choices[name];
    const selected = servers.some((s) => s.id === stored) ? stored : (servers[0] || {}).id;
    const select = el('select', { class: 'server', 'aria-label': 'Máy chủ của ' + name }, serverSelect(selected));
    select.addEventListener('change', () => rememberChoice(name, select.value));
    const pick = el('input', { type: 'checkbox', class: 'pick', checked: true, 'aria-label': 'Chọn ' + name });
    pick.addEventListener('change', updateSelection);
    return el('tr', { dataset: { account: name } }, [
      el('td', { class: 'pick' }, [pick]),
      el('td', { class: 'name', text: name, title: name }),
      el('td', { class: 'server' }, [select]),
      el('td', { class: 'state' }, [el('span', { class: 'status wait', text: 'Chưa chạy' })]),
    ]);
  }

  function showMessage(text) {
    body.replaceChildren(el('tr', {}, [el('td', { colspan: '4', class: 'empty', text })]));
  }

  function render(names) {
    document.getElementById('count').textContent = String(names.length);
    serverAll.replaceChildren(...serverSelect((servers[0] || {}).id));
    const notice = document.getElementById('notice');
    notice.hidden = servers.length > 0;
    notice.textContent = 'Chưa có máy chủ nào để chọn. Vui lòng thử lại sau.';
    if (!names.length) showMessage('Chưa có tài khoản nào được lưu. Hãy đăng nhập và lưu tài khoản trước.');
    else {
      const choices = savedChoices();
      body.replaceChildren(...names.map((name) => accountRow(name, choices)));
    }
    updateSelection();
  }

  async function load(key, apiBaseUrl) {
    const isCurrent = ticket('clone');
    showMessage('Đang tải danh sách tài khoản…');
    try {
      const [names, serverList] = await Promise.all([
        fetchAccounts(apiBaseUrl, key),
        fetchJson(joinUrl(apiBaseUrl, '/api/servers')),
      ]);
      if (!isCurrent()) return;
      servers = (Array.isArray(serverList) ? serverList : [])
        .map((s) => ({ id: String(s.id), name: String(s.name) }));
      render(names);
    } catch (error) {
      if (isCurrent()) showMessage('Không tải được danh sách tài khoản hoặc máy chủ.');
    }
  }

  pickAll.addEventListener('change', function () {
    rows().forEach((tr) => { tr.querySelector('input.pick').checked = pickAll.checked; });
    updateSelection();
  });

  document.getElementById('apply-all').addEventListener('click', function () {
    rows().forEach(function (tr) {
      const select = tr.querySelector('select.server');
      select.value = serverAll.value;
      rememberChoice(tr.dataset.account, select.value);
    });
  });

  start.addEventListener('click', function () {
    const list = picked().map((tr) => ({
      username: tr.dataset.account,
      server: tr.querySelector('select.server').value,
    }));
    if (!list.length) return;
    if (callNative('autoCloneApp', 'autoClone', JSON.stringify(list))) {
      list.forEach(function (entry) {
        const state = rows().find((tr) => tr.dataset.account === entry.username).querySelector('.status');
        state.className = 'status wait';
        state.textContent = 'Đang chờ';
      });
      VintraPage.toast('Đã bắt đầu chạy ' + list.length + ' tài khoản.');
    }
  });

  function timeNow() {
    return new Date().toLocaleTimeString('vi-VN', { hour12: false });
  }

  // Called by the launcher once the page has loaded.
  window.onloaded = function (key, apiBaseUrl) { load(key, apiBaseUrl); };

  // Called by the launcher once per account of a run: its name, its server and the outcome.
  window.logResult = function (username, server, success) {
    const good = success === true;
    totals[good ? 'good' : 'bad'] += 1;
    document.getElementById('log-empty').hidden = true;
    document.getElementById('totals').textContent = totals.good + ' thành công · ' + totals.bad + ' thất bại';
    const line = el('li', { class: good ? 'good' : 'bad' }, [
      el('span', { class: 'time', text: timeNow() }),
      el('span', { class: 'mark', text: good ? '✔' : '✖' }),
      el('span', { class: 'text', text: username + ' — ' + serverName(String(server)) + ': ' + (good ? 'thành công' : 'thất bại') }),
    ]);
    const log = document.getElementById('log');
    log.append(line);
    line.scrollIntoView({ block: 'nearest' });
    const row = rows().find((tr) => tr.dataset.account === username);
    if (row) {
      const state = row.querySelector('.status');
      state.className = 'status ' + (good ? 'good' : 'bad');
      state.textContent = good ? 'Thành công' : 'Thất bại';
    }
  };
})();
