"use strict";
// Plays one movie for the native player control and carries the movie's script calls both ways:
// the host functions the control exposes forward each call to native code, and native code calls
// the movie's exported functions through vintraPlayer.call. The movie's own network goes through
// native code as well: its web requests (see network) and its sockets (see socketProxies).
(() => {
  window.RufflePlayer = { config: { polyfills: false, publicPath: "vintra-player://player/code/" } };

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

  // Reads an address of this page's own scheme, which this browser's fetch refuses but XHR serves.
  function schemeFetch(url) {
    return new Promise((resolve, reject) => {
      const request = new XMLHttpRequest();
      request.open("GET", url);
      request.responseType = "arraybuffer";
      request.onload = () => resolve(new Response(request.response, {
        status: request.status || 200,
        headers: { "Content-Type": request.getResponseHeader("Content-Type") || "" },
      }));
      request.onerror = () => reject(new TypeError("Failed to fetch " + url));
      request.send();
    });
  }

  const browserFetch = window.fetch.bind(window);

  // The movie's web requests: native code makes them under the Flash Player's rules for a game
  // movie, so they need neither CORS headers nor the page's origin. Each goes to the player's own
  // request server on 127.0.0.1 (MovieRequestServer): a line of JSON describing it, then its body.
  // The real answer's head comes back in a header and its body as the body. The movie gets the
  // carried answer itself, its status, headers, final address and redirect flag made the real
  // ones: its body then streams from the browser's own network, where a Response wrapped around
  // it would be read chunk by chunk through script.
  const network = {
    address: null,

    async fetch(request) {
      const body = request.method === "GET" || request.method === "HEAD"
        ? null : new Uint8Array(await request.arrayBuffer());
      if (!this.address) throw new TypeError("The player has no network: " + request.url);
      const described = JSON.stringify({ method: request.method, url: request.url, headers: [...request.headers] });
      let carried;
      try {
        carried = await browserFetch(this.address, {
          method: "POST", body: posted(described, body), cache: "no-store",
        });
      } catch (error) {
        throw new TypeError("The player's network failed: " + request.url);
      }
      const failure = carried.headers.get("X-Movie-Failure");
      if (failure !== null) {
        const { kind, reason } = JSON.parse(decodeURIComponent(failure));
        throw new TypeError((kind === "security" ? "Security error: " : "") + reason);
      }
      const head = JSON.parse(decodeURIComponent(carried.headers.get("X-Movie-Answer")));
      if (head.status < 200 || head.status > 599) {
        throw new TypeError("Unexpected status " + head.status + " from " + request.url);
      }
      const headers = new Headers();
      for (const [name, value] of head.headers) {
        try { headers.append(name, value); } catch (ignored) { /* a header a page may not set */ }
      }
      const real = {
        status: { value: head.status },
        ok: { value: head.status <= 299 },
        statusText: { value: "" },
        headers: { value: headers },
        url: { value: head.url },
        redirected: { value: head.redirected },
      };
      if ([204, 205, 304].includes(head.status)) real.body = { value: null };
      return Object.defineProperties(carried, real);
    },
  };

  // What the request server reads: the line describing the request, then its body. Bytes rather
  // than a Blob, which the browser would first store and then read back.
  function posted(described, body) {
    const line = new TextEncoder().encode(described + "\n");
    if (!body) return line;
    const whole = new Uint8Array(line.length + body.length);
    whole.set(line);
    whole.set(body, line.length);
    return whole;
  }

  window.fetch = (resource, init) => {
    const url = new URL(resource instanceof Request ? resource.url : String(resource), location.href);
    if (url.protocol === location.protocol) return schemeFetch(url.href);
    if (url.protocol === "http:" || url.protocol === "https:") return network.fetch(new Request(resource, init));
    return browserFetch(resource, init);
  };

  // The player looks each socket up by exact host and port, so every target native code allows
  // is declared, each with its own address on the native bridge.
  function socketProxies(sockets) {
    const proxies = [];
    const add = (host, port) => proxies.push({
      host, port, proxyUrl: sockets.bridge + encodeURIComponent(host) + "/" + port,
    });
    for (const target of sockets.named) add(target.host, target.port);
    for (const [first, last] of sockets.homePorts) {
      for (let port = first; port <= last; port++) add(sockets.homeHost, port);
    }
    return proxies;
  }

  // The picture qualities of the player's right-click menu, in the order it lists them.
  const menuQualities = ["low", "medium", "high"];

  // The player's own right-click menu items, opened out of sight: the menu is opened and closed
  // within one task, so it is never drawn.
  function openPlayerMenu() {
    player.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true, composed: true }));
    return [...player.shadowRoot.querySelectorAll("#context-menu > li")];
  }
  function closePlayerMenu() {
    document.documentElement.dispatchEvent(new MouseEvent("click", { bubbles: true }));
  }

  // The menu's low, medium and high items, as the Ruffle that flash-player/package-lock.json pins
  // (0.6.0) lists them: three items in a row after a separator or at the top, the quality playing
  // marked and unavailable, the other two available. A quality other than these three (best)
  // marks none of them, and a movie's own menu may leave them out.
  function qualityItems(entries) {
    const isItem = (entry) => entry && entry.classList.contains("menu-item");
    const fits = (entry) => isItem(entry) &&
      entry.classList.contains("checked") === entry.classList.contains("disabled");
    for (let first = 0; first + 3 <= entries.length; first++) {
      const three = entries.slice(first, first + 3);
      const marked = three.filter((entry) => entry.classList.contains("checked")).length;
      if ((first === 0 || !isItem(entries[first - 1])) && three.every(fits) && marked === 1) return three;
    }
    return null;
  }

  // Ruffle takes the quality given to load() only when a movie starts. The movie playing changes
  // it the one way the player offers, the quality items of its right-click menu, as the user does.
  // The movie's stage then plays at that quality; Ruffle smooths its shapes by it where it draws
  // with WebGL 2 or WebGPU (its Canvas 2D and WebGL 1 drawing keep one smoothing throughout).
  function changeQuality(name) {
    const items = qualityItems(openPlayerMenu());
    const item = items ? items[menuQualities.indexOf(name)] : null;
    if (!item) {
      closePlayerMenu();
      console.warn("The player's menu offers no picture quality " + name);
    } else if (item.classList.contains("disabled")) {
      closePlayerMenu();  // the quality playing already
    } else {
      item.click();  // closes the menu too
    }
  }

  let player = null;
  let movieStarted = false;
  let waitingQuality = null;
  window.vintraPlayer = {
    // Movies reach a host function by evaluating its name in this page, so each becomes a global.
    exposeHostFunctions(names) {
      for (const name of names) window[name] = (...args) => { forward(name, args); };
    },
    // `bridge` is the player's native network (MovieNetwork::prepare()).
    load(options, bridge) {
      network.address = bridge.requests;
      if (options.backgroundColor) document.body.style.background = options.backgroundColor;
      if (player) player.remove();
      player = window.RufflePlayer.newest().createPlayer();
      movieStarted = false;
      waitingQuality = null;
      // The movie's first frame is set up right after its header is read, which this event tells.
      player.addEventListener("loadeddata", () => setTimeout(() => {
        movieStarted = true;
        if (waitingQuality) changeQuality(waitingQuality);
        waitingQuality = null;
      }));
      document.body.appendChild(player);
      player.ruffle().load({ ...options, socketProxy: socketProxies(bridge) })
        .catch((error) => console.error("Movie not loaded: " + error));
    },
    // `name` is "low", "medium" or "high"; it applies to the movie playing, or once it starts.
    setQuality(name) {
      if (!player) return;
      if (movieStarted) changeQuality(name);
      else waitingQuality = name;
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
