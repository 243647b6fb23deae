// The devil event window, the tower reset and the floor picker against the
// local server, as the prepared mid-game player: a devil contract for
// monster 10214 waits on card 8, 300 soul stones, floor 1 with 9 of 20
// explores, one fiend phantom, one red soul deposit, 2 speeders, 2 vouchers.
#include <gtest/gtest.h>

#include "Controller/WndTowerEventCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/TowerRules.h"
#include "Logic/TowerWindows.h"
#include "View/BattlePanel.h"
#include "View/MonsterDetailsPanel.h"
#include "server/ServerState.h"
#include "server/StateEdits.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/tower/TowerFixture.h"

namespace {

using game::TowerInfo;

constexpr const char* kWnd = "UIRoot/WndTowerEventPanel/Anchor_Center/Panel/Sp_Bg/";
constexpr int64_t kContract = 10214;  // floor 1's contract monster, 15 soul stones (floor 1 lists it first)

class TowerEvent : public tower_test::TowerFixture {
 protected:
  std::string Wnd(const std::string& path) { return kWnd + path; }
  int64_t Souls() { return (*d.Rt().Data().UserData())[game::UserGameData::SoulNum].i64(); }
  size_t Monsters() { return d.Rt().Data().Monsters()->size(); }
  int64_t Uid() { return d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64(); }
  // The server's copy of the climb and the player state, changed in place.
  template <class F>
  void OnServer(F&& edit) {
    const int64_t uid = Uid();
    d.Server().WithState([&](server::ServerState& s) {
      const server::Account* a = s.FindAccount(uid);
      edit(s.Towers().Of(uid, a->section), *s.CurrentState(uid));
      return 0;
    });
  }
  // Puts the event on both sides (the server's and the screen's) and redraws card 8.
  void WaitingEvent(int64_t e) {
    OnServer([&](server::TowerProgress& t, server::Json&) {
      t.eventID = e;
      t.eventTimeStart = clock->load() / 1000;
    });
    d.Host().Dispatch([&] {
      Panel().SetField(TowerInfo::eventID, e);
      Panel().EventTime = 0;
      Ctrl().RefreshDevilEvent();
    });
  }
  void SetSouls(int64_t n) {
    OnServer([&](server::TowerProgress&, server::Json& state) { server::SetGameValue(state, server::kSoulNum, static_cast<double>(n)); });
    d.Host().Dispatch([&] { d.Rt().Data().SetSoulNum(game::Value(n)); });
  }
  // Taps the devil card and waits for the window.
  void OpenCard(int kind) {
    ASSERT_TRUE(d.Click(Card(kind, "")));
    ASSERT_TRUE(d.RunUntil([&] { return d.Exists("UIRoot/WndTowerEventPanel"); }));
    ASSERT_TRUE(d.Settle());
  }
  // What the single-explore display does when it finds a second event.
  void OpenReplacePrompt(int64_t e) {
    d.Host().Dispatch([&] {
      d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::WndTowerEvent);
      auto* w = d.Rt().Get<game::TowerWindows>().EventWindow();
      ASSERT_NE(w, nullptr);
      w->SetEventID(e);
      w->SetEventType(game::DevilKind(e));
      w->SetIsChange(true);
    });
    ASSERT_TRUE(d.RunUntil([&] { return d.Exists("UIRoot/WndTowerEventPanel"); }));
    ASSERT_TRUE(d.Settle());
  }
};

