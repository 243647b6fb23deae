// Soul speeders and tower vouchers bought on the tower screen are the
// player's for good: the screen counts them at once, and the hub and back (a
// fresh "TowerIn") shows the same counts, with the diamonds taken once.
#include <gtest/gtest.h>

#include "Logic/GameDataManager.h"
#include "Logic/TowerRules.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/tower/TowerFixture.h"

namespace {

using game::TowerInfo;

class TowerPaidItems : public tower_test::TowerFixture {
 protected:
  int64_t Diamonds() { return (*d.Rt().Data().UserData())[game::UserGameData::Diamond].i64(); }
  // Opens the buy window from the button and buys `n` (the window starts at 1).
  void Buy(const char* button, int n) {
    ASSERT_TRUE(d.ClickIn("TowerMainPanel", button));
    ASSERT_TRUE(d.Settle());
    ASSERT_TRUE(d.Exists("UIRoot/WndBatchBuyPanel"));
    for (int i = 1; i < n; ++i) ASSERT_TRUE(d.ClickIn("WndBatchBuyPanel", "Btn_Add"));
    ASSERT_TRUE(d.ClickIn("WndBatchBuyPanel", "Btn_Ture"));
    ASSERT_TRUE(d.Settle());
  }
};

TEST_F(TowerPaidItems, BoughtVouchersAndSpeedersStayAfterTheHubAndBack) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  const int64_t vouchers = Field(TowerInfo::ClimbTowerVoucher), speeders = Field(TowerInfo::soulSpeeder);
  const int64_t diamonds = Diamonds();
  ASSERT_NO_FATAL_FAILURE(Buy("Btn_BuyClimbTowerVoucher", 2));
  ASSERT_NO_FATAL_FAILURE(Buy("Btn_BuyBeastEater", 1));
  EXPECT_EQ(Field(TowerInfo::ClimbTowerVoucher), vouchers + 2);
  EXPECT_EQ(Field(TowerInfo::soulSpeeder), speeders + 1);
  EXPECT_EQ(Diamonds(), diamonds - 2 * 15 - 40);
  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(Field(TowerInfo::ClimbTowerVoucher), vouchers + 2);
  EXPECT_EQ(Field(TowerInfo::soulSpeeder), speeders + 1);
  EXPECT_EQ(Diamonds(), diamonds - 2 * 15 - 40);
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << ::testing::PrintToString(diffs);
}

}  // namespace
