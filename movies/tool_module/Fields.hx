/** A JSON object whose keys are written in the order they were set. **/
class Fields {
	var keys:Array<String> = [];
	var values:Array<Dynamic> = [];

	public function new() {}

	public function set(key:String, value:Dynamic):Fields {
		var at = keys.indexOf(key);
		if (at >= 0) {
			values[at] = value;
		} else {
			keys.push(key);
			values.push(value);
		}
		return this;
	}

	public function toJson():String {
		var members = [for (i in 0...keys.length) JsonText.quote(keys[i]) + ":" + JsonText.write(values[i])];
		return "{" + members.join(",") + "}";
	}
}