TEST_F(TowerEvent, TheChallengeShowsItsMonsterAndRewardsAndOpensItsFight) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  WaitingEvent(101);  // floor 1's challenge: monster 10214 first in its line-up
  EXPECT_EQ(d.Label(Card(8, "Lbl_EventName")), "恶魔挑战");
  ASSERT_NO_FATAL_FAILURE(OpenCard(8));
  EXPECT_EQ(d.Label(Wnd("Lbl_Title")), "恶魔挑战");
  const std::string name(d.Rt().Excel().GetExcel_role(kContract, "MonsterName").value_or(""));
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(d.Label(Wnd("Lbl_Des")), "你是否要挑战" + name + ",挑战成功后有几率得到以下奖励。");
  EXPECT_FALSE(d.Active(Wnd("Sp_Monster")));
  // Row 101 rewards 4008, 4005 and 400 in that order, with their counts.
  const char* ids[] = {"4008", "4005", "400"};
  const char* nums[] = {"1", "12", "50"};
  for (int i = 0; i < 3; ++i) {
    const std::string row = Wnd("Grid_GetItem/Sp_UseItem_") + ids[i];
    ASSERT_TRUE(d.Exists(row)) << ids[i];
    EXPECT_EQ(d.Label(row + "/Sp_NumBg/Label"), nums[i]);
    EXPECT_EQ(d.Sprite(row + "/Sp_ItemIcon"), d.Rt().Excel().GetExcel_GameProp(ids[i], "ItemIcon").value_or("?"));
    EXPECT_EQ(d.Sprite(row).rfind("Common_Quality_", 0), 0u);
  }
  // Cancel closes and sends nothing; confirm opens the fight with the event.
  ASSERT_TRUE(d.Click(Wnd("Btn_Cancel")));
  ASSERT_TRUE(d.Settle());
  EXPECT_FALSE(d.Exists("UIRoot/WndTowerEventPanel"));
  EXPECT_EQ(Field(TowerInfo::eventID), 101);
  ASSERT_NO_FATAL_FAILURE(OpenCard(8));
  ASSERT_TRUE(d.Click(Wnd("Btn_Ture")));
  ASSERT_TRUE(d.Reach("BattlePanel"));
  const auto& battle = d.Rt().Get<game::BattlePanel>();
  EXPECT_EQ(battle.GetBattleState(), game::BattleStateType::TowerEventFight);
  EXPECT_EQ(battle.Settings().eventId, 101);
  EXPECT_FALSE(d.Exists("UIRoot/WndTowerEventPanel"));
  EXPECT_EQ(Requests("TowerEvent") + Requests("TowerEventBuy"), 0u);
}

TEST_F(TowerEvent, ASignedContractSpendsItsPriceGivesTheMonsterAndOpensItsDetails) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  ASSERT_TRUE(d.Exists(Card(9, "")));
  EXPECT_EQ(d.Label(Card(9, "Lbl_EventName")), "恶魔契约");
  ASSERT_NO_FATAL_FAILURE(OpenCard(9));
  const std::string name(d.Rt().Excel().GetExcel_role(kContract, "MonsterName").value_or(""));
  EXPECT_EQ(d.Label(Wnd("Lbl_Title")), "恶魔契约");
  EXPECT_EQ(d.Label(Wnd("Lbl_Des")), "是否花费15灵魂石与" + name + "签订恶魔契约,签订契约后将直接获取该恶魔。");
  EXPECT_TRUE(d.Active(Wnd("Sp_Monster")));
  EXPECT_FALSE(d.Active(Wnd("Grid_GetItem")));
  EXPECT_EQ(d.Label(Wnd("Sp_Monster/Sp_MonsterName/Label")), name);
  const size_t roster = Monsters();
  const int64_t souls = Souls();
  ASSERT_TRUE(d.Click(Wnd("Btn_Ture")));
  ASSERT_TRUE(d.Reach("MonsterDetailsPanel"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Souls(), souls - 15);
  ASSERT_EQ(Monsters(), roster + 1);
  const auto& added = d.Rt().Data().Monsters()->back();
  EXPECT_EQ((*added)[game::UserMonster::MonsterID].i64(), kContract);
  EXPECT_EQ(d.Rt().Get<game::MonsterDetailsPanel>().GetCurMonsterUcid(), (*added)[game::UserMonster::UCID].i64());
  EXPECT_FALSE(d.Exists("UIRoot/WndTowerEventPanel"));
  EXPECT_EQ(Field(TowerInfo::eventID), 0);
  EXPECT_EQ(Panel().EventTime, 0);
  for (const auto& line : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << line;
  // The server ended the contract: a second purchase is refused and changes nothing.
  d.Host().Dispatch([&] { d.Rt().Get<game::WndTowerEventCtrl>().SendTowerEventBuy(kContract); });
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Souls(), souls - 15);
  EXPECT_EQ(Monsters(), roster + 1);
}

