// Local settings: keys per scope, the separated user-and-section prefix with
// the fallback to the old run-together keys, the saved account whose password
// only the credential store holds, and the unfulfilled-order list.
#include <gtest/gtest.h>

#include "Logic/GameDataManager.h"
#include "Logic/GameSaveManager.h"
#include "tests/driver/Driver.h"

namespace {

using game::GameAttributeName::SelectServer;
using game::GameAttributeName::UserID;

class SaveTest : public ::testing::Test {
 protected:
  SaveTest() : d(driver::DriverOptions::Offline()), save(d.Rt().Get<game::GameSaveManager>()) {}

  void Enter(const std::string& uid, const std::string& section) {
    d.Rt().Data().SetGameAttribute(UserID, game::Value(uid));
    d.Rt().Data().SetGameAttribute(
        SelectServer, game::GameDataManager::GetSectionInfo(section + ";S;1;chat;http://h:8080/quarnel;2016-03-01"));
  }
  std::optional<std::string> Raw(const std::string& key) { return d.Host().game.GetSaveString(key); }

  driver::Driver d;
  game::GameSaveManager& save;
};

TEST_F(SaveTest, EveryKeyLandsUnderItsScope) {
  Enter("1001", "3");
  save.SaveAudio("true_false");
  save.SaveSelectSectionID(game::Value(int64_t{3}));
  save.SaveRankingPvpTime("2016-03-01 10:00:00");
  save.SaveArenaPvpTime("2016-03-01 12:00:00");
  save.SaveArenaPvpOpponent("a,1,2,10001,0;b,3,4,10002,1");
  save.SaveArenaPvpDekaronTimes(game::Value(int64_t{3}));
  save.SaveUntreatedOrderID(";7,2016-03-01 12:00:00");
  save.SaveMaxIdleSection(game::Value("312"));

  struct Case { const char* key; const char* value; };
  for (const Case& c : std::initializer_list<Case>{
           {"Audio", "true_false"},
           {"1001SelectSectionID", "3"},
           {"1001_3_RankingPvpTime", "2016-03-01 10:00:00"},
           {"1001_3_ArenaPvpTime", "2016-03-01 12:00:00"},
           {"1001_3_ArenaPvpOpponent", "a,1,2,10001,0;b,3,4,10002,1"},
           {"1001_3_ArenaPvpDekaronTimes", "3"},
           {"1001_3_UntreatedOrderID", ";7,2016-03-01 12:00:00"},
           {"1001_3_MaxIdleSection", "312"},
       })
    EXPECT_EQ(Raw(c.key), std::optional<std::string>(c.value)) << c.key;

  EXPECT_EQ(save.GetAudio(), "true_false");
  EXPECT_EQ(save.ReadSelectSectionID(), "3");
  EXPECT_EQ(save.ReadArenaPvpDekaronTimes(), "3");
  EXPECT_EQ(save.ReadMaxIdleSection(), "312");

  // Another section of the same user has its own keys, and nothing there yet.
  Enter("1001", "4");
  EXPECT_EQ(save.ReadMaxIdleSection(), std::nullopt);
  EXPECT_EQ(save.ReadSelectSectionID(), "3");  // user scope
}

TEST_F(SaveTest, PrefixesThatRanTogetherNoLongerCollide) {
  Enter("1001", "34");
  EXPECT_EQ(save.GetOnlySign(), "1001_34_");
  save.SaveUntreatedOrderID(";11,t");
  Enter("10013", "4");
  EXPECT_EQ(save.GetOnlySign(), "10013_4_");
  EXPECT_EQ(save.ReadUntreatedOrderID(), std::nullopt);
  save.SaveUntreatedOrderID(";22,t");
  Enter("1001", "34");
  EXPECT_EQ(save.ReadUntreatedOrderID(), ";11,t");
}

TEST_F(SaveTest, OldRunTogetherKeyIsReadOnceAndCopied) {
  d.Host().game.SetSaveString("10013_MaxIdleSection", "415");
  Enter("1001", "3");
  EXPECT_EQ(save.ReadMaxIdleSection(), "415");
  EXPECT_EQ(Raw("1001_3_MaxIdleSection"), "415");
  EXPECT_EQ(Raw("10013_MaxIdleSection"), "415");  // nothing is deleted
  save.SaveMaxIdleSection(game::Value("511"));
  EXPECT_EQ(save.ReadMaxIdleSection(), "511");      // the new key wins from then on
}

TEST_F(SaveTest, ScopedKeysNeedUserAndSection) {
  save.SaveMaxIdleSection(game::Value("312"));
  EXPECT_EQ(save.ReadMaxIdleSection(), std::nullopt);
  EXPECT_EQ(Raw("_MaxIdleSection"), std::nullopt);
  EXPECT_EQ(Raw("MaxIdleSection"), std::nullopt);
  EXPECT_TRUE(d.Logged("MaxIdleSection not saved"));
}

TEST_F(SaveTest, PasswordGoesOnlyToTheCredentialStore) {
  const std::string pw = "s3cret;pw&=%";
  ASSERT_TRUE(save.SaveUserInfo("alice", pw));
  EXPECT_EQ(Raw("UserInfo"), "alice");
  auto acc = save.ReadUserInfo();
  ASSERT_TRUE(acc);
  EXPECT_EQ(acc->name, "alice");
  EXPECT_EQ(acc->password, pw);

  // Another account replaces the saved one and its password.
  ASSERT_TRUE(save.SaveUserInfo("bob", "other"));
  acc = save.ReadUserInfo();
  EXPECT_EQ(acc->name, "bob");
  EXPECT_EQ(acc->password, "other");
  EXPECT_EQ(d.Host().credentials->GetSavedPassword("alice"), std::nullopt);
  for (const auto& line : d.Host().log.Lines()) {
    EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("other"), std::string::npos) << line.text;
  }
}

