import flash.events.TimerEvent;
import flash.external.ExternalInterface;
import flash.utils.Timer;

/**
	A movie for tests of a player that keeps playing out of sight. A timer of 100 ms reports each
	of its ticks through printLog("tick", COUNT).
**/
class TimerProbe {
	static function main() {
		var ticks = 0;
		var timer = new Timer(100);
		timer.addEventListener(TimerEvent.TIMER, function(_) {
			ticks++;
			ExternalInterface.call("printLog", "tick", ticks);
		});
		timer.start();
	}
}
