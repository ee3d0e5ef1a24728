// The clone page: saved accounts with a game server each, handed to autoCloneApp.autoClone as
// [{"username": ..., "server": ...}], then the run as the launcher reports it: the account playing
// now, one log line per result or message, and the end of the run.
'use strict';
(function () {
  const { el, callNative, fetchAccounts, fetchJson, joinUrl, ticket } = VintraPage;
  const kChoicesStore = 'vintra.cloneServers';

  const body = document.getElementById('accounts');
  const serverAll = document.getElementById('server-all');
  const pickAll = document.getElementById('pick-all');
  const start = document.getElementById('start');
  const runState = document.getElementById('run-state');
  const runMessage = document.getElementById('run-message');
  let servers = [];
  let running = false;
  // Results since the page was opened, and those of the current run.
  const totals = { good: 0, bad: 0 };
  const runTotals = { good: 0, bad: 0 };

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
  function rowOf(name) { return rows().find((tr) => tr.dataset.account === name); }

  // The state shown in an account's row: kind is wait, run, good or bad.
  function showState(name, kind, text) {
    const row = rowOf(name);
    if (!row) return;
    const state = row.querySelector('.status');
    state.className = 'status ' + kind;
    state.textContent = text;
  }

  function updateSelection() {
    const count = picked().length;
    let hint = count ? 'Đã chọn ' + count + ' tài khoản để chạy.' : 'Chưa chọn tài khoản nào.';
    if (running) hint = 'Đang chạy tự động. Vui lòng chờ chạy xong để bắt đầu lượt mới.';
    document.getElementById('selection').textContent = hint;
    start.disabled = running || count === 0 || servers.length === 0;
    pickAll.checked = count > 0 && count === rows().length;
  }

  function setRunning(value) {
    running = value;
    updateSelection();
  }

  // The line under the Start button: kind is '' (a run is playing), good or warn (it finished).
  function showRunState(kind, text) {
    runState.className = 'notice run-note ' + kind;
    runState.textContent = text;
    runState.hidden = !text;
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
      list.forEach((entry) => showState(entry.username, 'wait', 'Đang chờ'));
      runTotals.good = 0;
      runTotals.bad = 0;
      showRunState('', '');
      runMessage.hidden = true;
      setRunning(true);
      VintraPage.toast('Đã bắt đầu chạy ' + list.length + ' tài khoản.');
    }
  });

  function timeNow() {
    return new Date().toLocaleTimeString('vi-VN', { hour12: false });
  }

  // One line of the log: kind is good, bad or note (a message, counted as neither).
  function logLine(kind, mark, text) {
    document.getElementById('log-empty').hidden = true;
    const line = el('li', { class: kind }, [
      el('span', { class: 'time', text: timeNow() }),
      el('span', { class: 'mark', text: mark }),
      el('span', { class: 'text', text }),
    ]);
    const log = document.getElementById('log');
    log.append(line);
    line.scrollIntoView({ block: 'nearest' });
  }

  function countsText(counts) {
    return counts.good + ' thành công · ' + counts.bad + ' thất bại';
  }

  // Called by the launcher once the page has loaded.
  window.onloaded = function (key, apiBaseUrl) { load(key, apiBaseUrl); };

  // Called by the launcher once per account of a run: its name, its server and the outcome.
  window.logResult = function (username, server, success) {
    const kind = success === true ? 'good' : 'bad';
    totals[kind] += 1;
    runTotals[kind] += 1;
    // The log keeps every run of this page, and so does its count; the run's own is in its summary.
    document.getElementById('totals').textContent = 'Tất cả các lần chạy: ' + countsText(totals);
    const outcome = kind === 'good' ? 'thành công' : 'thất bại';
    logLine(kind, kind === 'good' ? '✔' : '✖', username + ' — ' + serverName(String(server)) + ': ' + outcome);
    showState(username, kind, kind === 'good' ? 'Thành công' : 'Thất bại');
  };

  // Called by the launcher when an account starts playing: attempt 1 is its first try, a higher
  // one a try after a failure.
  window.autoProgress = function (username, server, attempt) {
    const round = Number(attempt) > 1 ? ' · lần ' + Number(attempt) : '';
    showState(username, 'run', 'Đang chạy' + round);
    showRunState('', 'Đang chạy: ' + username + ' — ' + serverName(String(server)) + ' · lần ' + Number(attempt));
    setRunning(true);
  };

  // Called by the launcher with something the player must read, such as why an account was left out.
  window.autoMessage = function (text) {
    runMessage.textContent = String(text);
    runMessage.hidden = false;
    logLine('note', 'ℹ', String(text));
  };

  // Called by the launcher when the run is over. Accounts it did not reach are not waiting anymore.
  window.autoFinished = function () {
    rows().filter((tr) => ['wait', 'run'].some((kind) => tr.querySelector('.status').classList.contains(kind)))
      .forEach((tr) => showState(tr.dataset.account, 'wait', 'Chưa chạy'));
    showRunState(runTotals.bad ? 'warn' : 'good', 'Đã chạy xong: ' + countsText(runTotals));
    runTotals.good = 0;
    runTotals.bad = 0;
    setRunning(false);
  };
})();
