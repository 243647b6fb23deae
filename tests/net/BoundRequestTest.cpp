// Requests bound to where they came from: the reply reaches the function of
// its own request with the screen instance that sent it, a guarded button
// sends nothing while its request is in flight, and a dropped request frees
// its guard without calling anything.
#include <gtest/gtest.h>

#include "Logic/CtrlManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandInScreen.h"

namespace {

using BaseCtrl = driver::StandInScreen<"Sample">;
using server::QueuedReply;

// What a reply callback saw. The flags start out false, so a false flag means something only
// together with a nonzero calls count.
struct Seen {
  int calls = 0;
  bool alive = false;
  bool current = false;
  std::string id;
  std::string value;
};

// Starts a driver with a server and brings up one screen, whose object the tests bind their
// requests to. Settle runs before the object is fetched, so the screen is in place by then.
class BoundRequestTest : public ::testing::Test {
 protected:
  BoundRequestTest() : d(driver::DriverOptions::WithServer()) {
    d.Rt().Get<BaseCtrl>().Awake();
    d.Settle();
    screen = d.Rt().Get<BaseCtrl>().Object();
  }
  game::GameNetManager& Net() { return d.Rt().Get<game::GameNetManager>(); }
  // The callback refers to seen, so that object must outlive the request, while value is copied
  // and travels with its own callback.
  game::ReplyFn Record(Seen& seen, std::string value) {
    return [&seen, value](const game::BoundReply& r) {
      ++seen.calls;
      seen.alive = r.ScreenAlive();
      seen.current = r.ScreenCurrent();
      seen.id = std::string(r.Id());
      seen.value = value;
    };
  }
  // Counts what reached the server, which shows whether a refused request was really held back.
  size_t Sent(const std::string& function) {
    size_t n = 0;
    for (const auto& q : d.Server().Requests()) n += q.function == function;
    return n;
  }

  // Declared before screen, so the driver is built first and the screen reference is released
  // while the driver still exists.
  driver::Driver d;
  host::ObjRef screen;
};

TEST_F(BoundRequestTest, GuardedButtonSendsOnceWhileInFlightAndAgainAfterTheReply) {
  // The delay keeps the first request in flight while the second is tried. The part before the
  // bar, "5", is what the callback later reads as Id.
  d.Server().QueueReply("Ping", QueuedReply::Raw("5|{\"result\":\"200\"}").After(150));
  Seen first, second;
  EXPECT_TRUE(Net().Request("Ping", {{"a", "1"}}, {screen, "Sample.Btn"}, Record(first, "first")));
  EXPECT_TRUE(Net().InFlight("Sample.Btn"));
  // The guard name is busy, so Request returns false; the second callback is discarded rather than
  // queued, and its count stays 0.
  EXPECT_FALSE(Net().Request("Ping", {{"a", "2"}}, {screen, "Sample.Btn"}, Record(second, "second")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("Ping"), 1u);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.id, "5");
  EXPECT_TRUE(first.alive);
  EXPECT_TRUE(first.current);
  EXPECT_EQ(second.calls, 0);
  EXPECT_FALSE(Net().InFlight("Sample.Btn"));
  EXPECT_EQ(Net().PendingBound(), 0u);

  d.Server().QueueReply("Ping", QueuedReply::Raw("5|{\"result\":\"200\"}"));
  // The reply released the guard, so the same button may send again.
  EXPECT_TRUE(Net().Request("Ping", {{"a", "3"}}, {screen, "Sample.Btn"}, Record(second, "second")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(second.calls, 1);
}

TEST_F(BoundRequestTest, EachReplyKeepsItsOwnContextAndSeesItsScreenGone) {
  d.Server().QueueReply("Ping", QueuedReply::Raw("5|{\"result\":\"200\"}").After(100));
  d.Server().QueueReply("Ping", QueuedReply::Raw("5|{\"result\":\"200\"}").After(100));
  Seen a, b;
  // Both requests are accepted while neither is answered, so two calls of one function are pending
  // and only their own callbacks can tell them apart.
  ASSERT_TRUE(Net().Request("Ping", {}, {screen, ""}, Record(a, "ucid-1")));
  ASSERT_TRUE(Net().Request("Ping", {}, {screen, ""}, Record(b, "ucid-2")));
  // The player leaves the screen before the replies come.
  d.Rt().Get<game::SceneUIManager>().DestroyUI(screen);
  ASSERT_TRUE(d.Settle());
  // Losing the screen does not suppress the callback. It still runs once, and has to ask
  // ScreenAlive before it touches the screen.
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(a.value, "ucid-1");
  EXPECT_EQ(b.value, "ucid-2");
  EXPECT_FALSE(a.alive);
  EXPECT_FALSE(a.current);
}

TEST_F(BoundRequestTest, DroppedOrCancelledRequestFreesItsGuardAndCallsNothing) {
  d.Server().QueueReply("Ping", QueuedReply::Dropped());
  Seen seen;
  ASSERT_TRUE(Net().Request("Ping", {}, {screen, "Sample.Btn"}, Record(seen, "")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(seen.calls, 0);
  EXPECT_FALSE(Net().InFlight("Sample.Btn"));
  EXPECT_EQ(Net().PendingBound(), 0u);

  // The slow reply makes sure the request is still pending when everything is cancelled.
  d.Server().QueueReply("Ping", QueuedReply::Slow(200));
  ASSERT_TRUE(Net().Request("Ping", {}, {screen, "Sample.Btn"}, Record(seen, "")));
  d.Host().net.CancelAll();
  // Checked without another Settle, so the guard must already be free when CancelAll returns.
  EXPECT_FALSE(Net().InFlight("Sample.Btn"));
  EXPECT_EQ(Net().PendingBound(), 0u);
}

}  // namespace
