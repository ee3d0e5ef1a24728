/**
	Compact JSON text written by hand, so that object keys keep the order in which they were
	added (the player's own objects enumerate their keys in no fixed order).
**/
class JsonText {
	/** A JSON string literal: quotation mark, reverse solidus and control characters escaped. **/
	public static function quote(text:String):String {
		var out = new StringBuf();
		out.addChar('"'.code);
		for (i in 0...text.length) {
			var c = text.charCodeAt(i);
			switch (c) {
				case '"'.code: out.add('\\"');
				case '\\'.code: out.add('\\\\');
				case 8: out.add('\\b');
				case 9: out.add('\\t');
				case 10: out.add('\\n');
				case 12: out.add('\\f');
				case 13: out.add('\\r');
				default:
					if (c < 0x20) {
						out.add('\\u' + StringTools.hex(c, 4));
					} else {
						out.addChar(c);
					}
			}
		}
		out.addChar('"'.code);
		return out.toString();
	}

	/** Writes strings, numbers, Booleans, null, arrays and Fields objects. **/
	public static function write(value:Dynamic):String {
		if (value == null) return "null";
		if (Std.isOfType(value, String)) return quote(value);
		if (Std.isOfType(value, Bool)) return value ? "true" : "false";
		if (Std.isOfType(value, Int) || Std.isOfType(value, Float)) return Std.string(value);
		if (Std.isOfType(value, Fields)) return (value : Fields).toJson();
		if (Std.isOfType(value, Array)) {
			var items:Array<Dynamic> = value;
			return "[" + [for (item in items) write(item)].join(",") + "]";
		}
		throw "cannot write " + Std.string(value) + " as JSON";
	}

	/** The envelope every event travels in: {"event":name,"data":data}. **/
	public static function envelope(event:String, data:Dynamic):String {
		return new Fields().set("event", event).set("data", data).toJson();
	}
}
