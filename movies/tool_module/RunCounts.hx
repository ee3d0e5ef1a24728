/**
	How many automatic runs each user name has had in this launcher process. The player's own
	shared objects do not reach the page's storage in this host (nothing is written there), so
	they end with each game window. The count lives instead in the local storage of the page
	around the player: every player of the process has the same in-memory browser profile and the
	same origin, so a count goes on from one game window to the next until the process ends.
**/
class RunCounts {
	// Reads and raises the count of the name given; the name is an argument, never script text.
	static inline var COUNT_RUN = "(function (user) {"
		+ " var key = 'vintra.autoCloneRuns/' + user;"
		+ " var earlier = Number(localStorage.getItem(key)) || 0;"
		+ " localStorage.setItem(key, String(earlier + 1));"
		+ " return earlier; })";

	/** Counts a new run of the user name; gives how many runs it had before this one. **/
	public static function countRun(host:Host, user:String):Int {
		var earlier:Dynamic = host.evaluate(COUNT_RUN, user);
		// Without the page's storage every run counts as the first one.
		return Std.isOfType(earlier, Float) ? Std.int(earlier) : 0;
	}
}
