/**
	The code an automatic run reports in its autoCloneResult event; 0 means success. Testers and
	the demo choose it in one of these ways:
	- the FlashVar autoCloneCode, when given, is the code of every run;
	- otherwise a user name that ends in "_" and digits only, as "clone_1110" or "c_10", reports
	  those digits in turn, one per automatic run of that name in the launcher process: the first
	  run of "c_10" reports 1, the second 0, and every later run the last digit again;
	- any other user name reports 0.
	The game window never passes autoCloneCode, so the user names of the saved accounts decide
	the results of a whole automatic run.
**/
class AutoCloneCode {
	/** The code of the automatic run starting now; counts the run when its name holds the codes. **/
	public static function forRun(vars:FlashVars, host:Host):Int {
		if (vars.has("autoCloneCode")) return vars.integer("autoCloneCode", 0);
		var user = vars.get("user");
		var codes = codesIn(user);
		if (codes == "") return 0;
		var earlier = RunCounts.countRun(host, user);
		return Std.parseInt(codes.charAt(earlier < codes.length ? earlier : codes.length - 1));
	}

	// The digits after the last "_" of the name, or empty when anything else follows it.
	static function codesIn(user:String):String {
		var last = user.lastIndexOf("_");
		var tail = last < 0 ? "" : user.substr(last + 1);
		return ~/^[0-9]+$/.match(tail) ? tail : "";
	}
}
