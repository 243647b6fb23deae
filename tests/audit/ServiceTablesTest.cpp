// What the battle, monster, idle, tower, PvP and store screens read of the
// shipped tables, read back through the getters those screens call: every
// column they name is on every row, and the fixed values their logic counts
// on (ranges, bands, row sets, message texts) are the values shipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "host/Log.h"

namespace {

using game::ExcelManager;

// Checks the shipped Excel tables through the same getters the game screens use, so a data change
// that would break a screen shows up here. The tables are loaded once for the whole suite into a
// shared manager and log, which the tests only read, so they can run in any order. When a table
// file is absent nothing is loaded, and the null manager makes each test skip itself. The tests go
// from shape to content: first that columns exist, then single cells, then whole row lists and
// their order, and last the message texts.
class ServiceTables : public ::testing::Test {
 protected:
  // Runs once before the first test. GTEST_SKIP returns from this function at once, so a single
  // missing .jsonl file leaves both pointers null, which is the state SetUp looks for.
  static void SetUpTestSuite() {
    for (const auto& t : ExcelManager::LoadedTables())
      if (!std::filesystem::exists(std::filesystem::path(KO_DATA_ROOT) / "Excel" / (std::string(t.name) + ".jsonl")))
        GTEST_SKIP() << "table files not complete";
    // The log has to exist first because the manager is constructed with a reference to it.
    log_ = new host::Log();
    xl_ = new ExcelManager(KO_DATA_ROOT, *log_);
    ASSERT_TRUE(xl_->Load());
  }
  static void TearDownTestSuite() {
    // Deleted in the reverse order of creation, so the log outlives the manager that was given it.
    // After a skipped setup both pointers are null and the deletes do nothing.
    delete xl_;
    delete log_;
    xl_ = nullptr;
    log_ = nullptr;
  }
  void SetUp() override {
    // A skip here keeps the test body from running, so the bodies can use xl_ without a null check
    // of their own.
    if (!xl_) GTEST_SKIP();
  }
  // Splits a list cell such as "4006;4007;4011" at the semicolons. An absent cell is treated as
  // empty text, so callers check the number of pieces before indexing into them.
  static std::vector<std::string> Split(ExcelManager::Value v) { return game::FormatTab(v.value_or(""), ';'); }

