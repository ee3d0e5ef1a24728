/*
 * Defines the message texts as namespace-level constants that are built during static
 * initialisation. TToolMessages::format is static and relies on no other object, so it can run at
 * that point. The order of initialisation between source files is not fixed, so another file's
 * static initialiser must not read these texts: it could find one not yet constructed.
 */
#include "base/messages.h"

namespace vintra {

QString TToolMessages::format(const QString& input) {
  QString result = input;
  // Matches the two characters backslash and n; a real line feed already in the input is left
  // alone.
  return result.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
}

// The texts are kept with "\n" (backslash, n) as written and get their CR LF line breaks here,
// once, when the module starts.
const QString MsgConnectFailed = TToolMessages::format(QStringLiteral("Kết nối thất bại"));
// Adjacent literals are joined before format sees them, so a break appears where "\\n" is written,
// not where the source line ends.
const QString MsgInvalidData = TToolMessages::format(
    QStringLiteral("Dữ liệu không hợp lệ.\\nCó thể do phiên bản bạn đang sử dụng đã cũ.\\nVui lòng "
                   "update lên phiên bản mới nhất và thử lại"));
const QString MsgUnknownError = TToolMessages::format(QStringLiteral("Lỗi không xác định"));
const QString MsgWrongLogin = TToolMessages::format(QStringLiteral("Sai tên đăng nhập/mật khẩu"));
const QString MsgEmptyLogin =
    TToolMessages::format(QStringLiteral("Vui lòng nhập đầy đủ thông tin đăng nhập"));
const QString MsgMaintenance = TToolMessages::format(QStringLiteral("Game đang bảo trì"));
const QString MsgCaptchaRequired = TToolMessages::format(
    QStringLiteral("Bạn đã đăng nhập quá số lần quy định\\nVui lòng nhập mã xác nhận"));
const QString MsgConfirmQuitGame =
    TToolMessages::format(QStringLiteral("Đồng ý thoát khỏi trò chơi?"));
const QString MsgConfirmClearCache = TToolMessages::format(QStringLiteral(
    "Đồng ý xóa cache?\\n\\nXóa cache thường xuyên giúp game hoạt động ổn định hơn."));
const QString MsgConfirmLeaveGame =
    TToolMessages::format(QStringLiteral("Thao tác sẽ thoát game hiện tại?"));
// The text names the "Yes" button, so the two must change together.
const QString MsgUpdateRequired = TToolMessages::format(QStringLiteral(
    "Bạn cần cập nhật phiên bản mới để tiếp tục sử dụng\\nTool sẽ được tự động cập nhật sau khi "
    "nhấn \"Yes\".\\nLưu ý: Quá trình update sẽ tắt tất cả client tool đang hoạt động."));
const QString MsgUpdaterFailed = TToolMessages::format(
    QStringLiteral("Không thể khởi động trình cập nhật.\\nVui lòng tải phiên bản mới nhất và cài "
                   "đặt lại."));
const QString MsgAccountNotSaved = TToolMessages::format(
    QStringLiteral("Không lưu được thông tin tài khoản.\\nVui lòng kiểm tra ổ đĩa rồi thử lại."));
// The label [Báo Lỗi] is split over two literals here, so a search for the whole label misses this
// text.
const QString MsgUnexpectedError = TToolMessages::format(
    QStringLiteral("Có lỗi không mong muốn xảy ra.\\nBạn vui lòng mở lại tool và chọn vào nút [Báo "
                   "Lỗi] để gửi thông tin lỗi cho Admin."));
const QString MsgGameStartFailed =
    TToolMessages::format(QStringLiteral("Khởi động game thất bại\\nVui lòng báo lỗi thông qua "
                                         "tính năng [Báo Lỗi] hoặc liên hệ admin để được hỗ trợ."));

// Ends without a line break, so text appended to it needs its own separator.
const QString MsgFlashPlayerMissing = TToolMessages::format(
    QStringLiteral("Không khởi động được Vintra: thiếu trình phát Flash.\\nHãy cài đặt lại Vintra."));

}  // namespace vintra
