import flash.display.GradientType;
import flash.display.Sprite;
import flash.geom.Matrix;
import flash.text.Font;
import flash.text.TextField;
import flash.text.TextFieldAutoSize;
import flash.text.TextFormat;

/**
	What the movie shows on its 1000 x 600 stage: a small battlefield under an evening sky and the
	state of the tool module in large lines of text.
**/
class Screen {
	static inline var WIDTH = 1000;
	static inline var HEIGHT = 600;
	static inline var GROUND = 500;

	var player:TextField;
	var server:TextField;
	var modules:TextField;
	var cookies:TextField;
	var gameKey:TextField;
	var bosses:TextField;
	var lastReceived:TextField;
	var lastSent:TextField;
	var autoCloneCode:TextField;
	var gameServer:TextField;

	var fontName:String;

	public function new(root:Sprite) {
		Font.registerFont(UiFont);
		fontName = new UiFont().fontName;
		drawScenery(root);
		label(root, "Gunny", 40, 18, 64, 0xFFC832);
		label(root, "Vintra tool module", 46, 100, 24, 0x9FD8FF);
		player = label(root, "", 40, 150, 24, 0xFFFFFF);
		server = label(root, "", 40, 186, 24, 0xFFFFFF);
		modules = label(root, "", 40, 226, 18, 0xC8F0C8);
		modules.autoSize = TextFieldAutoSize.NONE;
		modules.wordWrap = true;
		modules.width = 920;
		modules.height = 70;
		cookies = label(root, "", 40, 300, 22, 0xFFE0A0);
		gameKey = label(root, "", 40, 334, 22, 0xFFE0A0);
		bosses = label(root, "", 40, 368, 22, 0xFFE0A0);
		lastReceived = label(root, "", 40, 410, 26, 0xFF8080);
		lastSent = label(root, "", 40, 448, 20, 0xB0B0FF);
		autoCloneCode = label(root, "", 40, 474, 18, 0xFFFFFF);
		gameServer = label(root, "", 40, 530, 22, 0xFFFFFF);
		showCookies(-1);
		showGameKey(null);
		showBosses(-1);
		showLastReceived("");
		showLastSent("");
	}

	public function showPlayer(user:String, serverId:String):Void {
		player.text = "Người chơi: " + user;
		server.text = "Máy chủ: " + serverId;
	}

	public function showModules(names:Array<String>):Void {
		modules.text = "Mô-đun: " + names.join(", ");
	}

	public function showCookies(count:Int):Void {
		cookies.text = "Cookie: " + (count < 0 ? "chưa nhận" : count + " cookie");
	}

	public function showGameKey(key:String):Void {
		gameKey.text = "Khóa game: " + (key == null ? "chưa nhận" : key);
	}

	public function showBosses(count:Int):Void {
		bosses.text = "Cấu hình boss: " + (count < 0 ? "chưa nhận" : Std.string(count));
	}

	public function showLastReceived(event:String):Void {
		lastReceived.text = "Sự kiện cuối: " + (event == "" ? "-" : event);
	}

	public function showLastSent(event:String):Void {
		lastSent.text = "Đã gửi: " + (event == "" ? "-" : event);
	}

	public function showAutoCloneCode(code:Int):Void {
		autoCloneCode.text = "Chạy tự động: sẽ báo mã " + code;
	}

	public function showGameServer(state:String):Void {
		gameServer.text = state;
	}

	static function drawScenery(root:Sprite):Void {
		var sky = new Sprite();
		var box = new Matrix();
		box.createGradientBox(WIDTH, GROUND, Math.PI / 2);
		sky.graphics.beginGradientFill(GradientType.LINEAR, [0x102040, 0x3A3F8F, 0xC0607A], [1, 1, 1], [0, 150, 255], box);
		sky.graphics.drawRect(0, 0, WIDTH, GROUND);
		sky.graphics.endFill();
		sky.graphics.beginFill(0x2E5A2A);
		sky.graphics.drawRect(0, GROUND, WIDTH, HEIGHT - GROUND);
		sky.graphics.endFill();
		sky.graphics.lineStyle(4, 0x8FD16A);
		sky.graphics.moveTo(0, GROUND);
		sky.graphics.lineTo(WIDTH, GROUND);
		// The moon, and two players facing each other across the field.
		sky.graphics.lineStyle();
		sky.graphics.beginFill(0xFFF4C0);
		sky.graphics.drawCircle(880, 90, 40);
		sky.graphics.endFill();
		drawPlayer(sky, 620, 0x4FA3FF);
		drawPlayer(sky, 880, 0xFF6A4F);
		root.addChild(sky);
	}

	static function drawPlayer(canvas:Sprite, x:Float, colour:Int):Void {
		canvas.graphics.lineStyle(3, 0xFFFFFF);
		canvas.graphics.beginFill(colour);
		canvas.graphics.drawCircle(x, GROUND - 34, 30);
		canvas.graphics.endFill();
		canvas.graphics.beginFill(0xFFFFFF);
		canvas.graphics.drawCircle(x - 10, GROUND - 42, 6);
		canvas.graphics.drawCircle(x + 10, GROUND - 42, 6);
		canvas.graphics.endFill();
		canvas.graphics.lineStyle();
	}

	function label(root:Sprite, text:String, x:Float, y:Float, size:Int, colour:Int):TextField {
		var field = new TextField();
		field.embedFonts = true;
		field.defaultTextFormat = new TextFormat(fontName, size, colour);
		field.selectable = false;
		field.autoSize = TextFieldAutoSize.LEFT;
		field.x = x;
		field.y = y;
		field.text = text;
		root.addChild(field);
		return field;
	}
}
