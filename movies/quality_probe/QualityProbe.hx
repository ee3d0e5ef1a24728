import flash.Lib;
import flash.events.Event;
import flash.external.ExternalInterface;

/**
	A movie for tests of the player's picture quality. It reports the quality its stage plays at
	through printLog("quality", QUALITY) when it starts and whenever that quality changes.
**/
class QualityProbe {
	static function main() {
		var reported = "";
		Lib.current.addEventListener(Event.ENTER_FRAME, function(_) {
			var quality:String = cast Lib.current.stage.quality;
			if (quality == reported) return;
			reported = quality;
			ExternalInterface.call("printLog", "quality", quality);
		});
	}
}
