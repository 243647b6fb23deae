// The ";"-records the client keeps from replies and from its own storage,
// chosen by the input's first line: "tower", "arena", "market", "order" or
// "monster"; the rest of the input is the record text.
#include <string>

#include "Logic/BlackMarket.h"
#include "Logic/Competitor.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/TowerRules.h"
#include "fuzz/FuzzSupport.h"
#include "host/native/KoJsonManager.h"

namespace {

// A text that parses is written out by TowerInfoText and parsed once more, so the writer's output
// also goes through the parser. The second result is not compared.
void Tower(std::string_view text) {
  auto t = game::GetTowerInfo(text);
  if (!t) return;
  (void)game::GetTowerInfo(game::TowerInfoText(*t));
}

void Arena(std::string_view text) {
  (void)game::ParseArenaOpponents(game::JoinArenaOpponents(game::ParseArenaOpponents(text)));
  (void)game::IStruct::Parse(text);
  // The same text is also tried as JSON, and ReadCompetitors runs only when that gives a root.
  host::KoJsonManager json(&fuzz::QuietLog());
  if (auto root = json.ToObject(text)) (void)game::ReadCompetitors(json, *root);
}

// Both halves of the text serve twice: as the dates to parse, and unparsed as the exchange records
// handed to Plan. Plan therefore also meets records that are not well formed.
void Market(std::string_view text) {
  auto [head, rest] = fuzz::Head(text);
  auto open = game::Market::OpenDate(head);
  auto end = game::Market::WeekEnd(rest);
  // A fixed instant instead of the machine's clock, so that an input gives the same countdowns on
  // every run.
  const auto now = host::DateTimeValue::FromMillis(1456826400000);
  (void)game::Market::CountdownDaily(now);
  if (end) (void)game::Market::CountdownWeek(now, *end);
  if (!open) return;
  (void)game::Market::Countdown7Day(now, *open);
  const int64_t day = game::Market::SectionDay(now, *open);
  game::Market::Exchanged got;
  got.dayly = std::string(rest);
  got.day7 = std::string(head);
  // The weekly record is filled only when the week's end parsed; otherwise shopA keeps its default
  // and Plan sees no record from this input.
  if (end) got.shopA = game::Market::WeekRecord{"1", "1", "1", std::string(head), std::string(rest)};
  (void)game::Market::Plan(fuzz::Tables(), day, 15, got);
}

void Order(std::string_view text) {
  auto [a, b] = fuzz::Head(text);
  for (const auto& o : game::GameSaveManager::ParseLocalOrders(text)) (void)o.orderId.size();
  const bool same = game::GameSaveManager::SameOrderId(a, b);
  // A comparison that depends on argument order, or an id that does not equal itself, aborts so
  // that the fuzzer reports the input.
  if (same != game::GameSaveManager::SameOrderId(b, a)) std::abort();  // the same both ways
  if (!game::GameSaveManager::SameOrderId(a, a)) std::abort();
}

void Monster(std::string_view text) {
  auto m = game::GameDataManager::GetUserMonster(text);
  if (m) (void)game::GameDataManager::OutOfRange(*m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto [kind, rest] = fuzz::Head(fuzz::Text(data, size));
  // The kind must match exactly; with an unknown or empty first line nothing runs and the input
  // still counts as handled.
  if (kind == "tower") Tower(rest);
  else if (kind == "arena") Arena(rest);
  else if (kind == "market") Market(rest);
  else if (kind == "order") Order(rest);
  else if (kind == "monster") Monster(rest);
  return 0;
}
