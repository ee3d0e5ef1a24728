import flash.Lib;
import flash.display.Loader;
import flash.events.Event;
import flash.events.IOErrorEvent;
import flash.events.MouseEvent;
import flash.events.ProgressEvent;
import flash.events.SecurityErrorEvent;
import flash.external.ExternalInterface;
import flash.net.Socket;
import flash.net.URLLoader;
import flash.net.URLLoaderDataFormat;
import flash.net.URLRequest;
import flash.net.URLRequestMethod;
import flash.net.URLVariables;
import flash.utils.ByteArray;

/**
	A movie that uses the network as a game does, for tests and benchmarks of the player's network.
	It reads the document named by its "config" FlashVar and then does what the document's <probe>
	element names, reporting each outcome through printLog(step, outcome):
	- asset: a picture shown with a Loader ("WIDTHxHEIGHT", or the error event's type);
	- allowedPost, deniedPost: a URL-encoded POST of message=Xin chào (the answer text, or the error);
	- socket, refusedSocket: a socket to socketHost on socketPort / refusedPort that sends "PING 1"
	  ("data:" and the first line answered, or the socket events seen);
	- unasked, clicked: the web page named by "page" opened in a new window ("sent"), at once with
	  "?unasked" added, and again, as it is, on every click on the stage.
	With the FlashVar mode=bench it instead times, in milliseconds, benchLoads loads of the address
	benchAsset ("load" for each) and benchPings round trips of "PING n" on the socket ("pings").
**/
class NetworkProbe {
	var parameters:Dynamic;

	static function main() {
		new NetworkProbe();
	}

	function new() {
		parameters = Lib.current.loaderInfo.parameters;
		load(Reflect.field(parameters, "config"), null, function(text) {
			report("config", "ok");
			var probe = Xml.parse(text).firstElement().elementsNamed("probe").next();
			if (Reflect.field(parameters, "mode") == "bench") bench(probe) else probeAll(probe);
		}, function(failure) report("config", failure));
	}

	function report(step:String, outcome:String):Void {
		ExternalInterface.call("printLog", step, outcome);
	}

	function load(url:String, message:Null<String>, done:Dynamic->Void, failed:String->Void,
			binary = false):Void {
		var loader = new URLLoader();
		if (binary) loader.dataFormat = URLLoaderDataFormat.BINARY;
		var request = new URLRequest(url);
		if (message != null) {
			request.method = URLRequestMethod.POST;
			var variables = new URLVariables();
			Reflect.setField(variables, "message", message);
			request.data = variables;
		}
		loader.addEventListener(Event.COMPLETE, function(_) done(loader.data));
		loader.addEventListener(IOErrorEvent.IO_ERROR, function(_) failed("ioError"));
		loader.addEventListener(SecurityErrorEvent.SECURITY_ERROR, function(_) failed("securityError"));
		loader.load(request);
	}

	// Each step runs when the probe names what it needs.
	function probeAll(probe:Xml):Void {
		if (probe.exists("asset")) showPicture(probe.get("asset"));
		for (step in ["allowedPost", "deniedPost"]) {
			if (!probe.exists(step)) continue;
			load(probe.get(step), "Xin chào", function(text) report(step, Std.string(text)),
				function(failure) report(step, failure));
		}
		var host = probe.get("socketHost");
		if (probe.exists("socketPort")) ping(host, Std.parseInt(probe.get("socketPort")), "socket");
		if (probe.exists("refusedPort")) ping(host, Std.parseInt(probe.get("refusedPort")), "refusedSocket");
		if (probe.exists("page")) openOnClick(probe.get("page"));
	}

	function showPicture(address:String):Void {
		var picture = new Loader();
		var info = picture.contentLoaderInfo;
		info.addEventListener(Event.COMPLETE, function(_) report("asset", info.width + "x" + info.height));
		info.addEventListener(IOErrorEvent.IO_ERROR, function(_) report("asset", "ioError"));
		info.addEventListener(SecurityErrorEvent.SECURITY_ERROR, function(_) report("asset", "securityError"));
		picture.load(new URLRequest(address));
		Lib.current.addChild(picture);
	}

	function openOnClick(page:String):Void {
		Lib.getURL(new URLRequest(page + "?unasked"), "_blank");
		report("unasked", "sent");
		Lib.current.stage.addEventListener(MouseEvent.CLICK, function(_) {
			Lib.getURL(new URLRequest(page), "_blank");
			report("clicked", "sent");
		});
	}

	function ping(host:String, port:Int, step:String):Void {
		var socket = new Socket();
		var seen = [];
		var received = "";
		socket.addEventListener(Event.CONNECT, function(_) {
			seen.push("connect");
			socket.writeUTFBytes("PING 1\n");
			socket.flush();
		});
		socket.addEventListener(ProgressEvent.SOCKET_DATA, function(_) {
			received += socket.readUTFBytes(socket.bytesAvailable);
			var end = received.indexOf("\n");
			if (end >= 0) {
				report(step, "data:" + received.substr(0, end));
				socket.close();
			}
		});
		socket.addEventListener(Event.CLOSE, function(_) {
			seen.push("close");
			report(step, seen.join(","));
		});
		socket.addEventListener(IOErrorEvent.IO_ERROR, function(_) report(step, "ioError"));
		socket.addEventListener(SecurityErrorEvent.SECURITY_ERROR, function(_) report(step, "securityError"));
		socket.connect(host, port);
	}

	function bench(probe:Xml):Void {
		var loads = Std.parseInt(probe.get("benchLoads"));
		var nextLoad = null;
		nextLoad = function(left:Int) {
			if (left == 0) {
				benchPings(probe.get("socketHost"), Std.parseInt(probe.get("socketPort")),
					Std.parseInt(probe.get("benchPings")));
				return;
			}
			var started = Lib.getTimer();
			load(probe.get("benchAsset"), null, function(data) {
				var bytes:ByteArray = data;
				report("load", (Lib.getTimer() - started) + " " + bytes.length);
				nextLoad(left - 1);
			}, function(failure) report("load", failure), true);
		};
		nextLoad(loads);
	}

	function benchPings(host:String, port:Int, count:Int):Void {
		var socket = new Socket();
		var received = "";
		var sent = 0;
		var started = 0;
		function send() {
			sent++;
			socket.writeUTFBytes("PING " + sent + "\n");
			socket.flush();
		}
		socket.addEventListener(Event.CONNECT, function(_) {
			started = Lib.getTimer();
			send();
		});
		socket.addEventListener(ProgressEvent.SOCKET_DATA, function(_) {
			received += socket.readUTFBytes(socket.bytesAvailable);
			while (received.indexOf("\n") >= 0) {
				received = received.substr(received.indexOf("\n") + 1);
				if (sent == count) {
					report("pings", Std.string(Lib.getTimer() - started));
					socket.close();
					return;
				}
				send();
			}
		});
		socket.addEventListener(IOErrorEvent.IO_ERROR, function(_) report("pings", "ioError"));
		socket.connect(host, port);
	}
}
