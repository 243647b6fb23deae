/*
 * Checks the real table files under KO_DATA_ROOT instead of made-up rows. One test pins chosen
 * values, and the other compares whole tables with a second, independent reading. Both skip when a
 * loaded table has no file, so a skipped run says nothing about the data. Editing a table can
 * require new expected values here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Logic/ExcelManager.h"
#include "tests/excel/ExcelReference.h"

namespace {

// Looks for existence alone; a file that is present but broken still reaches Load() and fails the
// test there.
bool TablesComplete() {
  namespace fs = std::filesystem;
  for (const auto& t : game::ExcelManager::LoadedTables())
    if (!fs::exists(fs::path(KO_DATA_ROOT) / "Excel" / (std::string(t.name) + ".jsonl"))) return false;
  return true;
}

// The committed table files load and read back the documented rule values.
// Skipped while the set of table files is still incomplete.
TEST(ExcelRealTables, LoadAndReadFixedValues) {
  namespace fs = std::filesystem;
  // GTEST_SKIP returns from the function it stands in, so the check sits in the test body, where
  // it can also name the missing file.
  for (const auto& t : game::ExcelManager::LoadedTables()) {
    fs::path p = fs::path(KO_DATA_ROOT) / "Excel" / (std::string(t.name) + ".jsonl");
    if (!fs::exists(p)) GTEST_SKIP() << "table files not complete: " << p;
  }
  host::Log log;
  game::ExcelManager xl(KO_DATA_ROOT, log);
  ASSERT_TRUE(xl.Load()) << log.Lines().back().text;
  EXPECT_TRUE(log.Lines().empty());

  EXPECT_EQ(xl.GetExcel_role(10001, "MonsterId"), "10001");
  EXPECT_EQ(xl.GetExcel_role("10001", "MonsterId"), "10001");
  EXPECT_EQ(xl.GetExcel_role("010001", "MonsterId"), std::nullopt);
  EXPECT_EQ(xl.GetExcel_role(10001, "stock"), std::nullopt);

  EXPECT_EQ(xl.GetExcel_buff(3, "bufftype"), "3");
  EXPECT_EQ(xl.GetExcel_buff(3, "buffparameter"), "-5");
  EXPECT_EQ(xl.GetExcel_buff(3, "BuffIcon"), "Buff_103");
  // This is the four-letter text "null" stored in the cell, not an absent value, which would be
  // nullopt.
  EXPECT_EQ(xl.GetExcel_buff(4, "BuffIcon"), "null");

  EXPECT_EQ(xl.GetExcel_MsgInfo(802, "MsgInfo"), "会话超时");
  EXPECT_EQ(xl.GetExcel_MsgInfo(834, "MsgInfo"), "本时段已签到，下个时段签到可领取奖励！");
  EXPECT_EQ(xl.GetExcel_MsgInfo(849, "MsgInfo"), std::nullopt);
  EXPECT_EQ(xl.Table("Excel_MsgInfo")->Size(), 86u);

  EXPECT_EQ(xl.GetExcel_LevelUp(1, 22, "ExpSum"), "13860");
  EXPECT_EQ(xl.GetExcel_LevelUp(10, 30, "ExpCost"), "0");

  // Rank 7 falls in the band 5 to 10; ranks 0 and 501 both get the open band, whose EndRank is -1.
  EXPECT_EQ(xl.GetExcel_PvP_Reward(7, "StartRank"), "5");
  EXPECT_EQ(xl.GetExcel_PvP_Reward(7, "EndRank"), "10");
  EXPECT_EQ(xl.GetExcel_PvP_Reward(0, "EndRank"), "-1");
  EXPECT_EQ(xl.GetExcel_PvP_Reward(501, "EndRank"), "-1");

  EXPECT_EQ(xl.GetExcel_battle("0111", "ChapterId"), xl.GetExcel_battle(111, "ChapterId"));
  // Needed beside the comparison above, which would also hold if both lookups found nothing.
  EXPECT_TRUE(xl.GetExcel_battle(111, "ChapterId").has_value());
  EXPECT_EQ(xl.GetExcel_battleList().size(), xl.Table("Excel_battle")->Size());

  ASSERT_NE(xl.GetExcel_AchievementById("1"), nullptr);
  EXPECT_EQ(xl.GetExcel_AchievementById("01"), nullptr);
  auto lib = xl.GetExcel_Act_charge_libByType("10;8;11;9");
  ASSERT_EQ(lib.size(), 4u);
  EXPECT_EQ(lib.front()->Key(), "8");
  EXPECT_EQ(lib.back()->Key(), "11");
}

// The shipped files read through the table reader give every row and cell
// that a plain line-by-line JSON reading of the same files gives.
TEST(ExcelRealTables, EveryCellMatchesAPlainReading) {
  if (!TablesComplete()) GTEST_SKIP() << "table files not complete";
  host::Log log;
  game::ExcelManager xl(KO_DATA_ROOT, log);
  ASSERT_TRUE(xl.Load()) << log.Lines().back().text;
  size_t rows = 0;
  for (const auto& t : game::ExcelManager::LoadedTables()) {
    const game::ExcelTable* tab = xl.Table(t.name);
    ASSERT_NE(tab, nullptr) << t.name;
    EXPECT_EQ(tab->KeyColumn(), t.keyColumn);
    excel_test::ExpectTableMatchesFile(*tab, std::string(KO_DATA_ROOT) + "/Excel/" + std::string(t.name) + ".jsonl");
    rows += tab->Size();
  }
  // Empty files would match their reference reading too, so the total guards against a pass with
  // hardly any data.
  EXPECT_GT(rows, 5000u);
}

}  // namespace
