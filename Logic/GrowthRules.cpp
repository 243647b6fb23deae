/*
 * Works out what growing a monster costs from the game's tables, tests a cost row against the
 * player's items, and screens server replies before a caller acts on them. Cost cells pass through
 * Costs into a CostList, whose two vectors are matched by index in CountAt, CheckItems and
 * SpendItems. CheckItems has to run before SpendItems, which tests no balance and takes an
 * unreadable count as 0. The functions keep no state between calls: tables, player data and the
 * runtime come in as arguments.
 */
#include "Logic/GrowthRules.h"

#include <cmath>

#include "Common/NetConst.h"
#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/NumberText.h"

namespace game::Growth {

namespace {

// A cell that reads wholly as a number ("12", "1.5"); nothing for "", "x", "3a".
std::optional<double> StrictNumber(std::string_view t) {
  const std::string s = Trim(t);
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so an end short of the terminator rejects
  // "3a". The finite test drops "inf", "nan" and overflow such as "1e999".
  if (!end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}
}  // namespace

std::string TextOf(std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); }

// Null also when the monster dictionary itself is absent, so callers need one test for both cases.
MonsterPtr Owned(const GameDataManager& data, int64_t ucid) {
  auto dic = data.MonsterDic();
  if (!dic) return nullptr;
  auto it = dic->find(ucid);
  return it == dic->end() ? nullptr : it->second;
}

void SetField(UserMonster& m, size_t field, int64_t value) { m[field] = Value(value); }

bool SameCopy(const GameDataManager& data, host::Log& log, int64_t ucid, const MonsterPtr& sent,
              std::string_view function) {
  // Compares pointers, not contents: a reloaded record with equal fields still fails. A null sent
  // fails even when the monster is not owned, where both sides would be null.
  if (sent && Owned(data, ucid) == sent) return true;
  log.Warning(std::string(function) + ": the reply for monster " + host::NumberText(ucid) +
                     " belongs to a player state loaded before this one; the loaded state already holds it");
  return false;
}

CostList Costs(std::optional<std::string_view> ids, std::optional<std::string_view> counts) {
  CostList c;
  for (std::string& id : FormatTab(TextOf(ids), ';'))
    if (id != "0" && id != "null") c.ids.push_back(std::move(id));
  c.counts = FormatTab(TextOf(counts), ';');
  return c;
}

CostList StrongCosts(const ExcelManager& excel, int64_t level) {
  const ExcelId k(level);
  return Costs(excel.GetExcel_improve(k, "CostItem"), excel.GetExcel_improve(k, "CostItmeNum"));
}

CostList LeaderCosts(const ExcelManager& excel, int64_t level) {
  const ExcelId k(level);
  return Costs(excel.GetExcel_Major_Strong(k, "MajorStrongCost"), excel.GetExcel_Major_Strong(k, "CostNum"));
}

CostList ClassUpCosts(const ExcelManager& excel, int64_t cls) {
  const ExcelId k(cls);
  return Costs(excel.GetExcel_ClassUp(k, "CostItem"), excel.GetExcel_ClassUp(k, "CostNum"));
}

std::optional<double> CountAt(const CostList& c, size_t i) {
  if (i >= c.counts.size()) return std::nullopt;
  return StrictNumber(c.counts[i]);
}

double CostOf(const CostList& c, int64_t itemId) {
  for (size_t i = 0; i < c.ids.size(); ++i)
    if (ReadNumber(c.ids[i]) == static_cast<double>(itemId)) return CountAt(c, i).value_or(0);
  return 0;
}

double ExpCost(const ExcelManager& excel, int64_t cls, int64_t level) {
  auto v = excel.GetExcel_LevelUp(ExcelId(cls), ExcelId(level), "ExpCost");
  return v ? ReadNumber(*v) : 0;
}

double ExpCostOf(const ExcelManager& excel, int64_t cls, int64_t level, int64_t n) {
  double sum = 0;
  // From level 5 with n = 3 this adds the rows of levels 5, 6 and 7. The cap is not tested here,
  // and n of 0 or less gives 0.
  for (int64_t i = 0; i < n; ++i) sum += ExpCost(excel, cls, level + i);
  return sum;
}

QuickOffer MaxUp(const ExcelManager& excel, int64_t cls, int64_t level, double exp) {
  QuickOffer o;
  int64_t reached = level;
  // Buys levels one by one while exp, a local copy, lasts. From level 27 with 100 exp and costs
  // 40, 50 and 60, it pays 40 and 50, then stops with 10 left: 2 levels for 90. A level at or
  // above the cap gives an empty offer.
  for (int64_t i = level; i < kLevelCap; ++i) {
    const double cost = ExpCost(excel, cls, i);
    if (cost > exp || i - level >= kMaxQuickLevels) break;
    exp -= cost;
    o.total += cost;
    reached = i + 1;
  }
  o.levels = reached - level;
  return o;
}

CostCheck CheckItems(const GameDataManager& data, const CostList& c) {
  for (size_t i = 0; i < c.ids.size(); ++i) {
    const auto need = CountAt(c, i);
    // The count is tested before the balance because need is dereferenced next. The first failing
    // entry ends the check, and an empty list is Ok.
    if (!need) return {CostCheck::BadRow, c.ids[i]};
    if (data.GetGameItem(Value(c.ids[i])) < *need) return {CostCheck::Short, c.ids[i]};
  }
  return {};
}

void SpendItems(GameDataManager& data, const CostList& c, std::string_view reason) {
  for (size_t i = 0; i < c.ids.size(); ++i) {
    const double n = CountAt(c, i).value_or(0);
    data.SetGameItem(Value(c.ids[i]), Value(-n));
    data.SendAnalytics(Value(c.ids[i]), Value(-n), reason);
  }
}

std::optional<host::JsonNode> AcceptedReply(Runtime& rt, const BoundReply& r, std::string_view messageId,
                                            int64_t ucid, const MonsterPtr& sent, std::string_view function) {
  // The order matters: a reply to another message leaves without a log line or tip, and a reply
  // for a replaced record leaves before its refusal could be shown.
  if (r.Id() != messageId) return std::nullopt;
  auto root = r.Object();
  if (!root || !SameCopy(rt.Data(), rt.Host().log, ucid, sent, function)) return std::nullopt;
  const std::string result = rt.Host().json.GetJsonRootString(*root, "result").value_or("");
  if (result == NetConst::SERVER_SUCC) return root;
  if (r.ScreenAlive()) rt.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
  return std::nullopt;
}

}  // namespace game::Growth
