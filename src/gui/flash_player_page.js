"use strict";
// Plays one movie for the native player control and carries the movie's script calls both ways:
// the host functions the control exposes forward each call to native code, and native code calls
// the movie's exported functions through vintraPlayer.call. The movie's own network goes through
// native code as well: its web requests (see movieFetch) and its sockets (see socketProxies).
(() => {
  window.RufflePlayer = { config: { polyfills: false, publicPath: "vintra-player://player/code/" } };

  let host = null;
  const waiting = [];
  let channelReady;
  const hostReady = new Promise((resolve) => { channelReady = resolve; });
  new QWebChannel(qt.webChannelTransport, (channel) => {
    host = channel.objects.flashHost;
    for (const [name, args] of waiting.splice(0)) host.flashCall(name, args);
    channelReady(host);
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

  function toBase64(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  }

  function joined(first, second) {
    const whole = new Uint8Array(first.length + second.length);
    whole.set(first);
    whole.set(second, first.length);
    return whole;
  }

  // Reads the framed answer native code writes (a head, pieces of the body, then the end or a
  // failure) as it arrives, and gives it to the movie as a streaming Response.
  function readAnswer(address) {
    return new Promise((resolve, reject) => {
      const xhr = new XMLHttpRequest();
      let controller = null;
      const body = new ReadableStream({ start(c) { controller = c; } });
      const decoder = new TextDecoder();
      let read = 0;
      let pending = new Uint8Array(0);
      let answered = false;
      let done = false;

      function fail(reason) {
        if (done) return;
        done = true;
        const error = new TypeError(reason);
        if (answered) controller.error(error);
        else reject(error);
        xhr.abort();
      }
      function answer(head) {
        if (head.status < 200 || head.status > 599) {
          fail("Unexpected status " + head.status + " from " + head.url);
          return;
        }
        const headers = new Headers();
        for (const [name, value] of head.headers) {
          try { headers.append(name, value); } catch (ignored) { /* a header a page may not set */ }
        }
        const nullBody = [204, 205, 304].includes(head.status);
        const response = new Response(nullBody ? null : body, { status: head.status, headers });
        Object.defineProperty(response, "url", { value: head.url });
        Object.defineProperty(response, "redirected", { value: head.redirected });
        answered = true;
        resolve(response);
      }
      function frame(type, payload) {
        if (type === 0x48 /* H */) {
          answer(JSON.parse(decoder.decode(payload)));
        } else if (type === 0x44 /* D */) {
          controller.enqueue(payload);
        } else if (type === 0x46 /* F */) {
          done = true;
          controller.close();
        } else {
          const failure = JSON.parse(decoder.decode(payload));
          fail((failure.kind === "security" ? "Security error: " : "") + failure.reason);
        }
      }
      function take() {
        const text = xhr.responseText;
        if (text.length > read) {
          const fresh = new Uint8Array(text.length - read);
          for (let i = 0; i < fresh.length; i++) fresh[i] = text.charCodeAt(read + i) & 0xff;
          read = text.length;
          pending = pending.length ? joined(pending, fresh) : fresh;
        }
        let offset = 0;
        while (!done && pending.length - offset >= 5) {
          const length = ((pending[offset + 1] << 24) >>> 0) + (pending[offset + 2] << 16) +
                         (pending[offset + 3] << 8) + pending[offset + 4];
          if (pending.length - offset - 5 < length) break;
          frame(pending[offset], pending.subarray(offset + 5, offset + 5 + length));
          offset += 5 + length;
        }
        pending = pending.slice(offset);
      }

      xhr.open("GET", address);
      // Each byte arrives as one character, so the answer can be read while it comes in.
      xhr.overrideMimeType("text/plain; charset=x-user-defined");
      xhr.onprogress = take;
      xhr.onload = () => {
        take();
        fail("The answer ended early");
      };
      xhr.onerror = () => fail("The answer could not be read");
      xhr.send();
    });
  }

  // The movie's web requests: native code makes them under the Flash Player's rules for a game
  // movie, so they need neither CORS headers nor the page's origin.
  async function movieFetch(request) {
    const body = request.method === "GET" || request.method === "HEAD"
      ? new Uint8Array(0) : new Uint8Array(await request.arrayBuffer());
    const channel = await hostReady;
    const description = {
      method: request.method, url: request.url, headers: [...request.headers], body: toBase64(body),
    };
    const address = await new Promise((resolve) => channel.openRequest(description, resolve));
    if (!address) throw new TypeError("The request was refused: " + request.url);
    return readAnswer(address);
  }

  const browserFetch = window.fetch.bind(window);
  window.fetch = (resource, init) => {
    const url = new URL(resource instanceof Request ? resource.url : String(resource), location.href);
    if (url.protocol === location.protocol) return schemeFetch(url.href);
    if (url.protocol === "http:" || url.protocol === "https:") return movieFetch(new Request(resource, init));
    return browserFetch(resource, init);
  };

  // The player looks each socket up by exact host and port, so every target native code allows
  // is declared, each with its own address on the native socket bridge.
  function socketProxies(sockets) {
    if (!sockets || !sockets.bridge) return [];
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

  let player = null;
  window.vintraPlayer = {
    // Movies reach a host function by evaluating its name in this page, so each becomes a global.
    exposeHostFunctions(names) {
      for (const name of names) window[name] = (...args) => { forward(name, args); };
    },
    load(options, sockets) {
      if (options.backgroundColor) document.body.style.background = options.backgroundColor;
      if (player) player.remove();
      player = window.RufflePlayer.newest().createPlayer();
      document.body.appendChild(player);
      player.ruffle().load({ ...options, socketProxy: socketProxies(sockets) })
        .catch((error) => console.error("Movie not loaded: " + error));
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
