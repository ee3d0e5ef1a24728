"use strict";
// Plays one movie for the native player control and carries the movie's script calls both ways:
// the host functions the control exposes forward each call to native code, and native code calls
// the movie's exported functions through vintraPlayer.call.
(() => {
  window.RufflePlayer = { config: { polyfills: false, publicPath: "vintra-player://player/code/" } };

  // This browser's fetch refuses custom schemes, while XMLHttpRequest serves them. The player
  // fetches its code and the movie from this page's own scheme, so those requests go through XHR.
  const browserFetch = window.fetch.bind(window);
  window.fetch = (resource, init) => {
    const url = new URL(resource instanceof Request ? resource.url : String(resource), location.href);
    if (url.protocol !== location.protocol) return browserFetch(resource, init);
    return new Promise((resolve, reject) => {
      const request = new XMLHttpRequest();
      request.open("GET", url.href);
      request.responseType = "arraybuffer";
      request.onload = () => resolve(new Response(request.response, {
        status: request.status || 200,
        headers: { "Content-Type": request.getResponseHeader("Content-Type") || "" },
      }));
      request.onerror = () => reject(new TypeError("Failed to fetch " + url.href));
      request.send();
    });
  };

  let host = null;
  const waiting = [];
  new QWebChannel(qt.webChannelTransport, (channel) => {
    host = channel.objects.flashHost;
    for (const [name, args] of waiting.splice(0)) host.flashCall(name, args);
  });
  function forward(name, args) {
    if (host) host.flashCall(name, args);
    else waiting.push([name, args]);
  }

  let player = null;
  window.vintraPlayer = {
    // Movies reach a host function by evaluating its name in this page, so each becomes a global.
    exposeHostFunctions(names) {
      for (const name of names) window[name] = (...args) => { forward(name, args); };
    },
    load(options) {
      if (options.backgroundColor) document.body.style.background = options.backgroundColor;
      if (player) player.remove();
      player = window.RufflePlayer.newest().createPlayer();
      document.body.appendChild(player);
      player.ruffle().load(options).catch((error) => console.error("Movie not loaded: " + error));
    },
    play() {
      if (player) player.ruffle().resume();
    },
    call(name, args) {
      if (player && typeof player[name] === "function") player[name](...args);
      else console.warn("The movie exports no function " + name);
    },
  };
})();
