// A returning player arranges the squads against the local server: log in,
// open the formation screen, add a monster and reorder, leave through the
// bottom bar; one save goes out with the three squads, and the next entry
// brings the same squads back.
#include <gtest/gtest.h>

#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/SceneUIManager.h"
#include "Logic/SquadRules.h"
#include "host/scene/Gestures.h"
#include "server/FormationHandlers.h"
#include "server/SectionHandlers.h"
#include "tests/driver/Driver.h"

namespace {

class FormationRoad : public ::testing::Test {
 protected:
  FormationRoad() : d(driver::DriverOptions::WithServer()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
    sections = d.Server().WithState([](server::ServerState& s) { return &s.Sections(); });
    d.Server().WithState([&](server::ServerState& s) {
      s.AddAccount("squadplayer", "secret12", &uid);
      sections->Put(uid, 1, server::Json::parse(R"({
        "game":"Lord;3;12345;678;900;55;7;4;300;0;60;20;9;0;80;120;0;5;11;1",
        "sudoku":{"default":"s1","s1":"1;2","s2":"","s3":"3"},
        "timer":{"chapter":"3","timer":"313","t":"0","f":"1"},"run":0,"runj":0,
        "expbook":{},"goldbook":{},"reel":{},"magicbox":{},"stone":{},
        "role":["1;12003;5;2;0;1;0;1;0;0;0;0;0","2;10001;3;1;0;1;0;0;0;0;0;0;0",
                "3;10075;1;1;0;1;0;0;0;0;0;0;0","4;10002;1;1;0;1;0;0;0;0;0;0;0"],
        "chapter":{"1":"1;1","2":"1;1","3":"313;0"},
        "gallery":"12003;10001;10075;10002","skill":"0","prop":{},
        "orderID":"","chgConfID":"","roleCTime":"2016-03-01 12:00:00"})"));
      return 0;
    });
  }
  void Enter() {
    ASSERT_TRUE(d.LogInThroughForm("squadplayer", "secret12"));
    ASSERT_TRUE(d.EnterSectionToHub());
  }
  std::string Squads() {
    auto e = d.Rt().Data().Embattle();
    return e->Default.text() + "|" + game::Squads::EmbattleStr(e->s1) + "|" + game::Squads::EmbattleStr(e->s2) + "|" +
           game::Squads::EmbattleStr(e->s3);
  }
  host::ObjRef Face(int n, const char* face) {
    return d.Host().scene.FindChild(d.FindIn("BattleSquadPanel", "Sp_MonsterIcon_" + std::to_string(n)), face);
  }
  size_t Saves() {
    size_t n = 0;
    for (auto& r : d.Server().Requests()) n += r.function == "Formation";
    return n;
  }

  driver::Driver d;
  server::SectionStates* sections = nullptr;
  int64_t uid = 0;
};

TEST_F(FormationRoad, ArrangedSquadsSurviveAReEntry) {
  Enter();
  ASSERT_EQ(Squads(), "s1|1;2||3");
  // The monster hub does not exist yet; the screen is opened as its button would.
  d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open("BattleSquad"); });
  ASSERT_TRUE(d.Reach("BattleSquadPanel"));

  // Add 4 through the picker, then put it first.
  ASSERT_TRUE(d.Host().Click(Face(3, "Sp_NoEmbattle")));
  ASSERT_TRUE(d.Reach("SelMonsterPanel"));
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Sp_MonsterIcon_4"));
  ASSERT_TRUE(d.Reach("BattleSquadPanel"));
  ASSERT_TRUE(d.ClickIn("BattleSquadPanel", "Btn_Embattle"));
  host::Gestures g(d.Host(), [this](double s) { d.Advance(s); });
  ASSERT_TRUE(g.Drag(Face(3, "Sp_AlreadyEmbattle"), Face(1, "Sp_AlreadyEmbattle")));
  ASSERT_TRUE(d.ClickIn("BattleSquadPanel", "Btn_Back"));  // back to simple mode
  g.Swipe(200);                                            // s3 on display and active
  EXPECT_EQ(Squads(), "s3|4;1;2||3");
  EXPECT_EQ(Saves(), 0u);

  // The bottom bar's main-city button replaces the whole stack.
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_MainCity"));
  ASSERT_TRUE(d.Reach("MainPanel"));
  d.Settle();
  ASSERT_EQ(Saves(), 1u);
  server::RecordedRequest save;
  for (auto& r : d.Server().Requests())
    if (r.function == "Formation") save = r;
  const server::FormPairs want = {
      {"userID", std::to_string(uid)}, {"default", "s3"}, {"s1", "4;1;2"}, {"s2", ""}, {"s3", "3"}};
  EXPECT_EQ(save.params, want);

  // Sign out and come back: the section entry hands the same squads back.
  ASSERT_TRUE(d.ClickIn("MainPanel", "Btn_Setting"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndSettingPanel", "Btn_Signout"));
  ASSERT_TRUE(d.Reach("LoginPanel"));
  d.Settle();
  d.Rt().Data().Embattle()->s1.clear();  // nothing of the old copy may linger
  Enter();
  EXPECT_EQ(Squads(), "s3|4;1;2||3");
  EXPECT_EQ(Saves(), 1u);
}

}  // namespace
