// The achievements: the "reached" rule, the screen's rows from the record,
// claims against the local server and what the server counts.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Controller/AchievementCtrl.h"
#include "Logic/HubProgress.h"
#include "View/AchievementPanel.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/events/EventsFixture.h"

namespace {

// A tier's threshold against the progress: ladder places count downwards.
TEST(AchievementReached, ByKind) {
  struct Case {
    int type;
    std::optional<int64_t> progress;
    const char* getNum;
    bool reached;
  };
  const Case cases[] = {
      // Counters: at or above the threshold.
      {1, 31, "32", false}, {1, 32, "32", true}, {1, 33, "32", true}, {9, 0, "50", false},
      {18, 10, "10", true}, {18, 9, "10", false}, {12, 21, "20", true},
      // Ladder places: a place at or better than the threshold; 0 is no place.
      {4, 0, "1500", false}, {4, 1500, "1500", true}, {4, 1501, "1500", false}, {4, 1, "1500", true},
      {4, 10, "1", false}, {4, 1, "1", true},
      // Unknown progress or an unreadable threshold reach nothing.
      {1, std::nullopt, "32", false}, {4, std::nullopt, "1500", false}, {1, 500, "", false}, {1, 500, "x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::AchievementReached(c.type, c.progress, c.getNum), c.reached)
        << "type " << c.type << " progress " << c.progress.value_or(-99) << " need " << c.getNum;
}

class AchievementScreenTest : public events::EventsTest {
 protected:
  static std::string Row(const std::string& type) { return "AchievementPanel/" + game::AchievementCtrl::RowName(type); }
  // The row's claim button (named after the tier it claims) or "" when hidden.
  std::string Button(const std::string& type) {
    auto& scene = d.Host().scene;
    for (host::ObjRef c : scene.Children(d.FindIn("AchievementPanel", game::AchievementCtrl::RowName(type)))) {
      const std::string n = scene.GetName(c).value_or("");
      if (n.rfind("Btn", 0) == 0) return scene.ActiveInHierarchy(c) ? n : "";
    }
    return "?";
  }
  std::string Stars(const std::string& type) {
    auto& scene = d.Host().scene;
    host::ObjRef grid = scene.FindChild(d.FindIn("AchievementPanel", game::AchievementCtrl::RowName(type)), "Star/Grid");
    if (!scene.ActiveInHierarchy(grid)) return "hidden";
    std::string out;
    for (host::ObjRef s : scene.Children(grid)) out += scene.Get<host::Sprite>(s)->spriteName == "Common_Star_2" ? '*' : '.';
    return out;
  }
  bool Done(const std::string& type) {
    auto& scene = d.Host().scene;
    return scene.ActiveInHierarchy(scene.FindChild(d.FindIn("AchievementPanel", game::AchievementCtrl::RowName(type)), "yidachen"));
  }
  std::string Text(const std::string& type, const std::string& path) {
    auto& scene = d.Host().scene;
    auto* l = scene.Get<host::Label>(scene.FindChild(d.FindIn("AchievementPanel", game::AchievementCtrl::RowName(type)), path));
    return l ? host::PlainText(l->text) : "";
  }
  bool Claim(const std::string& button) {
    return d.Host().Click(d.FindIn("AchievementPanel", button)) && d.Settle();
  }
};

// Rows drawn from the kept record: progress, current tier, stars, the claim
// button of a reached tier and the achieved mark of a finished kind.
TEST_F(AchievementScreenTest, RowsFollowTheRecord) {
  struct Case {
    const char* name;
    std::string p1, reward;
    // type, button, stars, done
    std::vector<std::tuple<std::string, std::string, std::string, bool>> rows;
  };
  const Case cases[] = {
      {"nothing claimed",
       "40;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0",
       "",
       {{"1", "Btn_1", "hidden", false}, {"4", "", "........", false}, {"18", "Btn_34", "hidden", false}}},
      {"ladder place 400: the fourth tier (300) is out of reach",
       "0;0;0;400;0;0;0;0;0;0;0;0;0;0;0;0;0",
       "13;14",
       {{"4", "Btn_15", "hidden", false}, {"1", "", "....", false}}},
      {"climbs past two tiers, the first claimed",
       "150;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0",
       "1",
       {{"1", "Btn_2", "hidden", false}}},
      {"climbs short of the next tier",
       "150;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0",
       "1;2",
       {{"1", "", "**..", false}}},
      {"every tier claimed",
       "2000;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0",
       "1;2;3;4;34",
       {{"1", "", "hidden", true}, {"18", "", "hidden", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server counts from the state as well: a fresh record per case.
    Seed([&](server::HubProgress& p) {
      p.p1 = c.p1;
      p.reward = c.reward;
    });
    Open("Main");
    Open("Achievement");
    ASSERT_EQ(d.Top(), "AchievementPanel");
    for (const auto& [type, button, stars, done] : c.rows) {
      EXPECT_EQ(Button(type), button) << "kind " << type;
      EXPECT_EQ(Stars(type), stars) << "kind " << type;
      EXPECT_EQ(Done(type), done) << "kind " << type;
    }
  }
  EXPECT_EQ(Text("1", "TitleBack/Titlename"), "累计爬塔1200");
  EXPECT_EQ(Text("1", "TitlePic/TitlePro"), "2000/1200");
}

// A claim grants the tier's reward on both sides and moves its own row on;
// two claims in flight each move the row that sent them.
TEST_F(AchievementScreenTest, ClaimsMoveTheRowsThatSentThem) {
  Open("Achievement");
  // The late player: the leader strengthened to 11 (kind 18, one tier of 10)
  // and 22 gallery entries (kind 12, first tier 20).
  ASSERT_EQ(Button("18"), "Btn_34");
  ASSERT_EQ(Button("12"), "Btn_21");
  const double scrolls = d.Rt().Data().GetGameItem(game::Value(3041));

  // The first claim is slow: the second goes out before its reply.
  d.Server().QueueReply("Achieve", server::QueuedReply::Slow(300));
  d.Server().ClearRequests();
  ASSERT_TRUE(d.Host().Click(d.FindIn("AchievementPanel", "Btn_34")));
  ASSERT_TRUE(d.Host().Click(d.FindIn("AchievementPanel", "Btn_21")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("Achieve"), 2);
  // Kind 18 is finished: mark and back shown, no button, no stars.
  EXPECT_TRUE(Done("18"));
  EXPECT_EQ(Button("18"), "");
  EXPECT_EQ(Stars("18"), "hidden");
  // Kind 12 moves to its second tier (50), not reached: one star lit.
  EXPECT_FALSE(Done("12"));
  EXPECT_EQ(Button("12"), "");
  EXPECT_EQ(Stars("12"), "*.....");
  EXPECT_EQ(Text("12", "TitlePic/TitlePro"), "22/50");
  EXPECT_EQ(Text("12", "TitleBack/Titlename"), "图鉴点亮50");
  EXPECT_EQ(d.Rt().Data().GetGameItem(game::Value(3041)), scrolls + 1);
  EXPECT_EQ(ServerItem(3041), scrolls + 1);
  EXPECT_TRUE(game::ListHas(Kept().reward, "34") && game::ListHas(Kept().reward, "21")) << Kept().reward;

  // A claim the server has on record is refused and grants nothing.
  d.Server().ClearRequests();
  d.Host().Dispatch([&] { d.Rt().Get<game::AchievementCtrl>().GetAchievement("21", {}); });
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "活动奖励已经领取");
  EXPECT_EQ(d.Rt().Data().GetGameItem(game::Value(3041)), scrolls + 1);

  // Opened again: the rows come from the server's record, and a fresh entry
  // hands out what the client holds (the relic and the scroll among it).
  Open("Main");
  Open("Achievement");
  EXPECT_TRUE(Done("18"));
  EXPECT_EQ(Stars("12"), "*.....");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(AchievementScreenTest, AnIdleBagRewardNeedsRoom) {
  // Limit 200: 199 units in the bag leave room for the one scroll, 200 do not.
  auto& data = d.Rt().Data();
  const double held = static_cast<double>(data.GetIdlePackage().size());
  ASSERT_LT(held, 200);
  Open("Achievement");
  data.SetGameItem(game::Value(1001), game::Value(200 - held));
  d.Server().ClearRequests();
  ASSERT_TRUE(d.Host().Click(d.FindIn("AchievementPanel", "Btn_21")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("Achieve"), 0);
  EXPECT_EQ(d.Tip(), "背包可用空间不足");
  data.SetGameItem(game::Value(1001), game::Value(-1));
  ASSERT_TRUE(Claim("Btn_21"));
  EXPECT_EQ(Sent("Achieve"), 1);
  EXPECT_EQ(static_cast<double>(data.GetIdlePackage().size()), 200);
}

// Until a record has come, progress and claims are unknown: no tier is
// offered (not even from the leader's own level); a later failure keeps the
// last good record.
TEST_F(AchievementScreenTest, AFailedFirstRecordOffersNothing) {
  d.Server().QueueReply("AchieveIn", server::QueuedReply::Code("851"));
  Open("Achievement");
  EXPECT_EQ(d.Tip(), "系统错误");
  for (const char* type : {"1", "4", "9", "11", "12", "14", "18"}) {
    EXPECT_EQ(Button(type), "") << type;
    EXPECT_FALSE(Done(type)) << type;
  }
  EXPECT_EQ(Text("12", "TitlePic/TitlePro"), "-/20");

  Open("Main");
  Open("Achievement");
  EXPECT_EQ(Button("18"), "Btn_34");
  EXPECT_EQ(Text("12", "TitlePic/TitlePro"), "22/20");

  Open("Main");
  d.Server().QueueReply("AchieveIn", server::QueuedReply::Code("851"));
  Open("Achievement");
  EXPECT_EQ(Button("18"), "Btn_34");
  EXPECT_EQ(Text("12", "TitlePic/TitlePro"), "22/20");
}

}  // namespace
