// What the two boss configuration pages share: reading configurations handed over by the
// launcher and moving between the list and the editor.
'use strict';
(function () {
  // One configuration in the shape the launcher sends ({id, name, buffs}); buff entries are texts.
  function configOf(value) {
    const source = value && typeof value === 'object' ? value : {};
    return {
      id: source.id === undefined || source.id === null ? '' : String(source.id),
      name: source.name === undefined || source.name === null ? '' : String(source.name),
      buffs: Array.isArray(source.buffs) ? source.buffs.map(String) : [],
    };
  }

  function configsOf(value) {
    return Array.isArray(value) ? value.map(configOf) : [];
  }

  function open(page) {
    location.href = page + '?t=' + VintraPage.cacheBuster();
  }

  window.BossPages = Object.freeze({ configOf, configsOf, open });
})();
