/*
 * Checks that format turns the two characters backslash and n into CR LF, and that the Msg
 * constants already hold the converted form. The first test feeds format directly; the other two
 * read just the finished constants, so a text that missed the conversion shows up there.
 */
#include "base/messages.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(TToolMessagesTest, TurnsBackslashNIntoCrLf) {
  EXPECT_EQ(TToolMessages::format(QStringLiteral("a\\nb\\n")), QStringLiteral("a\r\nb\r\n"));
  EXPECT_EQ(TToolMessages::format(QStringLiteral("\\n\\n")), QStringLiteral("\r\n\r\n"));
  // Only the pair backslash, n is a line break; other backslashes and real line feeds stay.
  EXPECT_EQ(TToolMessages::format(QStringLiteral("C:\\temp\nx\\")),
            QStringLiteral("C:\\temp\nx\\"));
}

TEST(MessageTableTest, HoldsTextsWithCrLfLineBreaks) {
  EXPECT_EQ(MsgUpdateRequired,
            QStringLiteral("Bạn cần cập nhật phiên bản mới để tiếp tục sử dụng\r\n"
                           "Tool sẽ được tự động cập nhật sau khi nhấn \"Yes\".\r\n"
                           "Lưu ý: Quá trình update sẽ tắt tất cả client tool đang hoạt động."));
  EXPECT_EQ(MsgConfirmClearCache,
            QStringLiteral("Đồng ý xóa cache?\r\n\r\n"
                           "Xóa cache thường xuyên giúp game hoạt động ổn định hơn."));
  EXPECT_EQ(MsgConnectFailed, QStringLiteral("Kết nối thất bại"));
}

TEST(MessageTableTest, NoTextKeepsAnUnconvertedLineBreak) {
  for (const QString* message :
       {&MsgConnectFailed, &MsgInvalidData, &MsgUnknownError, &MsgWrongLogin, &MsgEmptyLogin,
        &MsgMaintenance, &MsgCaptchaRequired, &MsgConfirmQuitGame, &MsgConfirmClearCache,
        &MsgConfirmLeaveGame, &MsgUpdateRequired, &MsgUnexpectedError, &MsgGameStartFailed}) {
    EXPECT_FALSE(message->isEmpty());
    EXPECT_FALSE(message->contains(QStringLiteral("\\n"))) << message->toStdString();
    // Equal counts mean that each line feed is the second half of a CR LF pair:
    // MsgConfirmClearCache has two line feeds and two pairs. A bare line feed would raise the left
    // count alone.
    EXPECT_EQ(message->count(QLatin1Char('\n')), message->count(QStringLiteral("\r\n")));
  }
}

}  // namespace
}  // namespace vintra
