#include "base/threads.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <future>
#include <vector>

namespace vintra {
namespace {

// Generous: a broken hop fails the test instead of hanging it, while a slow machine still passes.
constexpr std::chrono::seconds kDeadline{30};

// Runs the UI thread's event loop until `done` holds or the deadline passes.
bool processEventsUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(kDeadline);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

TEST(RunOnUiTest, RunsAtOnceOnTheUiThread) {
  bool ran = false;
  runOnUi([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(RunOnUiTest, StepsFromThePoolRunOnTheUiThreadInQueueOrderWithoutBlockingTheCaller) {
  constexpr int kSteps = 50;
  std::vector<int> order;
  std::vector<QThread*> threads;
  std::promise<void> queued;

  runInPool([&] {
    for (int i = 0; i < kSteps; ++i) {
      runOnUi([&order, &threads, i] {
        order.push_back(i);
        threads.push_back(QThread::currentThread());
      });
    }
    queued.set_value();
  });

  // The UI thread runs no events while it waits here, so a caller that waited for its steps
  // would never get to set the promise.
  ASSERT_EQ(queued.get_future().wait_for(kDeadline), std::future_status::ready);
  EXPECT_TRUE(order.empty());

  ASSERT_TRUE(processEventsUntil([&] { return order.size() == static_cast<size_t>(kSteps); }));
  for (int i = 0; i < kSteps; ++i) {
    EXPECT_EQ(order[i], i);
    EXPECT_EQ(threads[i], QCoreApplication::instance()->thread());
  }
}

TEST(RunOnUiAfterTest, AskedFromThePoolTheStepRunsOnTheUiThreadOnlyOnceTheDelayHasPassed) {
  constexpr std::chrono::milliseconds kDelay{200};
  QThread* ranOn = nullptr;
  QElapsedTimer sinceAsked;
  qint64 waited = -1;
  std::promise<void> asked;
  runInPool([&] {
    sinceAsked.start();
    runOnUiAfter(kDelay, [&] {
      ranOn = QThread::currentThread();
      waited = sinceAsked.elapsed();
    });
    asked.set_value();
  });
  ASSERT_EQ(asked.get_future().wait_for(kDeadline), std::future_status::ready);
  ASSERT_TRUE(processEventsUntil([&] { return ranOn != nullptr; }));
  EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
  EXPECT_GE(waited, kDelay.count());
}

TEST(RunInPoolTest, RunsTheTaskOffTheUiThread) {
  std::promise<QThread*> ranOn;
  runInPool([&] { ranOn.set_value(QThread::currentThread()); });
  auto result = ranOn.get_future();
  ASSERT_EQ(result.wait_for(kDeadline), std::future_status::ready);
  EXPECT_NE(result.get(), QCoreApplication::instance()->thread());
}

}  // namespace
}  // namespace vintra
