// The server's lock: mutual exclusion between queued work and ordinary
// holders, no work left behind, errors handed back; and the hand-written
// JSON text of the hub's replies, which must read as the documents did.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/JsonText.h"
#include "server/ReplyFiles.h"
#include "server/ServerLock.h"

namespace {

using server::CombiningLock;

TEST(CombiningLock, QueuedWorkAndPlainHoldersNeverOverlapAndNoneIsLeftBehind) {
  CombiningLock lock;
  int64_t counter = 0;  // not atomic: any overlap loses increments
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  auto critical = [&] {
    if (inside.fetch_add(1) != 0) overlapped = true;
    const int64_t seen = counter;
    if ((seen & 63) == 0) std::this_thread::yield();  // widen the window now and then
    counter = seen + 1;
    inside.fetch_sub(1);
  };
  constexpr int kRunners = 12, kHolders = 3, kEach = 3000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kRunners; ++t)
    threads.emplace_back([&] {
      const std::function<void()> fn = critical;
      for (int i = 0; i < kEach; ++i) lock.Run(fn);
    });
  // Ordinary holders (the server's other calls) that also hold it for a while:
  // work queued meanwhile must be run when they let go.
  for (int t = 0; t < kHolders; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach / 10; ++i) {
        std::lock_guard<CombiningLock> g(lock);
        critical();
        if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(counter, int64_t{kRunners} * kEach + int64_t{kHolders} * (kEach / 10));
}

TEST(CombiningLock, AQueueLongerThanOneHoldersTurnIsHandedOnAndFullyRun) {
  // A holder runs a few dozen tasks and then hands the lock to the thread of
  // the next one: with many more waiters than that, queued behind a holder
  // that sleeps, every task still runs exactly once and every caller returns.
  CombiningLock lock;
  constexpr int kRunners = 96, kEach = 40;
  std::vector<int> ran(kRunners, 0);  // guarded by the lock
  std::atomic<int> returned{0};
  std::vector<std::thread> threads;
  {
    std::lock_guard<CombiningLock> g(lock);
    for (int t = 0; t < kRunners; ++t)
      threads.emplace_back([&, t] {
        const std::function<void()> fn = [&ran, t] { ++ran[t]; };
        for (int i = 0; i < kEach; ++i) lock.Run(fn);
        returned.fetch_add(1);
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let them queue up behind this holder
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(returned.load(), kRunners);
  for (int t = 0; t < kRunners; ++t) EXPECT_EQ(ran[t], kEach) << t;
}

TEST(CombiningLock, WorkQueuedBehindAHolderRunsWhenItLetsGoAndErrorsReachTheirCaller) {
  CombiningLock lock;
  std::atomic<int> ran{0};
  std::thread waiter;
  {
    std::lock_guard<CombiningLock> g(lock);
    waiter = std::thread([&] {
      const std::function<void()> fn = [&] { ran.fetch_add(1); };
      lock.Run(fn);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the waiter is asleep by now
    EXPECT_EQ(ran.load(), 0);
  }
  waiter.join();
  EXPECT_EQ(ran.load(), 1);

  const std::function<void()> failing = [] { throw std::runtime_error("handler broke"); };
  EXPECT_THROW(lock.Run(failing), std::runtime_error);
  // The lock is free and usable after the failure.
  ASSERT_TRUE(lock.try_lock());
  lock.unlock();
  const std::function<void()> fn = [&] { ran.fetch_add(1); };
  lock.Run(fn);
  EXPECT_EQ(ran.load(), 2);
}

TEST(JsonText, WritesStringsAsTheLibraryDumpsThemAndRefusesBrokenText) {
  const std::string ok[] = {
      "",
      "plain 0;1;0;0",
      "quote \" and backslash \\ inside",
      "controls \n\t\r\b\f \x01 \x1f end",
      "delete \x7f stays",
      "1^欢迎来到魔界^0^300^100",
      "emoji \xF0\x9F\x98\x80 and U+10FFFF \xF4\x8F\xBF\xBF",
      "edges \xC2\x80 \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80",
  };
  for (const std::string& s : ok) {
    std::string out = "x";
    server::AppendJsonString(&out, s);
    EXPECT_EQ(out, "x" + server::Json(s).dump()) << s;
    EXPECT_TRUE(server::WellFormedUtf8(s)) << s;
  }
  const std::string broken[] = {
      "lone \x80 continuation", "overlong \xC0\x80",         "overlong \xE0\x80\x80", "surrogate \xED\xA0\x80",
      "too high \xF4\x90\x80\x80", "cut \xE4\xB8",            "lead \xF8\x88\x80\x80\x80", "cut at end \xC3",
  };
  for (const std::string& s : broken) {
    std::string out;
    EXPECT_FALSE(server::WellFormedUtf8(s)) << s;
    EXPECT_THROW(server::AppendJsonString(&out, s), std::exception) << s;
    EXPECT_THROW((void)server::Json(s).dump(), std::exception) << s;
  }
  // Whole documents, as a player state holds them: nesting, numbers of every
  // kind, empty containers, keys that need escaping, text of every sort.
  server::Json doc = server::Json::parse(R"({"game":"名字;1;2","role":["1;10001;1","2;10002;3"],"n":-0.0,
      "f":1.5e300,"i":-9007199254740993,"u":18446744073709551615,"b":[true,false,null],"e":{},"a":[],
      "k\"ey\n":{"x":[{"y":"\u0001"}]},"_orders":{"1":{"channel":"9"}}})");
  for (const std::string& s : ok) doc["texts"].push_back(s);
  std::string out;
  server::AppendJson(&out, doc);
  EXPECT_EQ(out, doc.dump());
}

}  // namespace
