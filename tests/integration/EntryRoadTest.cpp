// The whole road a new player takes, through real screens and the local
// server: register, log in, choose a section, create a role, reach the hub
// with its idle clock, sign out from the settings window and come back.
#include <gtest/gtest.h>

#include <algorithm>

#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/Driver.h"

namespace {

class EntryRoad : public ::testing::Test {
 protected:
  EntryRoad() : d(driver::DriverOptions::WithServer()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }
  double Gold() { return (*d.Rt().Data().UserData())[game::UserGameData::Gold].num(); }
  double IdleRun() { return (*d.Rt().Data().IdlePoint())[game::CurIdlePonit::IdleRun].num(); }

  void EnterAsNewRole() {
    ASSERT_EQ(d.Top(), "LoginPanel");
    ASSERT_TRUE(d.ClickIn("LoginPanel", "Btn_Register"));
    ASSERT_EQ(d.Top(), "RegisterPanel");
    d.TypeIn("RegisterPanel", "Input_UserName", "player01");
    d.TypeIn("RegisterPanel", "Input_Password", "secret99");
    ASSERT_TRUE(d.ClickIn("RegisterPanel", "Btn_Register"));
    ASSERT_TRUE(d.Reach("SelServerPanel"));  // registered, then logged in at once
    d.Settle();
    EXPECT_EQ(d.Stack().back(), "SelServerPanel[NoticePanel]");
    ASSERT_TRUE(d.ClickIn("NoticePanel", "Btn_Ok"));
    ASSERT_TRUE(d.ClickIn("SelServerPanel", "Btn_ServerLogin"));
    ASSERT_TRUE(d.Reach("RegNickNamePanel"));  // no role in this section yet
    d.TypeIn("RegNickNamePanel", "Ipt_Name", "魔王小明");
    ASSERT_TRUE(d.ClickIn("RegNickNamePanel", "Btn_StartGame"));
    ASSERT_TRUE(d.Reach("MainPanel"));
    d.Settle();
  }

  // The guide's first lesson lies over the new player's hub.
  void FinishFirstLesson() { ASSERT_TRUE(d.PlayFirstLessonsToHub()); }

  driver::Driver d;
};

TEST_F(EntryRoad, NewPlayerReachesARunningHubAndComesBackAfterSigningOut) {
  EnterAsNewRole();
  auto& ui = d.Rt().Get<game::SceneUIManager>();
  ASSERT_FALSE(ui.GetPublicPanel().IsNull());
  EXPECT_TRUE(d.Host().scene.ActiveInHierarchy(ui.GetPublicPanel()));
  EXPECT_EQ((*d.Rt().Data().UserData())[game::UserGameData::NickName].text(), "魔王小明");

  // The hub asks for its progress, one request after the other.
  std::vector<std::string> fns;
  for (const auto& r : d.Server().Requests()) fns.push_back(r.function);
  auto at = [&](const std::string& f) { return std::find(fns.begin(), fns.end(), f) - fns.begin(); };
  ASSERT_LT(at("ActivityIn"), at("Mail"));
  ASSERT_LT(at("Mail"), at("AchieveIn"));
  EXPECT_LT(at("AchieveIn"), static_cast<long>(fns.size()));

  // The idle clock adds the stage's gold per second for every second counted.
  const std::string warId = (*d.Rt().Data().IdlePoint())[game::CurIdlePonit::WarID].text();
  const double rate = host::ToNumber(d.Rt().Excel().GetExcel_battle(warId, "Gold").value_or("0"));
  ASSERT_GT(rate, 0);
  const double gold0 = Gold(), run0 = IdleRun();
  d.Advance(5.0);
  EXPECT_GE(IdleRun() - run0, 4);
  EXPECT_DOUBLE_EQ(Gold() - gold0, (IdleRun() - run0) * rate);

  // Sign out: back at the form with the account remembered and no bar.
  FinishFirstLesson();
  ASSERT_TRUE(d.ClickIn("MainPanel", "Btn_Setting"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndSettingPanel", "Btn_Signout"));
  ASSERT_TRUE(d.Reach("LoginPanel"));
  EXPECT_TRUE(ui.GetPublicPanel().IsNull());
  EXPECT_FALSE(d.Exists("GuidePanel"));
  d.Settle();

  // The returning player goes straight from the section to the hub.
  ASSERT_TRUE(d.ClickIn("LoginPanel", "Btn_Login"));
  ASSERT_TRUE(d.Reach("SelServerPanel"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("NoticePanel", "Btn_Ok"));
  ASSERT_TRUE(d.ClickIn("SelServerPanel", "Btn_ServerLogin"));
  ASSERT_TRUE(d.Reach("MainPanel"));
  EXPECT_EQ((*d.Rt().Data().UserData())[game::UserGameData::NickName].text(), "魔王小明");
  d.Settle();
  EXPECT_FALSE(ui.GetPublicPanel().IsNull());
}

}  // namespace
