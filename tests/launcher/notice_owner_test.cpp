#include "launcher/notice_owner.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(NoticeOwnerTest, PrefersTheShowingGameWindowThenTheLauncherThenTheMasterForm) {
  EXPECT_EQ(ChooseNoticeOwner(true, true), NoticeOwner::GameWindow);
  EXPECT_EQ(ChooseNoticeOwner(true, false), NoticeOwner::GameWindow);
  EXPECT_EQ(ChooseNoticeOwner(false, true), NoticeOwner::Launcher);
  EXPECT_EQ(ChooseNoticeOwner(false, false), NoticeOwner::MasterForm);
}

}  // namespace
}  // namespace vintra
