/**
	The font every text on screen uses, embedded so that Vietnamese letters show the same in
	every player: printable ASCII, Latin-1 and the Vietnamese letters. The font file is found on
	the class path the build adds.
**/
@:font("DejaVuSans.ttf", " -~¡-ÿĂăĐđĨĩŨũƠơƯưẠ-ỹ")
class UiFont extends flash.text.Font {}
