import flash.events.Event;
import flash.events.IOErrorEvent;
import flash.events.ProgressEvent;
import flash.events.SecurityErrorEvent;
import flash.net.Socket;
import flash.net.URLLoader;
import flash.net.URLRequest;

/**
	The game's own connection, as the real movie makes it: it reads the configuration named by the
	"config" FlashVar, opens the socket its <socket host port> element names, logs in with the
	player's name and game key ("LOGIN server user key"), and keeps the line alive with "PING n".
	The server answers "WELCOME greeting" or "REFUSED reason". Every change of state goes to
	onState as a line of text for the screen.
**/
class GameServer {
	static inline var HEARTBEAT_MS = 20000;

	public var state(default, null) = "Máy chủ game: chưa kết nối";

	var onState:String->Void;
	var socket:Socket;
	var received = "";
	var pings = 0;
	var timer:haxe.Timer;

	public function new(onState:String->Void) {
		this.onState = onState;
	}

	public function connect(configAddress:String, fallbackServerId:String, user:String, key:String):Void {
		if (configAddress == null || configAddress == "") return;
		show("Máy chủ game: đang đọc cấu hình…");
		var loader = new URLLoader();
		loader.addEventListener(Event.COMPLETE, function(_) {
			var socketNode:Xml = null;
			var serverId = fallbackServerId;
			try {
				var config = Xml.parse(Std.string(loader.data)).firstElement();
				for (node in config.elementsNamed("socket")) socketNode = node;
				for (node in config.elementsNamed("server")) serverId = node.get("id");
			} catch (error:Dynamic) {}
			if (socketNode == null) {
				show("Máy chủ game: cấu hình không có cổng kết nối");
				return;
			}
			open(socketNode.get("host"), Std.parseInt(socketNode.get("port")), serverId, user, key);
		});
		var failed = function(_) show("Máy chủ game: không đọc được cấu hình");
		loader.addEventListener(IOErrorEvent.IO_ERROR, failed);
		loader.addEventListener(SecurityErrorEvent.SECURITY_ERROR, failed);
		loader.load(new URLRequest(configAddress));
	}

	function open(host:String, port:Int, serverId:String, user:String, key:String):Void {
		show("Máy chủ game: đang kết nối " + host + ":" + port + "…");
		socket = new Socket();
		socket.addEventListener(Event.CONNECT, function(_) send("LOGIN " + serverId + " " + user + " " + key));
		socket.addEventListener(ProgressEvent.SOCKET_DATA, function(_) {
			received += socket.readUTFBytes(socket.bytesAvailable);
			var end = received.indexOf("\n");
			while (end >= 0) {
				answer(StringTools.trim(received.substr(0, end)));
				received = received.substr(end + 1);
				end = received.indexOf("\n");
			}
		});
		socket.addEventListener(Event.CLOSE, function(_) {
			stopHeartbeat();
			if (StringTools.startsWith(state, "Đã kết nối")) show("Máy chủ game: mất kết nối");
			else if (!StringTools.startsWith(state, "Máy chủ game từ chối")) show("Máy chủ game: không kết nối được");
		});
		var failed = function(_) {
			stopHeartbeat();
			show("Máy chủ game: không kết nối được");
		};
		socket.addEventListener(IOErrorEvent.IO_ERROR, failed);
		socket.addEventListener(SecurityErrorEvent.SECURITY_ERROR, failed);
		socket.connect(host, port);
	}

	function answer(line:String):Void {
		if (StringTools.startsWith(line, "WELCOME ")) {
			show("Đã kết nối máy chủ game - " + line.substr(8));
			timer = new haxe.Timer(HEARTBEAT_MS);
			timer.run = function() send("PING " + (++pings));
		} else if (StringTools.startsWith(line, "REFUSED ")) {
			show("Máy chủ game từ chối: " + line.substr(8));
		}
	}

	function send(line:String):Void {
		socket.writeUTFBytes(line + "\n");
		socket.flush();
	}

	function stopHeartbeat():Void {
		if (timer != null) timer.stop();
		timer = null;
	}

	function show(text:String):Void {
		state = text;
		onState(text);
	}
}
