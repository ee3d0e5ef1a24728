/*
 * Pins the number and the message of each TZingAPIResult listed in one table. The casts fix the
 * enumerators' order, so moving one, or inserting one before the last, fails here. Success,
 * UnknownServer and Unauthorized have an empty message.
 */
#include "login/zing_api_result.h"

#include <gtest/gtest.h>

#include "base/messages.h"

namespace vintra {
namespace {

struct ResultCase {
  TZingAPIResult result;
  int ordinal;
  QString message;
};

// An enumerator added at the end needs a row of its own, as nothing here counts them.
TEST(ZingApiResultTest, OrderAndMessagesOfEveryResult) {
  const ResultCase cases[] = {
      {TZingAPIResult::Success, 0, {}},
      {TZingAPIResult::UnknownServer, 1, {}},
      {TZingAPIResult::Maintainance, 2, "Game đang bảo trì"},
      {TZingAPIResult::Unauthorized, 3, {}},
      {TZingAPIResult::ConnectionFail, 4, "Kết nối thất bại"},
      {TZingAPIResult::EmptyLogin, 5, "Vui lòng nhập đầy đủ thông tin đăng nhập"},
      {TZingAPIResult::WrongLogin, 6, "Sai tên đăng nhập/mật khẩu"},
      {TZingAPIResult::CaptchaRequired, 7,
       "Bạn đã đăng nhập quá số lần quy định\r\nVui lòng nhập mã xác nhận"},
      {TZingAPIResult::Unknown, 8, "Lỗi không xác định"},
  };
  for (const ResultCase& c : cases) {
    EXPECT_EQ(static_cast<int>(c.result), c.ordinal);
    EXPECT_EQ(ZingResultMessage(c.result), c.message) << c.ordinal;
  }
}

}  // namespace
}  // namespace vintra
