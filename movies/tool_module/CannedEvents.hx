/** Fixed data for the events the movie can be told to send, and the sale items it offers. **/
class CannedEvents {
	/** The modules this movie announces, in the order the host's menu table lists them. **/
	public static var moduleNames(default, never):Array<String> = [
		"CleanBag", "SilentlyDig", "WidenAngle", "AimBot", "FlashSaleHelper", "AutoUnlockBag",
		"WidenTurnTime", "AutoWorldBoss", "FastStrength", "FastWasteRecycle", "DestroyExp", "CheatSpeed"
	];

	public static function saleItems():Array<Fields> {
		return [
			saleItem("Đá Cường Hóa cấp 4", "1", "11023"),
			saleItem("Cánh Thiên Thần (7 ngày)", "2", "7015"),
			saleItem("Rương Vàng May Mắn", "3", "112104"),
		];
	}

	/** The data sent with an event name; events without canned data get an empty object. **/
	public static function dataFor(event:String, serverId:String, autoCloneCode:Int):Dynamic {
		return switch (event) {
			case "addDynamicMenuItem":
				new Fields().set("caption", "Tự động câu cá").set("id", 101).set("toggleMode", true)
					.set("event", "autoFishing");
			case "updateDynamicMenuItem":
				new Fields().set("id", 101).set("remove", false).set("enable", true).set("visible", true)
					.set("checked", true);
			case "changeGameQuality":
				new Fields().set("value", 2);
			case "showNativeMessage":
				// A reverse solidus and the letter n: the host turns that pair into a line break.
				new Fields().set("value", "Xin chào\\nVintra");
			case "saveWorldBossConfig":
				new Fields().set("bossConfigId", "6F9619FF-8B86-D011-B42D-00C04FC964FF")
					.set("bossConfigAutoJoin", true).set("bossConfigAutoRevive", false)
					.set("bossConfigMode", 1).set("bossGoodsIndex", 2).set("bossGoodsAmount", 500);
			case "autoCloneResult":
				new Fields().set("value", autoCloneCode);
			case "sendSaleItemsList":
				saleItems();
			case "moduleLoaded":
				new Fields().set("name", "CleanBag");
			case "getGameKey":
				new Fields().set("serverId", serverId);
			default:
				new Fields();
		}
	}

	static function saleItem(name:String, bagId:String, templateId:String):Fields {
		return new Fields().set("name", name).set("bagId", bagId).set("templateId", templateId);
	}
}
