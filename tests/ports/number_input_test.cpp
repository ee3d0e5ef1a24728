/*
 * Swaps the process-wide object behind numberInput() and checks what a question then does. With
 * nothing installed, a question is logged and counts as cancelled; the scripted fake answers from
 * its queue and keeps what it was asked. Each test puts the earlier object back, because later
 * tests in the same process share it.
 */
#include "ports/number_input.h"

#include <gtest/gtest.h>

#include "support/fake_os_services.h"
#include "support/logged_entries.h"
#include "support/scripted_number_input.h"

namespace vintra {
namespace {

TEST(NumberInputTest, WithoutAScreenQuestionsAreLoggedAndCancelled) {
  ScopedOsServices os;
  auto previous = installNumberInput(nullptr);

  double value = 6;
  EXPECT_FALSE(numberInput().NumInputBox(nullptr, "Tăng thời gian turn", "Nhập thời gian turn:", 1,
                                         6, 1, value));
  // A cancelled question leaves the caller's variable as it was, here 6.
  EXPECT_DOUBLE_EQ(value, 6);

  installNumberInput(std::move(previous));
  EXPECT_EQ(JoinedLines(LoggedEntries()),
            "Number question cancelled: Tăng thời gian turn: Nhập thời gian turn:");
}

TEST(NumberInputTest, TheScriptedFakeAnswersInTurnAndRecordsEachQuestion) {
  NumberInput* before = &numberInput();
  {
    ScopedNumberInput input;
    input->queueNumber(1.7);
    input->queueCancel();
    double speed = 1;
    EXPECT_TRUE(numberInput().NumInputBox(nullptr, "Cheat Speed", "Nhập tỉ lệ cheat speed", 0.4, 10,
                                          0.1, speed));
    EXPECT_DOUBLE_EQ(speed, 1.7);
    for (int cancelled = 0; cancelled < 2; ++cancelled) {  // queued, then an empty queue
      EXPECT_FALSE(numberInput().NumInputBox(nullptr, "Cheat Speed", "Nhập tỉ lệ cheat speed", 0.4,
                                             10, 0.1, speed));
      EXPECT_DOUBLE_EQ(speed, 1.7);
    }
    ASSERT_EQ(input->asked().size(), 3U);
    EXPECT_EQ(input->asked()[0],
              (AskedNumber{nullptr, "Cheat Speed", "Nhập tỉ lệ cheat speed", 0.4, 10, 0.1, 1}));
    // The second question was opened with 1.7, the answer to the first, while the first record
    // still holds the starting 1.
    EXPECT_DOUBLE_EQ(input->asked()[1].value, 1.7);
  }
  EXPECT_EQ(&numberInput(), before);
}

}  // namespace
}  // namespace vintra
