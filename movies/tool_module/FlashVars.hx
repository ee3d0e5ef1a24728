/** The start-up variables the host page hands the movie, read once. **/
class FlashVars {
	var values:Map<String, String> = new Map();

	public function new(parameters:Dynamic) {
		if (parameters == null) return;
		for (name in Reflect.fields(parameters)) {
			values.set(name, Std.string(Reflect.field(parameters, name)));
		}
	}

	/** Whether the host passed the variable, even empty. **/
	public function has(name:String):Bool {
		return values.exists(name);
	}

	/** The variable's text, empty when it is missing. **/
	public function get(name:String):String {
		return values.exists(name) ? values.get(name) : "";
	}

	/** A whole number, or the fallback when the variable is missing or not a number. **/
	public function integer(name:String, fallback:Int):Int {
		var parsed = values.exists(name) ? Std.parseInt(values.get(name)) : null;
		return parsed == null ? fallback : parsed;
	}

	/** Every variable as one JSON object, keys sorted, so the text is the same on every run. **/
	public function toSortedJson():String {
		var names = [for (name in values.keys()) name];
		names.sort(function(a, b) return a < b ? -1 : (a > b ? 1 : 0));
		var fields = new Fields();
		for (name in names) fields.set(name, values.get(name));
		return fields.toJson();
	}

	/**
		The game server: the variable serverId when given, else the id in a config address of the
		form ".../game/ID/config.xml" (one host serving every server), else the first run of digits
		in the host name of the config address (each server has its own host), else empty.
	**/
	public function serverId():String {
		if (values.exists("serverId")) return values.get("serverId");
		var gamePath = ~/\/game\/([^\/?#]+)\/config\.xml/;
		if (gamePath.match(get("config"))) return gamePath.matched(1);
		var digits = ~/[0-9]+/;
		return digits.match(hostOf(get("config"))) ? digits.matched(0) : "";
	}

	static function hostOf(address:String):String {
		var rest = address;
		var scheme = rest.indexOf("://");
		if (scheme >= 0) rest = rest.substr(scheme + 3);
		var end = rest.length;
		for (stop in ["/", "?", "#"]) {
			var at = rest.indexOf(stop);
			if (at >= 0 && at < end) end = at;
		}
		rest = rest.substr(0, end);
		var user = rest.lastIndexOf("@");
		if (user >= 0) rest = rest.substr(user + 1);
		var port = rest.indexOf(":");
		return port >= 0 ? rest.substr(0, port) : rest;
	}
}
