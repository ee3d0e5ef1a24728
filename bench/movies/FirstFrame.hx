import flash.external.ExternalInterface;

// A movie whose first frame calls its host once, so a host can time how long its player takes
// from being handed the movie to running it.
class FirstFrame {
  static function main() {
    ExternalInterface.call("printLog", "ready", "1");
  }
}
