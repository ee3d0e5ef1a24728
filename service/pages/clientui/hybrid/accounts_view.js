// The saved-accounts view of the dashboard and the cloud page: the title, the notice, the list of
// accounts the service keeps for the key, and how many of the allowed places they take.
// Elements it fills when the page has them: #title, #notice, #accounts, #count, #limit-text,
// #limit-warning, #meter, #filter.
(function () {
  'use strict';
  const { el, callPage, confirmInPage, fetchAccounts, ticket, initialOf } = VintraPage;

  function byId(id) { return document.getElementById(id); }

  function limitOf(value) {
    const limit = Number(value);
    return Number.isFinite(limit) && limit > 0 ? Math.floor(limit) : 0;
  }

  function create(options) {
    const list = byId('accounts');
    const filter = byId('filter');
    let names = [];
    let limit = 0;
    let last = null;

    function setText(id, text) {
      const node = byId(id);
      if (node) node.textContent = text;
    }

    function showUsage() {
      const count = names.length;
      setText('count', limit ? count + ' / ' + limit : String(count));
      setText('limit-text', limit
        ? 'Đã lưu ' + count + ' trên tối đa ' + limit + ' tài khoản.'
        : 'Đã lưu ' + count + ' tài khoản. Không giới hạn số tài khoản.');
      const meter = byId('meter');
      if (meter) {
        meter.firstElementChild.style.width = (limit ? Math.min(100, (100 * count) / limit) : 0) + '%';
        meter.classList.toggle('full', limit > 0 && count >= limit);
      }
      const warning = byId('limit-warning');
      if (warning) {
        warning.hidden = !(limit > 0 && count >= limit);
        warning.textContent = 'Đã đạt giới hạn ' + limit + ' tài khoản. Hãy xóa bớt trước khi lưu tài khoản mới.';
      }
    }

    async function askRemove(name) {
      const sure = await confirmInPage('Xóa tài khoản?',
        'Tài khoản "' + name + '" sẽ bị xóa khỏi danh sách đã lưu. Bạn có chắc không?', 'Xóa');
      if (sure) callPage('removeAccount', name);
    }

    function row(name, index) {
      const buttons = [];
      if (options.withPlay) {
        buttons.push(el('button', { type: 'button', class: 'primary small play', text: 'Vào game',
          onclick: () => callPage('selectServer', name) }));
      }
      buttons.push(el('button', { type: 'button', class: 'danger small remove', text: 'Xóa',
        onclick: () => askRemove(name) }));
      return el('li', { dataset: { account: name } }, [
        el('div', { class: 'avatar', text: initialOf(name) }),
        el('div', { class: 'name', title: name, text: name }),
        el('div', { class: 'meta', text: '#' + (index + 1) }),
        el('div', { class: 'buttons' }, buttons),
      ]);
    }

    function message(text, withRetry) {
      const children = [text];
      if (withRetry) {
        children.push(el('div', {}, [el('button', { type: 'button', class: 'small retry', text: 'Thử lại',
          style: 'margin-top:10px', onclick: () => last && load(last.key, last.apiBaseUrl) })]));
      }
      list.replaceChildren(el('li', { class: 'empty' }, children));
    }

    function render() {
      const wanted = filter ? filter.value.trim().toLocaleLowerCase('vi') : '';
      const shown = names
        .map((name, index) => ({ name, index }))
        .filter((entry) => !wanted || entry.name.toLocaleLowerCase('vi').includes(wanted));
      if (!names.length) return message('Chưa có tài khoản nào được lưu.', false);
      if (!shown.length) return message('Không có tài khoản nào khớp với "' + filter.value.trim() + '".', false);
      list.replaceChildren(...shown.map((entry) => row(entry.name, entry.index)));
    }

    async function load(key, apiBaseUrl) {
      last = { key, apiBaseUrl };
      const isCurrent = ticket('accounts');
      message('Đang tải danh sách tài khoản…', false);
      try {
        const fetched = await fetchAccounts(apiBaseUrl, key);
        if (!isCurrent()) return;
        names = fetched;
        showUsage();
        render();
      } catch (error) {
        if (isCurrent()) message('Không tải được danh sách tài khoản.', true);
      }
    }

    if (filter) filter.addEventListener('input', render);

    return {
      show(key, title, notice, accountLimit, apiBaseUrl) {
        if (title) {
          setText('title', title);
          document.title = title;
        }
        const noticeBox = byId('notice');
        if (noticeBox) {
          noticeBox.textContent = notice || '';
          noticeBox.hidden = !notice;
        }
        limit = limitOf(accountLimit);
        load(key, apiBaseUrl);
      },
    };
  }

  window.AccountsView = Object.freeze({ create });
})();
