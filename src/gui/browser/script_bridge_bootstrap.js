// Vintra's script objects as page globals, defined before the page's own scripts run.
// The QWebChannel client stays inside this function, so a page sees only the globals. Every method
// sends its call to the one native channel object as invoke(object, method, arguments), where the
// native side checks it strictly. Calls wait, in order, until the channel is ready and the native
// side has decided the page's load (pageSettled), and go out as soon as both hold: a call sent
// while the page is undecided would be refused.
(function () {
  /*@QWEBCHANNEL_JS@*/

  var objects = /*@SCRIPT_OBJECTS@*/;
  var bridge = null;
  var waiting = [];

  function send(object, method, args) {
    if (bridge === null) {
      waiting.push([object, method, args]);
    } else {
      bridge.invoke(object, method, args);
    }
  }

  // Each global is a frozen object on a read-only, non-configurable property: a page can neither
  // replace it nor change its methods.
  objects.forEach(function (entry) {
    var name = entry[0];
    var api = {};
    entry[1].forEach(function (method) {
      api[method] = function () {
        send(name, method, Array.prototype.slice.call(arguments));
      };
    });
    Object.defineProperty(window, name, {value: Object.freeze(api), enumerable: true});
  });

  new QWebChannel(qt.webChannelTransport, function (channel) {
    var native = channel.objects.scriptBridge;
    function sendWaitingCalls() {
      if (bridge !== null || !native.pageSettled) return;
      bridge = native;
      waiting.forEach(function (call) {
        bridge.invoke(call[0], call[1], call[2]);
      });
      waiting = [];
    }
    native.pageSettledChanged.connect(sendWaitingCalls);
    sendWaitingCalls();
  });
})();
