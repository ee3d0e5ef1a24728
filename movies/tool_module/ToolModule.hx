import flash.Lib;

/**
	A stand-in for the game's tool module: it announces its modules, asks the host for the
	publisher cookies and the game key, answers the sale list request, reports an automatic run's
	result, and shows on screen what it got. "_tool_cue" lets a tester make it send any event.
	With the FlashVar autoClone "1" the run is automatic: after autoCloneDelay milliseconds it
	reports the code that AutoCloneCode chooses, which testers set through autoCloneCode or
	through the digits that end the user name ("clone_10": 1 on the first run, then 0).
**/
class ToolModule {
	static inline var DEFAULT_AUTO_CLONE_DELAY = 2500;

	var host = new Host();
	var vars:FlashVars;
	var screen:Screen;
	var serverId:String;
	var resultCode:Int;
	var gameServer:GameServer;

	static function main() {
		new ToolModule();
	}

	function new() {
		vars = new FlashVars(Lib.current.loaderInfo.parameters);
		serverId = vars.serverId();
		screen = new Screen(Lib.current);
		screen.showPlayer(vars.get("user"), serverId);
		host.onSent = function(text) screen.showLastSent(eventNameOf(text));

		host.export("_tool_server_msg", onServerMessage);
		host.export("_tool_cue", onCue);

		host.log("flashVars", vars.toSortedJson());
		for (name in CannedEvents.moduleNames) {
			host.sendEvent("moduleLoaded", new Fields().set("name", name));
		}
		screen.showModules(CannedEvents.moduleNames);
		host.sendEvent("initZingCookie", new Fields());
		host.sendEvent("getGameKey", new Fields().set("serverId", serverId));
		gameServer = new GameServer(screen.showGameServer);
		gameServer.connect(vars.get("config"), serverId, vars.get("user"), vars.get("key"));

		// The code a cued autoCloneResult sends too; only an automatic run counts as a run.
		var automatic = vars.get("autoClone") == "1";
		resultCode = automatic ? AutoCloneCode.forRun(vars, host) : vars.integer("autoCloneCode", 0);
		if (automatic) {
			screen.showAutoCloneCode(resultCode);
			var delay = vars.integer("autoCloneDelay", DEFAULT_AUTO_CLONE_DELAY);
			haxe.Timer.delay(function() {
				host.sendEvent("autoCloneResult", new Fields().set("value", resultCode));
			}, delay < 0 ? 0 : delay);
		}
	}

	// One event from the host. It is echoed to the log before anything else happens, so a tester
	// sees exactly what arrived even when the text cannot be read.
	function onServerMessage(text:Dynamic):Dynamic {
		var received = Std.string(text);
		host.log("received", received);
		var envelope:Dynamic = parseObject(received);
		if (envelope == null || !Std.isOfType(envelope.event, String)) {
			host.log("error", "not an event: " + received);
			return null;
		}
		var event:String = envelope.event;
		var data:Dynamic = envelope.data;
		switch (event) {
			case "initZingCookie":
				screen.showCookies(Std.isOfType(data, Array) ? (data : Array<Dynamic>).length : 0);
			case "initGameKey":
				screen.showGameKey(Std.string(data));
			case "flashSaleLoadList":
				host.sendEvent("sendSaleItemsList", CannedEvents.saleItems());
			case "worldBossConfig":
				var buffs:Dynamic = data == null ? null : Reflect.field(data, "bossConfigBuffs");
				screen.showBosses(Std.isOfType(buffs, Array) ? (buffs : Array<Dynamic>).length : 0);
			default:
		}
		screen.showLastReceived(event);
		return null;
	}

	// A JSON object holding "event" goes out as it is; any other text is an event name sent with
	// its canned data. Returns the envelope text that was sent.
	function onCue(cue:Dynamic):Dynamic {
		var text = StringTools.trim(Std.string(cue));
		// The game connection's state, for testers: logged, not sent as an event.
		if (text == "gameServerState") {
			host.log("gameServer", gameServer.state);
			return null;
		}
		var parsed:Dynamic = parseObject(text);
		if (parsed != null && Reflect.hasField(parsed, "event")) return host.sendEnvelope(text);
		return host.sendEvent(text, CannedEvents.dataFor(text, serverId, resultCode));
	}

	static function parseObject(text:String):Dynamic {
		if (!StringTools.startsWith(text, "{")) return null;
		try {
			return haxe.Json.parse(text);
		} catch (error:Dynamic) {
			return null;
		}
	}

	static function eventNameOf(envelopeText:String):String {
		var envelope:Dynamic = parseObject(envelopeText);
		return envelope == null ? "" : Std.string(envelope.event);
	}
}