TEST_F(TowerEvent, ThePurchaseIsSentOnlyWhenTheContractHasAPriceAndTheSoulsCoverIt) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  struct Case {
    const char* what;
    int64_t event, souls;
    bool sent;
    const char* tip;
  };
  const Case cases[] = {
      {"too few soul stones", kContract, 14, false, "灵魂石不足"},
      {"exactly the price", kContract, 15, true, ""},
      // 10001 is listed by no floor: without a price nothing may be spent blindly.
      {"a monster no floor lists", 10001, 300, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaitingEvent(c.event);
    SetSouls(c.souls);
    d.Host().log.Clear();
    const size_t before = Requests("TowerEventBuy");
    ASSERT_NO_FATAL_FAILURE(OpenCard(9));
    ASSERT_TRUE(d.Click(Wnd("Btn_Ture")));
    ASSERT_TRUE(d.Settle());
    EXPECT_EQ(Requests("TowerEventBuy") - before, c.sent ? 1u : 0u);
    if (*c.tip) {
      EXPECT_EQ(d.Tip(), c.tip);
    }
    if (c.sent) {
      EXPECT_EQ(Souls(), 0);
      ASSERT_TRUE(d.Reach("MonsterDetailsPanel"));
      ASSERT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_Back"));
      ASSERT_TRUE(d.Reach("TowerMainPanel"));
      ASSERT_TRUE(d.Settle());
      continue;
    }
    EXPECT_EQ(Souls(), c.souls);
    EXPECT_TRUE(d.Exists("UIRoot/WndTowerEventPanel"));
    if (c.event == 10001) {
      bool logged = false;
      for (const auto& l : d.Host().log.Lines()) logged |= l.text.find("no floor lists monster 10001") != std::string::npos;
      EXPECT_TRUE(logged);
    }
    ASSERT_TRUE(d.Click(Wnd("Btn_Cancel")));
    ASSERT_TRUE(d.Settle());
  }
}