  static inline host::Log* log_ = nullptr;
  // Null means the tables were not loaded; that is the only skip signal between the suite setup
  // and the tests.
  static inline ExcelManager* xl_ = nullptr;
};

// Walks a list of tables and the columns read from them, and asks each row of each table for each
// column. It tests presence only; the values are the business of the tests below.
TEST_F(ServiceTables, EveryReadColumnIsOnEveryRow) {
  struct Need {
    const char* table;
    std::vector<const char*> columns;
  };
  // The names are looked up exactly as written, so spellings such as Skilldetel, Weekness and
  // CostItmeNum have to stay as the tables have them. A screen that starts reading another column
  // needs it added here to be covered.
  const Need needs[] = {
      {"Excel_role",
       {"MonsterId", "MonsterName", "MonsterModel", "MonsterIcon", "MonsterFlash", "Evolution", "Quality", "Category",
        "Number", "Leader", "Limite", "Skill1", "Skill2", "Skill3", "Skill4", "Quotes", "Recorded", "HP", "Lvl2Base",
        "Lvl10Base", "Lvl1Grow", "Lvl10Grow"}},
      {"Excel_skill",
       {"skillname", "Skilldetel", "SkillIcon", "combo", "probability", "addAT", "addDEF", "addSP", "addCRI",
        "BGColor", "AtkEffect", "DmgEffect", "RcrEffect", "Chaos"}},
      {"Excel_buff", {"bufftype", "buffparameter", "BuffIcon"}},
      {"Excel_battle",
       {"ChapterId", "ChapterName", "Rewardtype", "RewardNum", "Difficult", "Strength", "Weekness", "Bosstime",
        "ftime", "ItemFreq", "Exp", "Gold", "BestDropType", "MonsterDrop"}},
      {"Excel_Embattle", {"Chapter", "Position", "Name", "HP"}},
      {"Excel_Chapter",
       {"BattleBG", "ChapterName", "Describe", "Reel", "DiffNum", "MinBattlePower", "IdleLineType", "BtnBg",
        "IdleSkyName", "IdleSceneName", "MonsterList"}},
      {"Excel_Tower_Battle", {"Position", "Reward", "RewardNum"}},
      {"Excel_Tower_Climb", {"Id", "Ceiling", "ExchangeMonster", "ExchangeSoul"}},
      {"Excel_GameProp",
       {"ItemId", "ItemName", "ItemIcon", "ItemRank", "ItemType", "TIPS", "LockinEquip", "Group", "Uselimit"}},
      {"Excel_LevelUp", {"Class", "Level", "ExpCost", "ExpSum"}},
      {"Excel_ClassUp", {"CostItem", "CostNum"}},
      {"Excel_Break", {"HpAd"}},
      {"Excel_improve", {"CostItem", "CostItmeNum", "SuccessRate", "Increase", "improve"}},
      {"Excel_Major_Strong", {"MajorStrongCost", "CostNum", "improve"}},
      {"Excel_Sacrifice", {"Id", "MajorMonster", "MinorMonster", "Preview", "Cost", "Effect", "Show"}},
      {"Excel_Achievement", {"Id", "TaskType", "GetNum", "Reward", "RewardNum", "Name"}},
      {"Excel_AchievementInfo", {"TaskType", "Detail", "MaxNum"}},
      {"Excel_Act_Charge_conf",
       {"typeID", "StartDate", "EndDate", "libID", "header", "Activity", "BGColor", "ConditionDetails",
        "ConditionIcon"}},
      {"Excel_Act_charge_lib", {"ID", "CompltCondition", "Reward", "RewardNum"}},
      {"Excel_Activity", {"ID", "ActivityType", "CompltCondition", "Reward", "RewardNum"}},
      {"Excel_ActivityInfo",
       {"Type", "Title", "Describe", "ConditionDetails", "ConditionIcon", "Activity", "BGColor"}},
      {"Excel_BagUnlock", {"BagLvl", "BagNum", "Cost"}},
      {"Excel_Charge_conf", {"chargeID", "chargeNum", "diamond", "rewardID", "rewardNum"}},
      {"Excel_Market", {"Id", "CostType", "CostNum", "Reward", "RewardNum", "Attack", "Cos1", "Cos2"}},
      {"Excel_Market_7Days_Config", {"MarketId"}},
      {"Excel_Market_Day_Config", {"MarketId"}},
      {"Excel_Market_Week_Config", {"MarketId"}},
      {"Excel_PropUse", {"SourceId", "TransItem", "TransNum"}},
      {"Excel_PvPShop", {"Id", "Item", "ItemNum", "ItemDetails", "CostCoin", "CostNum"}},
      {"Excel_PvP_Reward", {"id", "StartRank", "EndRank", "RewardItem", "RewardNum"}},
      {"Excel_Pvp_Libraryinfo", {"Gachapond", "Reward", "RewardNum"}},
      {"Excel_RMBShop", {"Id", "Item", "ItemNum", "CostCoin", "CostNum", "ItemDetails", "ItemIcon"}},
      {"Excel_Reel", {"Library"}},
      {"Excel_Gacha_Library", {"stock"}},
      {"Excel_Sign", {"SignFR", "NumFR", "SignSR", "NumSR", "SignTR", "NumTR"}},
      {"Excel_Tower_Soul", {"Collection", "Cost"}},
      {"Excel_Tower_produce", {"ID", "rewardID", "vitCost", "speederCost", "Totalmin", "Totalmax"}},
      {"Excel_Vip_Daily_Reward", {"Reward", "RewardNum"}},
  };
  for (const Need& n : needs) {
    const game::ExcelTable* t = xl_->Table(n.table);
    // An assertion rather than an expectation, because the pointer is dereferenced next. It ends
    // the test, so tables later in the list go unchecked until this one is found.
    ASSERT_NE(t, nullptr) << n.table;
    // Without this an empty table would pass, since the row loop would have nothing to check.
    ASSERT_GT(t->Size(), 0u) << n.table;
    // Expectations inside the loop let one run report all the gaps of a table, each with its row
    // key and column.
    for (const game::ExcelRow& row : t->Rows())
      for (const char* c : n.columns) EXPECT_TRUE(row.Has(c)) << n.table << " row " << row.Key() << " lacks " << c;
  }
}

// Compares single cells, fetched by key, with the text expected in them. Numbers are compared as
// text too, so "0" and an absent cell are different results.
TEST_F(ServiceTables, FixedValuesTheScreensCountOn) {
  struct Cell {
    ExcelManager::Value got;
    // Null means the getter must find nothing, as for bag size 11, which has no row although 10
    // and 105 do. Where only the presence of a row matters, the entry turns any found value into
    // the text "row" and compares that.
    const char* want;
  };
  // The getters all run while this array is being built, before the first comparison. The PvP
  // entries probe rank bands: ranks 4 and 10 give 280 and 250, and rank 11 already falls to 200.
  const Cell cells[] = {
      // Feature locks and the guide groups closed by a request.
      {xl_->GetExcel_OpenFunc(6, "OpenCondition"), "115"},
      {xl_->GetExcel_OpenFunc(8, "OpenCondition"), "313"},
      {xl_->GetExcel_OpenFunc(9, "OpenCondition"), "413"},
      {xl_->GetExcel_OpenFunc(10, "OpenCondition"), "415"},
      {xl_->GetExcel_OpenFunc(11, "OpenCondition"), "515"},
      {xl_->GetExcel_OpenFunc(12, "OpenCondition"), "615"},
      {xl_->GetExcel_GuideSendNetMsg(200, "NetMsg"), "oneFight"},
      {xl_->GetExcel_GuideSendNetMsg(400, "NetMsg"), "CharLevelUp"},
      {xl_->GetExcel_GuideSendNetMsg(800, "NetMsg"), "Formation"},
      {xl_->GetExcel_GuideSendNetMsg(1300, "Condition"), "313"},
      {xl_->GetExcel_GuideSendNetMsg(1500, "NetMsg"), "MajorStrong"},
      {xl_->GetExcel_GuideSendNetMsg(1500, "Condition"), "414"},
      // Growth tables at their ends.
      {xl_->GetExcel_improve(30, "CostItem"), "0"},
      {xl_->GetExcel_improve(30, "improve"), "230"},
      {xl_->GetExcel_improve(29, "Increase"), "450"},
      {xl_->GetExcel_Major_Strong(11, "improve"), "230"},
      {xl_->GetExcel_ClassUp(1, "CostItem"), "200"},
      {xl_->GetExcel_ClassUp(2, "CostItem"), "200;4018"},
      {xl_->GetExcel_ClassUp(10, "CostNum"), "0"},
      {xl_->GetExcel_Break(1, "HpAd"), "0"},
      {xl_->GetExcel_LevelUp(1, 1, "ExpSum"), "0"},
      {xl_->GetExcel_LevelUp(7, 30, "ExpCost"), "0"},
      // Scans: the stage table by stage code, bags by size, shop by item.
      {xl_->GetExcel_battle(111, "ChapterId"), "10001"},
      {xl_->GetExcel_BagUnlock(10, "Cost"), "5"},
      {xl_->GetExcel_BagUnlock(105, "Cost"), "2621440"},
      {xl_->GetExcel_BagUnlock(11, "Cost"), nullptr},
      {xl_->GetExcel_PvP_Reward(1, "RewardNum"), "400"},
      {xl_->GetExcel_PvP_Reward(4, "RewardNum"), "280"},
      {xl_->GetExcel_PvP_Reward(10, "RewardNum"), "250"},
      {xl_->GetExcel_PvP_Reward(11, "RewardNum"), "200"},
      {xl_->GetExcel_PvP_Reward(250, "RewardNum"), "150"},
      {xl_->GetExcel_PvP_Reward(500, "RewardNum"), "100"},
      {xl_->GetExcel_PvP_Reward(100000, "RewardNum"), "50"},
      // Store, tower and rewards.
      {xl_->GetExcel_Charge_conf(1, "diamond"), "250"},
      {xl_->GetExcel_Charge_conf(1, "rewardNum"), "0"},
      {xl_->GetExcel_Charge_conf(7, "chargeNum"), "648"},
      {xl_->GetExcel_Charge_conf(7, "rewardNum"), "6480"},
      {xl_->GetExcel_Vip_Daily_Reward(1, "Reward"), "300;400;650;801"},
      {xl_->GetExcel_Vip_Daily_Reward(1, "RewardNum"), "60;300;1;1"},
      {xl_->GetExcel_PropUse(500, "TransItem"), "550"},
      {xl_->GetExcel_PropUse(500, "TransNum"), "5"},
      {xl_->GetExcel_GameProp(500, "Group"), "3"},
      {xl_->GetExcel_GameProp(601, "Uselimit"), "1"},
      {xl_->GetExcel_GameProp(4901, "Group"), "4"},
      // Limit raisers carry the name of the limit they raise.
      {xl_->GetExcel_GameProp(660, "ItemName"), "体力上限"},
      {xl_->GetExcel_GameProp(670, "ItemName"), "挂机背包扩容"},
      {xl_->GetExcel_GameProp(680, "ItemName"), "背包格子"},
      {xl_->GetExcel_GameProp(690, "ItemName"), "妖怪召唤上限"},
      {xl_->GetExcel_Tower_Soul(4006, "Collection"), "60"},
      {xl_->GetExcel_Tower_Soul(4011, "Cost"), "1"},
      {xl_->GetExcel_Tower_produce(4, "rewardID"), "4006;4007;4011"},
      {xl_->GetExcel_Tower_produce(4, "speederCost"), "2"},
      {xl_->GetExcel_Tower_Battle(1400, "Reward").has_value() ? ExcelManager::Value("row") : std::nullopt, "row"},
      {xl_->GetExcel_Pvp_Libraryinfo(9, "Gachapond"), "9"},
      {xl_->GetExcel_Market_7Days_Config(1, "MarketId").has_value() ? ExcelManager::Value("row") : std::nullopt,
       "row"},
      {xl_->GetExcel_Reel(3030, "Library"), nullptr},
  };
  // The index is the only thing that identifies a failing cell: "case 0" is the first entry,
  // OpenFunc 6, so inserting an entry shifts the numbers after it.
  for (size_t i = 0; i < std::size(cells); ++i) {
    // A null want cannot be compared as text, so it takes the other branch. The message there
    // dereferences got only when the expectation fails, which is exactly when a value is present.
    if (cells[i].want)
      EXPECT_EQ(cells[i].got, cells[i].want) << "case " << i;
    else
      EXPECT_FALSE(cells[i].got.has_value()) << "case " << i << ": " << *cells[i].got;
  }

  // Covers the longest month, so each calendar day needs its own sign-in row and its own store
  // offers.
  for (int day = 1; day <= 31; ++day) {
    EXPECT_EQ(xl_->GetExcel_Sign(day, "SignFR"), "300") << day;
    EXPECT_EQ(xl_->GetExcel_Sign(day, "NumSR"), "20") << day;
    EXPECT_EQ(xl_->GetExcel_Sign(day, "SignTR"), "650") << day;
    auto offers = Split(xl_->GetExcel_Market_Day_Config(day, "MarketId"));
    EXPECT_EQ(offers.size(), 5u) << day;
    // Follows each offer id into the market table; an id without a row there would leave the store
    // with an offer it cannot look up.
    for (const std::string& id : offers) EXPECT_TRUE(xl_->GetExcel_Market(id, "Reward")) << day << ": " << id;
  }
  // Single-monster scrolls resolve to one library holding one monster.
  for (int scroll = 3061; scroll <= 3099; ++scroll) {
    auto lib = xl_->GetExcel_Reel(scroll, "Library");
    // Not every number in the range has to be a scroll, so gaps are passed over.
    if (!lib) continue;
    // One piece means the cell is itself a single library id, which is why the whole cell can
    // serve as the key on the next line.
    ASSERT_EQ(Split(lib).size(), 1u) << scroll;
    auto stock = Split(xl_->GetExcel_Gacha_Library(*lib, "stock"));
    // Must hold before stock[0] is read.
    ASSERT_EQ(stock.size(), 1u) << scroll;
    EXPECT_TRUE(xl_->GetExcel_role(stock[0], "MonsterId")) << scroll;
  }
  // Keeps the loop above from passing by skipping everything: at least this scroll has to exist.
  EXPECT_TRUE(xl_->GetExcel_Reel(3086, "Library"));
}

// Checks lists as a whole, by their size, their order and the links from one table to another,
// where the previous test looked at single cells.
TEST_F(ServiceTables, ListsHaveTheirRowSetsAndOrder) {
  // Collects one column in list order. A row lacking the column yields "?", so the result keeps
  // its length and the comparison shows which position is wrong.
  auto keys = [](const game::ExcelRowList& rows, std::string_view column) {
    std::vector<std::string> out;
    for (const game::ExcelRow* r : rows) out.emplace_back(r->Get(column).value_or("?"));
    return out;
  };
  EXPECT_EQ(keys(xl_->GetExcel_Charge_confList(), "chargeID"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  // Comparing the full vector pins the count and the order together; a reordered list fails even
  // with the same rows.
  EXPECT_EQ(keys(xl_->GetExcel_Tower_produceByType(), "ID"), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(xl_->GetExcel_Tower_ClimbList().size(), 25u);
  EXPECT_EQ(xl_->GetExcel_Tower_ClimbList().back()->Get("Id"), "25");
  EXPECT_EQ(xl_->GetExcel_PvP_RewardList().size(), 9u);
  EXPECT_EQ(xl_->GetExcel_PvPShopList().size(), 16u);
  EXPECT_EQ(xl_->GetExcel_PvPShopList().back()->Get("Id"), "16");
  EXPECT_EQ(xl_->GetExcel_RMBShopList().size(), 10u);
  auto stages = xl_->GetExcel_battleList();
  // Guards the front and back calls below, which are undefined on an empty list.
  ASSERT_FALSE(stages.empty());
  // The stage code sits in ChapterName, while the lookup of stage 111 in the previous test returns
  // 10001 as its ChapterId.
  EXPECT_EQ(stages.front()->Get("ChapterName"), "111");
  EXPECT_EQ(stages.back()->Get("ChapterName"), "5035");

  // Achievements: seven kinds, each with MaxNum consecutive tiers.
  auto kinds = xl_->GetExcel_AchievementALL();
  ASSERT_EQ(kinds.size(), 7u);
  for (const game::ExcelRow* kind : kinds) {
    std::string type(kind->Get("TaskType").value_or(""));
    auto tiers = xl_->GetExcel_AchievementByType(type);
    ASSERT_EQ(tiers.size(), static_cast<size_t>(kind->Number("MaxNum"))) << type;
    // Compares row pointers, so the lookup by type must return the very row the full list holds,
    // not merely an equal one.
    EXPECT_EQ(xl_->GetExcel_AchievementInfoById(type), kind);
    const auto last = tiers.back()->Get("Id").value_or("");
    // The number is a zero-based position within the kind: with five tiers, the last Id must give
    // 4.
    EXPECT_EQ(xl_->GetExcel_AchievementNumberById(type, last), static_cast<int64_t>(tiers.size()) - 1) << type;
  }
  // Charge activities: daily rows name tiers 1 to 7, cumulative rows 8 to 11.
  const char* dailyNeeds[] = {"6", "30", "98", "168", "328", "498", "648"};
  const char* totalNeeds[] = {"188", "388", "888", "1888"};
  for (const game::ExcelRow* conf : xl_->GetAllExcel_Act_Charge_conf()) {
    auto tiers = xl_->GetExcel_Act_charge_libByType(conf->Get("libID").value_or(""));
    // Only typeID "1" counts as daily; any other value is held to the four cumulative tiers.
    const bool daily = conf->Get("typeID") == "1";
    // The size must match before the loop, because i also indexes the seven or four expected
    // needs. At i = 3, for example, a daily row needs "168" and a cumulative one "1888".
    ASSERT_EQ(tiers.size(), daily ? 7u : 4u) << conf->Key();
    for (size_t i = 0; i < tiers.size(); ++i)
      EXPECT_EQ(tiers[i]->Get("CompltCondition"), daily ? dailyNeeds[i] : totalNeeds[i]) << conf->Key();
  }
  // Also makes sure the loop above had rows to check.
  EXPECT_EQ(xl_->GetAllExcel_Act_Charge_conf().size(), 4u);
  EXPECT_EQ(xl_->GetAllExcel_ActivityInfo().size(), 11u);
  auto firstCharge = xl_->GetExcel_ActivityByType("15");
  ASSERT_FALSE(firstCharge.empty());
  EXPECT_GE(Split(firstCharge.front()->Get("Reward")).size(), 6u);
  // An unknown type gives an empty list, so a caller can loop over the result without a special
  // case.
  EXPECT_TRUE(xl_->GetExcel_ActivityByType("99").empty());
}

// Looks up each message by its code and compares the whole text.
TEST_F(ServiceTables, MessageTextsShownByTheScreens) {
  struct Msg {
    int code;
    const char* text;
  };
  // The match is exact, down to full-width or ASCII punctuation. In 10006 and 10021 the %s is part
  // of the stored text, as the getter returns it unfilled. Codes not listed here are not checked.
  const Msg msgs[] = {
      {810, "强化石不足"}, {811, "钻石不足"}, {812, "强化失败"}, {813, "已达到最大级别"}, {814, "金币不足"},
      {816, "经验不足"}, {817, "强化等级不足"}, {818, "当前副本未开放"}, {821, "灵魂石不足"},
      {822, "挑战次数不足"}, {823, "背包可用空间不足"}, {824, "竞技勋章不足"}, {825, "超过可拥有的佣兵上限"},
      {826, "cdkey不存在"}, {827, "cdkey已经过期"}, {828, "使用次数已满"}, {829, "该服务区不能使用"},
      {830, "cdkey已经锁定"}, {831, "cdkey具有互斥特性,本次不能使用"},
      {832, "cdkey在该屈服使用过,不能再次使用"}, {834, "本时段已签到，下个时段签到可领取奖励！"},
      {835, "已经签到"}, {836, "活动奖励已经领取"}, {837, "活动已经结束"}, {838, "宝石正在开采"},
      {839, "体力不足"}, {843, "缺少宝具！"}, {844, "订单不存在"}, {845, "订单正在处理"},
      {846, "订单已经成功处理"}, {847, "无效的订单"}, {848, "充值数和需求数不一致"}, {861, "竞技场重复挑战"},
      {862, "快速探索券数量不足"}, {863, "领取时间未到"}, {866, "血量不足，不能进入下章节"},
      {10005, "至少上阵一名妖怪！"}, {10006, "%s数量不足！"}, {10007, "需要同时选择主怪副怪才能进行合成！"},
      {10008, "此组合方式无法合成！"}, {10009, "挑战冷却中！"}, {10010, "请选择需要献祭的妖怪！"},
      {10011, "摄魂妖数量不足!"}, {10012, "购买成功！"}, {10013, "请选择妖怪！"}, {10014, "灵力转移成功！"},
      {10015, "该宝具未获取！"}, {10016, "装备成功！"}, {10017, "已升至满级！"}, {10018, "挂机背包不足4格！"},
      {10019, "妖力已觉醒！"}, {10020, "强化成功！"}, {10021, "此功能在攻克 %s 关开放"},
      {10022, "非月卡用户2回合后才能跳过战斗"}, {10023, "成就奖励领取成功"}, {10024, "暂无固定合成配方"},
      {10027, "月卡已领取"}, {10028, "充值已到账"}, {10029, "该角色已达到上阵个数限制"},
  };
  for (const Msg& m : msgs) EXPECT_EQ(xl_->GetExcel_MsgInfo(m.code, "MsgInfo"), m.text) << m.code;
}

}  // namespace
