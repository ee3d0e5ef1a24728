import flash.external.ExternalInterface;

/** The page around the player: the event channel and the log, both through ExternalInterface. **/
class Host {
	/** Called with every envelope text that goes out, after it went. **/
	public var onSent:String->Void = null;

	public function new() {}

	/** Exports a function to the page, unless the page does not let the movie script it. **/
	public function export(name:String, handler:Dynamic->Dynamic):Void {
		if (!ExternalInterface.available) return;
		try {
			ExternalInterface.addCallback(name, handler);
		} catch (error:Dynamic) {}
	}

	public function sendEvent(event:String, data:Dynamic):String {
		return sendEnvelope(JsonText.envelope(event, data));
	}

	public function sendEnvelope(text:String):String {
		call("_tool_client_msg", [text]);
		if (onSent != null) onSent(text);
		return text;
	}

	public function log(tag:String, message:String):Void {
		call("printLog", [tag, message]);
	}

	/** Runs a function expression in the page with one argument; null when that is not possible. **/
	public function evaluate(functionExpression:String, argument:String):Dynamic {
		if (!ExternalInterface.available) return null;
		try {
			return ExternalInterface.call(functionExpression, argument);
		} catch (error:Dynamic) {
			return null;
		}
	}

	// A page that forbids scripting makes the player throw; the movie then runs on alone.
	function call(name:String, arguments:Array<String>):Void {
		if (!ExternalInterface.available) return;
		try {
			if (arguments.length == 1) {
				ExternalInterface.call(name, arguments[0]);
			} else {
				ExternalInterface.call(name, arguments[0], arguments[1]);
			}
		} catch (error:Dynamic) {}
	}
}