TEST_F(TowerEvent, AContractReplyAppliesWhatItsRequestBoughtAndADoublePressBuysOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  WaitingEvent(kContract);
  const int64_t souls = Souls();
  const size_t roster = Monsters();
  ASSERT_NO_FATAL_FAILURE(OpenCard(9));
  d.Server().QueueReply("TowerEventBuy", server::QueuedReply::Slow(300));
  ASSERT_TRUE(d.Click(Wnd("Btn_Ture")));
  d.Step();
  ASSERT_TRUE(d.Click(Wnd("Btn_Ture")));  // in flight: sends nothing
  // The window is closed before the reply comes: its event is gone, the bought one is not.
  ASSERT_TRUE(d.Click(Wnd("Btn_Cancel")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Requests("TowerEventBuy"), 1u);
  EXPECT_EQ(Souls(), souls - 15);
  EXPECT_EQ(Monsters(), roster + 1);
  EXPECT_EQ(Field(TowerInfo::eventID), 0);
  // The player had left the window: no screen opens.
  EXPECT_EQ(d.Top(), "TowerMainPanel");
  for (const auto& line : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << line;
}

TEST_F(TowerEvent, TheReplacePromptPutsTheNewEventInPlaceWithItsFullTime) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  // The explore that met the challenge offered it in the waiting contract's place.
  OnServer([](server::TowerProgress& t, server::Json&) { t.offeredEvent = 101; });
  Wait(100);
  const int64_t shown = Panel().EventTime;
  ASSERT_GE(shown, 99);
  // Declined: the old event stays and its time runs on.
  ASSERT_NO_FATAL_FAILURE(OpenReplacePrompt(101));
  EXPECT_EQ(d.Label(Wnd("Lbl_Title")), "事件更换");
  EXPECT_EQ(d.Label(Wnd("Lbl_Des")),
            "发现恶魔挑战,完成后有几率得到以下奖励。是否将原有事件更换为新事件内容(原有事件将消失)");
  EXPECT_TRUE(d.Active(Wnd("Grid_GetItem")));
  EXPECT_FALSE(d.Active(Wnd("Sp_Monster")));
  ASSERT_TRUE(d.Click(Wnd("Btn_Cancel")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Requests("TowerEvent"), 0u);
  EXPECT_EQ(Field(TowerInfo::eventID), kContract);
  Wait(1);
  EXPECT_GT(Panel().EventTime, shown);
  // An id the server never offers is refused: the window stays, nothing changes.
  ASSERT_NO_FATAL_FAILURE(OpenReplacePrompt(10001));
  ASSERT_TRUE(d.Click(Wnd("Btn_Ture")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Requests("TowerEvent"), 1u);
  EXPECT_TRUE(d.Exists("UIRoot/WndTowerEventPanel"));
  EXPECT_EQ(Field(TowerInfo::eventID), kContract);
  ASSERT_TRUE(d.Click(Wnd("Btn_Cancel")));
  ASSERT_TRUE(d.Settle());
  // Accepted: card 8 turns into the challenge with all of its 7200 s.
  ASSERT_NO_FATAL_FAILURE(OpenReplacePrompt(101));
  ASSERT_TRUE(d.Click(Wnd("Btn_Ture")));
  ASSERT_TRUE(d.Settle());
  EXPECT_FALSE(d.Exists("UIRoot/WndTowerEventPanel"));
  EXPECT_EQ(Field(TowerInfo::eventID), 101);
  EXPECT_EQ(Panel().EventTime, 0);
  ASSERT_TRUE(d.Exists(Card(8, "")));
  EXPECT_EQ(d.Label(Card(8, "Lbl_EventName")), "恶魔挑战");
  EXPECT_EQ(d.Label(Card(8, "Sp_EventTimeBg/Lbl_Time")), "2:00:00");
  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(Field(TowerInfo::eventID), 101);
  EXPECT_LE(Panel().EventTime, 1);
}

TEST_F(TowerEvent, AResetStartsTheClimbAgainAndKeepsWhatItShould) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  // A red soul being collected when the reset comes is lost.
  ASSERT_TRUE(d.Click(Card(2, "")));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("UIRoot/WndMessageBoxPanel"); }));
  ASSERT_TRUE(d.ClickIn("WndMessageBoxPanel", "Btn_Ok"));
  ASSERT_TRUE(d.Settle());
  ASSERT_EQ(Field(TowerInfo::collectSoul), 4008);
  const int64_t held = static_cast<int64_t>(d.Rt().Data().GetGameItem(game::Value(4008)));
  // Cancel does nothing.
  ASSERT_TRUE(d.Click(W("Btn_Reset")));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("UIRoot/WndMessageBoxPanel"); }));
  EXPECT_EQ(d.Label("UIRoot/WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Lbl_Title"), "重置魔塔");
  ASSERT_TRUE(d.ClickIn("WndMessageBoxPanel", "Btn_Cancel"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Requests("TowerReset"), 0u);
  ASSERT_TRUE(d.Click(W("Btn_Reset")));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("UIRoot/WndMessageBoxPanel"); }));
  ASSERT_TRUE(d.ClickIn("WndMessageBoxPanel", "Btn_Ok"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Requests("TowerReset"), 1u);
  for (size_t f : {TowerInfo::fiendLv, TowerInfo::currentFloor, TowerInfo::achieveFloor}) EXPECT_EQ(Field(f), 1) << f;
  for (size_t f : {TowerInfo::fiendNum, TowerInfo::progress, TowerInfo::redSoul, TowerInfo::collectSoul,
                   TowerInfo::collectStart, TowerInfo::eventID, TowerInfo::eventTimeStart})
    EXPECT_EQ(Field(f), 0) << f;
  EXPECT_EQ(Field(TowerInfo::soulSpeeder), 2);
  EXPECT_EQ(Field(TowerInfo::ClimbTowerVoucher), 2);
  EXPECT_EQ(Panel().CurVit, 100);
  EXPECT_EQ(d.Label(W("Sp_CurTowerFloorBg/Lbl_CurTowerFloor")), "1F");
  EXPECT_EQ(d.Label(W("ProBar_Explore/Label")), "0/20");
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(d.Active(Card(k, "Sp_CardBack"))) << k;
  EXPECT_TRUE(d.Exists(Card(0, "")));
  EXPECT_EQ(static_cast<int64_t>(d.Rt().Data().GetGameItem(game::Value(4008))), held);
  // The server agrees, field by field, on a fresh entry.
  const std::string record = game::TowerInfoText(*Panel().TowerInfoTab);
  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(game::TowerInfoText(*Panel().TowerInfoTab), record);
  for (const auto& line : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << line;
}

TEST_F(TowerEvent, ThePickerOffersTheFloorsReachedAndHandsTheChoiceBack) {
  // Floor 3 reached, floor 2 shown.
  d.Server().QueueReply("TowerIn", server::QueuedReply::Raw(
                                       R"(30|{"result":"200","tower":"7;1;0;3;2;3;4;0;0;0;0;0;0;0;0;0;0;0;0","evtt":0,"vitt":0,"vit":100,"cltt":0})"));
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  ASSERT_EQ(Panel().CurSelFloor, 2);
  ASSERT_TRUE(d.Click(W("Sp_CurTowerFloorBg")));
  ASSERT_TRUE(d.Reach("SelFloorPanel"));
  ASSERT_TRUE(d.Settle());
  const std::string grid = "UIRoot/SelFloorPanel/Anchor_Center/Panel/ScrollView_SelFloor/Grid_SelFloor/Btn_SelFloor_";
  EXPECT_EQ(d.Label("UIRoot/SelFloorPanel/Anchor_Center/Panel/Lbl_MapName"), "2F");
  for (int i = 1; i <= 25; ++i) {
    const std::string row = grid + std::to_string(i);
    ASSERT_TRUE(d.Exists(row)) << i;
    const char* bar = i == 2 ? "Common_Bar_2" : i <= 3 ? "Common_Bar_1" : "Common_Bar_3";
    EXPECT_EQ(d.Sprite(row + "/Background"), bar) << i;
    EXPECT_EQ(d.Sprite(row + "/Sp_IsOpen"), i <= 3 ? "Common_Star_2" : "Common_Star_0") << i;
    EXPECT_EQ(d.Label(row + "/Lbl_CurLevel"), std::to_string(i));
  }
  // Each floor lists its one contract monster.
  const std::string icon(d.Rt().Excel().GetExcel_role(kContract, "MonsterIcon").value_or("?"));
  EXPECT_EQ(d.Sprite(grid + "1/Grid_ExchangeMonster/Sp_MonsterBg(Clone)/Sp_MonsterIcon"), icon);
  // A locked floor takes no tap.
  EXPECT_FALSE(d.Click(grid + "4"));
  EXPECT_EQ(d.Top(), "SelFloorPanel");
  ASSERT_TRUE(d.Click(grid + "3"));
  ASSERT_TRUE(d.Reach("TowerMainPanel"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Panel().CurSelFloor, 3);
  EXPECT_EQ(d.Label(W("Sp_CurTowerFloorBg/Lbl_CurTowerFloor")), "3F");
  EXPECT_EQ(d.Label(W("ProBar_Explore/Label")), "4/80");
  // Back leaves the floor as it was.
  ASSERT_TRUE(d.Click(W("Sp_CurTowerFloorBg")));
  ASSERT_TRUE(d.Reach("SelFloorPanel"));
  ASSERT_TRUE(d.ClickIn("SelFloorPanel", "Btn_Back"));
  ASSERT_TRUE(d.Reach("TowerMainPanel"));
  EXPECT_EQ(Panel().CurSelFloor, 3);
}

}  // namespace