TEST_F(SaveTest, LegacyNameAndPasswordMoveIntoTheCredentialStore) {
  d.Host().game.SetSaveString("UserInfo", "carol;oldpw");
  auto acc = save.ReadUserInfo();
  ASSERT_TRUE(acc);
  EXPECT_EQ(acc->name, "carol");
  EXPECT_EQ(acc->password, "oldpw");
  EXPECT_EQ(Raw("UserInfo"), "carol");
  EXPECT_EQ(d.Host().credentials->GetSavedPassword("carol"), "oldpw");
  for (const auto& line : d.Host().log.Lines()) EXPECT_EQ(line.text.find("oldpw"), std::string::npos);
  acc = save.ReadUserInfo();  // a second read finds the migrated form
  EXPECT_EQ(acc->password, "oldpw");
}

TEST_F(SaveTest, NameWithSeparatorNeverOverwritesTheSavedPassword) {
  ASSERT_TRUE(save.SaveUserInfo("dan;x", "realpw"));
  auto acc = save.ReadUserInfo();
  ASSERT_TRUE(acc);
  EXPECT_EQ(acc->name, "dan;x");
  EXPECT_EQ(acc->password, "realpw");
  EXPECT_EQ(Raw("UserInfo"), "dan;x");
  EXPECT_EQ(d.Host().credentials->GetSavedPassword("dan;x"), "realpw");

  // A second field next to a stored password is not taken for a new one.
  ASSERT_TRUE(save.SaveUserInfo("erin", "keep"));
  d.Host().game.SetSaveString("UserInfo", "erin;bogus");
  acc = save.ReadUserInfo();
  EXPECT_EQ(acc->name, "erin");
  EXPECT_EQ(acc->password, "keep");
  EXPECT_EQ(d.Host().credentials->GetSavedPassword("erin"), "keep");
}

// Without a keyring the credential store starts empty at every run: a name
// this build saved, ";" and all, must still come back whole and untouched,
// while a value the old form wrote is split once and then never again.
TEST_F(SaveTest, SeparatorInANameSurvivesRestartsWithAnEmptyCredentialStore) {
  auto restart = [&] { d.Host().credentials->Clear(); };
  ASSERT_TRUE(save.SaveUserInfo("dan;x", "realpw"));
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    restart();
    auto acc = save.ReadUserInfo();
    ASSERT_TRUE(acc);
    EXPECT_EQ(acc->name, "dan;x");
    EXPECT_EQ(acc->password, std::nullopt);
    EXPECT_EQ(Raw("UserInfo"), "dan;x");
    EXPECT_FALSE(d.Host().credentials->HasEntry());
  }

  // The old form, left by an older build (also over a name this build saved):
  // migrated at the first read, and what it became is never split again.
  d.Host().game.SetSaveString("UserInfo", "carol;oldpw");
  restart();
  auto acc = save.ReadUserInfo();
  ASSERT_TRUE(acc);
  EXPECT_EQ(acc->name, "carol");
  EXPECT_EQ(acc->password, "oldpw");
  EXPECT_EQ(Raw("UserInfo"), "carol");
  restart();
  acc = save.ReadUserInfo();
  EXPECT_EQ(acc->name, "carol");
  EXPECT_EQ(acc->password, std::nullopt);
  EXPECT_EQ(Raw("UserInfo"), "carol");
}

TEST_F(SaveTest, NoSavedAccount) {
  EXPECT_EQ(save.ReadUserInfo(), std::nullopt);
  d.Host().game.SetSaveString("UserInfo", "  ");
  EXPECT_EQ(save.ReadUserInfo(), std::nullopt);
  EXPECT_EQ(save.GetAudio(), std::nullopt);
}

TEST_F(SaveTest, LocalOrdersCompareLongIdsByTheirDigits) {
  Enter("1001", "3");
  const std::string big1 = "9007199254740993";  // 2^53 + 1: a double would merge these two
  const std::string big2 = "9007199254740992";
  save.AddLocalOrder(big1);
  auto text = save.ReadUntreatedOrderID();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->rfind(";" + big1 + ",", 0), 0u);  // the first append begins with ";"
  save.AddLocalOrder(big1);
  EXPECT_EQ(save.ReadUntreatedOrderID(), text);  // unchanged
  save.AddLocalOrder(big2);
  save.AddLocalOrder("123456789012345678901234567890");  // beyond 64 bits, still exact
  auto orders = game::GameSaveManager::ParseLocalOrders(*save.ReadUntreatedOrderID());
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[1].orderId, big2);
  EXPECT_FALSE(orders[1].time.empty());

  save.RemoveLocalOrder(big2);
  orders = game::GameSaveManager::ParseLocalOrders(*save.ReadUntreatedOrderID());
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0].orderId, big1);
  EXPECT_EQ(save.ReadUntreatedOrderID()->front(), '9');  // rewritten without the leading ";"

  save.RemoveLocalOrder("555");  // not stored: the rest stays
  EXPECT_EQ(game::GameSaveManager::ParseLocalOrders(*save.ReadUntreatedOrderID()).size(), 2u);
  EXPECT_TRUE(game::GameSaveManager::SameOrderId("007", "7"));
  EXPECT_FALSE(game::GameSaveManager::SameOrderId(big1, big2));
}

}  // namespace
