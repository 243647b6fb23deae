/*
 * Holds the player's state as a map from attribute keys to values and shared objects, and answers
 * questions about it. LoadPlayerState turns the texts of one load into records and lists and
 * stores them; later calls fetch those shared objects and edit them in place, with no need to
 * store them back. Changes of amount enter through SetGameItem, which sends resource ids to the
 * setters of the player record and other ids to the item stacks. Battle power is computed from
 * configuration tables whose columns are resolved once per request. Sound, analytics and role
 * reports are forwarded to helpers that may be absent, in which case nothing is sent.
 */
#include "Logic/GameDataManager.h"

#include <cmath>

#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/FuncScript.h"
#include "host/NumberText.h"

namespace game {

namespace {

// An id argument for the table reader: whole numbers by their decimal text,
// texts unchanged (the view stays valid while v lives).
ExcelId IdOf(const Value& v) {
  if (const std::string* s = v.textPtr()) return ExcelId(std::string_view(*s));
  if (auto w = v.whole()) return ExcelId(*w);
  return ExcelId(v.num());
}

// The row under a value's key text (a number by its decimal text).
const ExcelRow* RowOf(const ExcelTable* t, const Value& v) {
  // A missing table gives the same null as a missing row, so callers need only one check.
  if (!t) return nullptr;
  if (const std::string* s = v.textPtr()) return t->FindKey(*s);
  return t->Find(IdOf(v));
}

// A cell by the column's interned index: rows mostly hold every column in
// table order, so the slot is tried first and the named lookup is the fallback.
std::optional<std::string_view> CellOf(const ExcelRow& row, int index, std::string_view column) {
  // A row that omits a cell has its later cells in earlier slots, so the column name at the slot
  // is compared before the value is used. An index of -1, which Tables gives for a missing table,
  // goes straight to the named lookup.
  if (index >= 0 && static_cast<size_t>(index) < row.CellCount() && row.CellColumn(index) == column)
    return row.CellValue(index);
  return row.Get(column);
}

// A cell that is absent reads 0.
double NumberOf(const ExcelRow& row, int index, std::string_view column) {
  auto v = CellOf(row, index, column);
  return v ? ReadNumber(*v) : 0;
}

// Monster variants (ids above 11000) count as their base species.
int64_t FoldVariant(int64_t id) { return id > 11000 ? id - 1000 : id; }

ValueList SplitValues(std::string_view text) {
  ValueList out;
  ForEachField(text, ';', [&](std::string_view f) { out.emplace_back(f); });
  return out;
}

// One field's range; `whole` also refuses fractions.
struct Bound {
  size_t field;
  // Both ends belong to the range.
  double lo, hi;
  bool whole = true;
};

// Fields are read as every reader reads them (leniently: a text that is no
// number reads 0), so a value passes here exactly when what the game
// computes with is in range.
template <class Record, size_t N>
std::optional<std::string> FirstOutOfRange(const Record& r, const std::array<Bound, N>& bounds) {
  for (const Bound& b : bounds) {
    const Value& v = r[b.field];
    // A field the record does not carry is accepted, so a short record is not refused for what it
    // leaves out.
    if (!v.present()) continue;
    const double d = v.num();
    if (std::isfinite(d) && d >= b.lo && d <= b.hi && (!b.whole || d == std::floor(d))) continue;
    // The first field that fails, in the order of the bounds array, ends the check; later faults
    // of the same record go unreported.
    return std::string(Record::KeyOf(b.field)) + " " + v.text() + " outside " + host::NumberText(b.lo) + ".." +
           host::NumberText(b.hi) + (b.whole ? " (whole)" : "");
  }
  return std::nullopt;
}

// The index is the class minus 1, so class 1 takes its base from HP and class 3 from Lvl3Base.
// PowerOf checks the class only against Max_ClassLevel before indexing, so both arrays need a name
// for each class up to that limit.
constexpr std::array<std::string_view, 10> kBaseColumns = {"HP",       "Lvl2Base", "Lvl3Base", "Lvl4Base",
                                                           "Lvl5Base", "Lvl6Base", "Lvl7Base", "Lvl8Base",
                                                           "Lvl9Base", "Lvl10Base"};
constexpr std::array<std::string_view, 10> kGrowColumns = {"Lvl1Grow", "Lvl2Grow", "Lvl3Grow", "Lvl4Grow",
                                                           "Lvl5Grow", "Lvl6Grow", "Lvl7Grow", "Lvl8Grow",
                                                           "Lvl9Grow", "Lvl10Grow"};
// Same order as kStats in GetMaxBreakUpInfo, which picks the icon by the index of the stat.
constexpr std::array<std::string_view, 4> kBreakIcons = {"Common_gongji", "Common_fangyu", "Common_sudu",
                                                         "Common_baoji"};

}  // namespace

// The tables are kept as a plain pointer, so they must outlive the manager. The pointer may be
// null: the methods that read tables check it and fall back to an empty or zero answer.
GameDataManager::GameDataManager(host::Log& log, const ExcelManager* excel) : log_(log), excel_(excel) {}

void GameDataManager::Init() { print(log_, "GameDataManager.Init"); }

// ---------------------------------------------------------------- attribute map

void GameDataManager::SetGameAttribute(std::string_view key, Attribute value) {
  // The lookup comes first so that a key string is built only when the attribute is new.
  auto it = attrs_.find(key);
  if (it == attrs_.end())
    attrs_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

const Attribute* GameDataManager::GetGameAttribute(std::string_view key) const {
  auto it = attrs_.find(key);
  // A stored monostate counts as absent. LoadPlayerState relies on this to clear the player record
  // without erasing its key.
  if (it == attrs_.end() || std::holds_alternative<std::monostate>(it->second)) return nullptr;
  return &it->second;
}

Value GameDataManager::GetValue(std::string_view key) const {
  const Attribute* a = GetGameAttribute(key);
  if (!a) return {};
  if (auto* v = std::get_if<Value>(a)) return *v;
  // An attribute that holds an object rather than a plain value reads as an empty Value, the same
  // as a missing one.
  return {};
}

// ---------------------------------------------------------------- parsers

std::shared_ptr<SectionInfo> GameDataManager::GetSectionInfo(std::string_view text) {
  auto r = std::make_shared<SectionInfo>();
  FillRecordFromText(*r, text);
  return r;
}

std::shared_ptr<UserGameData> GameDataManager::GetGameData(std::string_view text) {
  auto r = std::make_shared<UserGameData>();
  FillRecordFromText(*r, text);
  return r;
}

std::shared_ptr<UserMonster> GameDataManager::GetUserMonster(std::string_view text) {
  auto r = std::make_shared<UserMonster>();
  FillRecordFromText(*r, text);
  return r;
}

PendingOrders GameDataManager::GetPendingOrders() const {
  PendingOrders out;
  // The two texts are split separately, and nothing here checks that the lists have the same
  // length.
  out.orderIds = FormatTab(GetValue(GameAttributeName::orderID).text(), ';');
  out.chargeIds = FormatTab(GetValue(GameAttributeName::chgConfID).text(), ';');
  return out;
}

std::optional<std::string> GameDataManager::OutOfRange(const UserMonster& m) {
  using M = UserMonster;
  constexpr double kMax = static_cast<double>(kMaxCount);
  // The trailing false lets the four stats carry fractions; the other fields must be whole. A
  // monster record outside these ranges never reaches the roster, as both LoadPlayerState and
  // AddUserMonster ask here first.
  static constexpr std::array<Bound, 12> kBounds = {{
      {M::MonsterID, 0, kMax},
      {M::MonsterLevel, 1, 30},  // levels within a class
      {M::MonsterClass, 1, Max_ClassLevel},
      {M::WakeUpLevel, 0, 1},
      {M::BreakUp, 0, Max_BreakUp},  // 1 is "not broken"; 0 reads the same
      {M::StrongLevel, 0, Max_StrongLevel},
      {M::IsLeader, 0, 1},
      {M::LeaderSkillID, 0, kMax},
      {M::Attack, 0, kMax, false},
      {M::Defend, 0, kMax, false},
      {M::Speed, 0, kMax, false},
      {M::Critcal, 0, kMax, false},
  }};
  if (auto why = FirstOutOfRange(m, kBounds)) return why;
  // A leader has already passed the general StrongLevel bound above, so the smaller of the two
  // limits is the one that holds for it.
  static constexpr std::array<Bound, 1> kLeader = {{{M::StrongLevel, 0, Max_LeaderStrongLevel}}};
  if (m[M::IsLeader].num() == 1) return FirstOutOfRange(m, kLeader);
  return std::nullopt;
}

std::optional<std::string> GameDataManager::OutOfRange(const UserGameData& g) {
  using G = UserGameData;
  constexpr double kMax = static_cast<double>(kMaxCount);
  // Balances may be negative and fractional, while the counters and the limits must be whole and
  // at least 0.
  static constexpr std::array<Bound, 15> kBounds = {{
      {G::Gold, -kMaxAmount, kMaxAmount, false},
      {G::Diamond, -kMaxAmount, kMaxAmount, false},
      {G::Experience, -kMaxAmount, kMaxAmount, false},
      {G::Vit, -kMaxAmount, kMaxAmount, false},
      {G::SoulNum, -kMaxAmount, kMaxAmount, false},
      {G::GetEggByGoldNum, 0, kMax},
      {G::LearningPhase, 0, kMax},
      {G::TotalRefund, -kMaxAmount, kMaxAmount, false},
      {G::BackPackLimit, 0, kMax},
      {G::GuaJiLimit, 0, kMax},
      {G::HeroOnCallLimit, 0, kMax},
      {G::HeroLimit, 0, kMax},
      {G::VitLimit, 0, kMax},
      {G::RiceRoll, -kMaxAmount, kMaxAmount, false},
      {G::PvpPoint, -kMaxAmount, kMaxAmount, false},
  }};
  return FirstOutOfRange(g, kBounds);
}

std::optional<std::string> GameDataManager::ItemOutOfRange(const Value& id, const Value& count) {
  const double i = id.num(), n = count.num();
  const double kMax = static_cast<double>(kMaxCount);
  // The condition is written as a negated conjunction because comparisons with NaN are false, so
  // NaN is refused as well. A count of 0 passes and 2.5 does not; text that is no number reads 0
  // and passes.
  if (!(i >= 0 && i <= kMax && i == std::floor(i)))
    return "item id " + id.text() + " outside 0.." + host::NumberText(kMaxCount);
  if (!(n >= 0 && n <= kMax && n == std::floor(n)))
    return "count " + count.text() + " of item " + id.text() + " outside 0.." + host::NumberText(kMaxCount);
  return std::nullopt;
}

std::shared_ptr<ItemList> GameDataManager::ItemsFrom(const PlayerStateLoad::IdCounts& counts, std::string_view list) {
  auto out = std::make_shared<ItemList>();
  out->reserve(counts.size());
  // One bad stack is left out and the others still load, so the result can be shorter than the
  // input. Whether an id belongs to the range of the list it arrives in is not checked; the list
  // name serves the log only.
  for (const auto& [id, n] : counts) {
    if (auto why = ItemOutOfRange(Value(id), n)) {
      error(log_, "GameDataManager: item stack of \"" + std::string(list) + "\" with " + *why + " skipped");
      continue;
    }
    out->push_back(std::make_shared<ItemEntry>(ItemEntry{Value(id), AsNumber(n)}));
  }
  return out;
}

ValueList GameDataManager::SquadFrom(std::string_view text, std::string_view name) {
  ValueList out = SplitValues(text);
  for (Value& entry : out) {
    // Text that is no number reads 0 and stays as it stands. A value with no 64-bit integer form,
    // such as 1e30, becomes "0", which GetAllBattlePower skips as an empty place.
    if (entry.whole() || host::IntegerOf<int64_t>(entry.num())) continue;
    // No monster id is that large: the place is left empty so that the other
    // monsters keep theirs.
    error(log_, "GameDataManager: squad " + std::string(name) + " entry \"" + entry.text() +
                    "\" is no monster id; its place is left empty");
    entry = Value("0");
  }
  return out;
}

// Replaces the state with that of one load. The result is false only when the player record is
// refused; squads, items, monsters and chapters are stored even then, and bad monsters or stacks
// are left out without changing the result.
bool GameDataManager::LoadPlayerState(const PlayerStateLoad& load) {
  bool ok = true;
  auto game = GetGameData(load.game);
  if (auto why = OutOfRange(*game)) {
    // The previous player's record must not stay in its place either.
    error(log_, "GameDataManager: player record with " + *why + " refused: " + load.game);
    SetGameAttribute(GameAttributeName::UserGameData, std::monostate{});
    ok = false;
  } else {
    SetGameAttribute(GameAttributeName::UserGameData, game);
  }

  auto squads = std::make_shared<EmbattleInfo>();
  squads->Default = Value(load.squadDefault);
  squads->s1 = SquadFrom(load.s1, "s1");
  squads->s2 = SquadFrom(load.s2, "s2");
  squads->s3 = SquadFrom(load.s3, "s3");
  // Each load installs new objects instead of editing the old ones, so a shared pointer taken
  // before the load goes on showing the previous state.
  SetGameAttribute(GameAttributeName::EmbattleInfo, squads);

  // IdleRun and RewardRun become numbers and fall back to 0 when the load lacks them; the four
  // fields before them are stored as they come.
  auto idle = std::make_shared<CurIdlePonit>();
  (*idle)[CurIdlePonit::Chapter] = Value(load.idleChapter);
  (*idle)[CurIdlePonit::WarID] = Value(load.idleWarId);
  (*idle)[CurIdlePonit::CurTime] = Value(load.idleTime);
  (*idle)[CurIdlePonit::IsFirst] = Value(load.idleFirst);
  (*idle)[CurIdlePonit::IdleRun] = AsNumber(load.run.present() ? load.run : Value(0));
  (*idle)[CurIdlePonit::RewardRun] = AsNumber(load.runj.present() ? load.runj : Value(0));
  SetGameAttribute(GameAttributeName::CurIdlePonit, idle);

  SetGameAttribute(GameAttributeName::ItemExpBook, ItemsFrom(load.expbook, "expbook"));
  SetGameAttribute(GameAttributeName::ItemGoldBook, ItemsFrom(load.goldbook, "goldbook"));
  SetGameAttribute(GameAttributeName::ItemReel, ItemsFrom(load.reel, "reel"));
  SetGameAttribute(GameAttributeName::ItemMagicBox, ItemsFrom(load.magicbox, "magicbox"));
  SetGameAttribute(GameAttributeName::ItemStone, ItemsFrom(load.stone, "stone"));

  // The list keeps the order of the load and the map finds a monster by UCID. Both point to the
  // same records, so a change made through one shows in the other.
  auto list = std::make_shared<MonsterList>();
  auto dic = std::make_shared<MonsterMap>();
  list->reserve(load.role.size());
  for (const std::string& text : load.role) {
    auto m = GetUserMonster(text);
    // The UCID is the map's key, so a record without a whole one cannot be kept.
    auto ucid = (*m)[UserMonster::UCID].whole();
    if (!ucid) {
      error(log_, "GameDataManager: monster record without a UCID skipped: " + text);
      continue;
    }
    if (auto why = OutOfRange(*m)) {
      error(log_, "GameDataManager: monster record with " + *why + " skipped: " + text);
      continue;
    }
    // A UCID that occurs twice stays twice in the list, while the map keeps the later record.
    list->push_back(m);
    (*dic)[*ucid] = m;
  }
  SetGameAttribute(GameAttributeName::LstUserAllMonster, list);
  SetGameAttribute(GameAttributeName::DicUserAllMonster, dic);

  auto chapters = std::make_shared<ChapterList>();
  chapters->reserve(load.chapter.size());
  for (const auto& [key, text] : load.chapter) {
    auto e = std::make_shared<ChapterEntry>();
    (*e)[ChapterEntry::Chapter] = Value(key);
    size_t k = 0;
    // The first two fields go to Easy and the slot right after it, so those two record fields must
    // stay adjacent. From "111;1;5" the 111 lands in Easy, the 1 in the next slot, and the 5 is
    // dropped.
    ForEachField(text, ';', [&](std::string_view f) {
      if (k < 2) (*e)[ChapterEntry::Easy + k++] = Value(f);
    });
    chapters->push_back(e);
  }
  // The empty list is stored all the same, and GetLastSection then answers 0.
  if (chapters->empty()) error(log_, "GameDataManager: the player state has no chapter progress");
  SetGameAttribute(GameAttributeName::ChapterInfo, chapters);

  SetGameAttribute(GameAttributeName::Gallery, std::make_shared<ValueList>(SplitValues(load.gallery)));

  auto relics = std::make_shared<ItemList>();
  // The text holds relic ids without counts, so each id becomes a stack of one, which lets the
  // item functions treat relics like other items.
  ForEachField(load.skill, ';', [&](std::string_view f) {
    Value id{f};
    // A 0 stands for no relic and is passed over without a log line.
    if (id.NumEquals(Value(0))) return;
    if (auto why = ItemOutOfRange(id, Value(1))) {
      error(log_, "GameDataManager: relic of \"skill\" with " + *why + " skipped");
      return;
    }
    relics->push_back(std::make_shared<ItemEntry>(ItemEntry{id, Value(1)}));
  });
  SetGameAttribute(GameAttributeName::LeaderSkillList, relics);
  SetGameAttribute(GameAttributeName::ItemProp, ItemsFrom(load.prop, "prop"));

  SetGameAttribute(GameAttributeName::orderID, Value(load.orderID));
  SetGameAttribute(GameAttributeName::chgConfID, Value(load.chgConfID));
  SetGameAttribute(GameAttributeName::roleCTime, Value(load.roleCTime));
  return ok;
}

// Adds one monster to the roster under the same checks as a load and returns the shared record, or
// null when it is refused. An existing UCID is not looked for: the list would then hold both
// records and the map the new one.
MonsterPtr GameDataManager::AddUserMonster(std::string_view text) {
  auto m = GetUserMonster(text);
  auto ucid = (*m)[UserMonster::UCID].whole();
  if (!ucid) {
    error(log_, "GameDataManager: granted monster without a UCID ignored: " + std::string(text));
    return nullptr;
  }
  if (auto why = OutOfRange(*m)) {
    error(log_, "GameDataManager: granted monster with " + *why + " ignored: " + std::string(text));
    return nullptr;
  }
  auto list = Monsters();
  auto dic = MonsterDic();
  // A missing list or map is created and stored here, so a grant also works before any load has
  // run.
  if (!list) {
    list = std::make_shared<MonsterList>();
    SetGameAttribute(GameAttributeName::LstUserAllMonster, list);
  }
  if (!dic) {
    dic = std::make_shared<MonsterMap>();
    SetGameAttribute(GameAttributeName::DicUserAllMonster, dic);
  }
  list->push_back(m);
  (*dic)[*ucid] = m;
  return m;
}

bool GameDataManager::IsHaveGallery(const Value& monsterId) const {
  auto g = Gallery();
  if (!g) return false;
  // Ids are compared as numbers, so the text "12" in the gallery matches the number 12.
  for (const Value& id : *g)
    if (id.NumEquals(monsterId)) return true;
  return false;
}

// Removes the monster from the list and the map but leaves the squads alone. A squad may therefore
// still name it, which the squad readers here tolerate; DelConsumedMonster clears the squads too.
void GameDataManager::DelMonsterByUcid(const Value& ucid) {
  if (auto list = Monsters()) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (*it && (**it)[UserMonster::UCID].NumEquals(ucid)) {
        // Erasing invalidates the iterator, so the loop must end here; a second record with the
        // same UCID would stay in the list.
        list->erase(it);
        break;
      }
    }
  }
  if (auto dic = MonsterDic()) {
    if (auto w = ucid.whole()) dic->erase(*w);
  }
}

// ---------------------------------------------------------------- resources and items

void GameDataManager::SetResource(size_t field, const Value& v, bool redraw) {
  // Without a player record the value is dropped with a log line. Otherwise the field takes the
  // text of the value, whatever form it arrived in.
  auto data = UserData();
  if (!data) {
    error(log_, "GameDataManager: no player record to store " + std::string(UserGameData::KeyOf(field)));
    return;
  }
  (*data)[field] = Value(v.text());
  if (redraw && refreshTopBar_) refreshTopBar_();
}

// Experience, gold and diamond ask for a redraw of the top bar. The setters after them store the
// value silently, so a screen that shows those amounts has to update itself.
void GameDataManager::SetExperience(const Value& v) { SetResource(UserGameData::Experience, v, true); }
void GameDataManager::SetGold(const Value& v) { SetResource(UserGameData::Gold, v, true); }
void GameDataManager::SetDiamond(const Value& v) { SetResource(UserGameData::Diamond, v, true); }
void GameDataManager::SetSoulNum(const Value& v) { SetResource(UserGameData::SoulNum, v, false); }
void GameDataManager::SetRiceRoll(const Value& v) { SetResource(UserGameData::RiceRoll, v, false); }
void GameDataManager::SetVit(const Value& v) { SetResource(UserGameData::Vit, v, false); }
void GameDataManager::SetPvpPoint(const Value& v) { SetResource(UserGameData::PvpPoint, v, false); }
void GameDataManager::SetVitLimit(const Value& v) { SetResource(UserGameData::VitLimit, v, false); }
void GameDataManager::SetGuaJiLimit(const Value& v) { SetResource(UserGameData::GuaJiLimit, v, false); }
void GameDataManager::SetBackPackLimit(const Value& v) { SetResource(UserGameData::BackPackLimit, v, false); }
void GameDataManager::SetHeroLimit(const Value& v) { SetResource(UserGameData::HeroLimit, v, false); }

// Ties each resource's item id to its field and its setter. A new resource needs a row here and a
// larger array size in both declarations; a size above the number of rows would leave entries with
// id 0 and a null setter.
const std::array<GameDataManager::ResourceSlot, 11>& GameDataManager::ResourceSlots() {
  static constexpr std::array<ResourceSlot, 11> kSlots = {{
      {Item_Experience, UserGameData::Experience, &GameDataManager::SetExperience},
      {Item_Gold, UserGameData::Gold, &GameDataManager::SetGold},
      {Item_Diamond, UserGameData::Diamond, &GameDataManager::SetDiamond},
      {Item_SoulStone, UserGameData::SoulNum, &GameDataManager::SetSoulNum},
      {Item_VitPoint, UserGameData::Vit, &GameDataManager::SetVit},
      {RICEROLL_ID, UserGameData::RiceRoll, &GameDataManager::SetRiceRoll},
      {Item_PvpPoint, UserGameData::PvpPoint, &GameDataManager::SetPvpPoint},
      {VIT_LIMIT_ID, UserGameData::VitLimit, &GameDataManager::SetVitLimit},
      {GUAJI_LIMIT_ID, UserGameData::GuaJiLimit, &GameDataManager::SetGuaJiLimit},
      {BACKPACK_LIMIT_ID, UserGameData::BackPackLimit, &GameDataManager::SetBackPackLimit},
      {MONSTER_LIMIT_ID, UserGameData::HeroLimit, &GameDataManager::SetHeroLimit},
  }};
  return kSlots;
}

// Adds delta, which may be negative, to whatever the id names. Resources are tried first, then the
// existing stacks, and only then is a new stack opened.
void GameDataManager::SetGameItem(const Value& id, const Value& delta) {
  const int64_t n = id.i64();
  for (const ResourceSlot& s : ResourceSlots()) {
    if (s.id != n) continue;
    auto data = UserData();
    // With 100 gold and a delta of -30 the setter receives 70. The sum is not clamped, so a
    // resource can fall below 0, unlike a stack. With no player record the setter logs and drops
    // it.
    Value current = data ? (*data)[s.field] : Value();
    (this->*s.setter)(AddNumbers(current, delta));
    return;
  }

  // The first stack with this id takes the change, whichever list it sits in; the id ranges
  // further down matter only when no list holds it.
  for (std::string_view key : kItemListKeys) {
    auto list = GetShared<ItemList>(key);
    if (!list) continue;
    for (auto it = list->begin(); it != list->end(); ++it) {
      ItemEntry& e = **it;
      if (!e.key.NumEquals(id)) continue;
      Value count = AddNumbers(e.value, delta);
      // A grant that would pass the limit is refused whole, not cut down to fit, so the stack
      // keeps its old count.
      if (count.num() > static_cast<double>(kMaxCount)) {
        error(log_, "GameDataManager: " + id.text() + " x " + count.text() + " would pass the most a stack holds (" +
                        host::NumberText(kMaxCount) + "); the stack stays at " + e.value.text());
        return;
      }
      // Taking 5 from a stack of 3 gives -2: that is logged, counted as 0, and the stack is then
      // removed.
      if (count.num() < 0) {
        error(log_, id.text() + ",道具数量变成负数了,搞毛啊!");
        count = Value(0);
      }
      // A stack that reaches 0 leaves its list, so no empty stack stays after a change. The return
      // that follows also keeps the erased iterator from being used again.
      if (count.num() == 0)
        list->erase(it);
      else
        e.value = count;
      return;
    }
  }

  // A new stack, in the list of the id's range; an id in no range (the tower's
  // own items, monsters) is not kept here and is dropped without a word.
  std::string_view target;
  // The tests run from top to bottom and the first range that contains the id decides the list.
  if (IsMagicBoxId(n))
    target = GameAttributeName::ItemMagicBox;
  else if (IsLeaderSkillId(n))
    target = GameAttributeName::LeaderSkillList;
  else if (IsExpBookId(n))
    target = GameAttributeName::ItemExpBook;
  else if (IsGoldBookId(n))
    target = GameAttributeName::ItemGoldBook;
  else if (IsReelId(n))
    target = GameAttributeName::ItemReel;
  else if (IsStoneId(n))
    target = GameAttributeName::ItemStone;
  else if (IsPropId(n))
    target = GameAttributeName::ItemProp;
  else
    return;
  // A cost of an item that no stack holds has nothing to take from.
  if (delta.num() <= 0) {
    // A delta of 0 ends here silently, without creating a list or an empty stack.
    if (delta.num() < 0) error(log_, id.text() + ",道具数量变成负数了,搞毛啊!");
    return;
  }
  if (auto why = ItemOutOfRange(id, delta)) {
    error(log_, "GameDataManager: grant with " + *why + " ignored");
    return;
  }
  auto list = GetShared<ItemList>(target);
  if (!list) {
    list = std::make_shared<ItemList>();
    SetGameAttribute(target, list);
  }
  list->push_back(std::make_shared<ItemEntry>(ItemEntry{AsNumber(id), AsNumber(delta)}));
}

// Reads item stacks only and returns the first match. Resources kept in the player record, such as
// gold, are not looked up, so their balance has to come from UserData.
double GameDataManager::GetGameItem(const Value& id) const {
  for (std::string_view key : kItemListKeys) {
    auto list = GetShared<ItemList>(key);
    if (!list) continue;
    for (const ItemPtr& e : *list)
      if (e->key.NumEquals(id)) return e->value.num();
  }
  return 0;
}

ItemList GameDataManager::GetItemByGroup(int64_t group) const {
  ItemList out;
  for (std::string_view key : kItemListKeys) {
    auto list = GetShared<ItemList>(key);
    if (!list) continue;
    for (const ItemPtr& e : *list) {
      ExcelManager::Value g;
      if (excel_) g = excel_->GetExcel_GameProp(IdOf(e->key), "Group");
      // An item whose Group cannot be read is logged and left out. Without configuration tables
      // that applies to each item, and the result is empty.
      if (!g) {
        error(log_, "道具" + e->key.text() + "的Group没填写!");
        continue;
      }
      // The result shares its entries with the stored lists, so changing a count through it
      // changes the player's stack.
      if (host::ToNumber(*g) == static_cast<double>(group)) out.push_back(e);
    }
  }
  return out;
}

bool GameDataManager::IdleBagFits(const Value& itemId, int64_t count) const {
  const auto user = UserData();
  if (!user) return false;
  // The group is compared as text, so the cell has to read exactly "1". Items of other groups do
  // not go into the idle bag and need no room.
  const bool idle = excel_ && excel_->GetExcel_GameProp(ExcelId(itemId.text()), "Group").value_or("") == "1";
  const double need = idle ? static_cast<double>(count) : 0;
  // With a limit of 50 and 48 units held, 2 more fit and 3 do not. An item that needs no room is
  // still refused while the bag is already over its limit.
  return static_cast<double>(GetIdlePackage().size()) + need <= (*user)[UserGameData::BackPackLimit].num();
}

// Lists the idle bag unit by unit: a stack of 3 contributes its id three times, so the size of the
// result is the number of units held.
std::vector<int64_t> GameDataManager::GetIdlePackage() const {
  std::vector<int64_t> out;
  for (const ItemPtr& e : GetItemByGroup(ItemGroupType::IdlePackage)) {
    const int64_t id = e->key.i64();
    for (int64_t i = 0, n = e->value.i64(); i < n; ++i) {
      // Far past any bag's size: the bag is full whatever its limit, and a
      // huge count does not become a huge list.
      if (out.size() >= kMaxIdlePackageUnits) {
        error(log_, "GameDataManager: the idle bag holds more than " + host::NumberText(int64_t(kMaxIdlePackageUnits)) +
                        " units; the list stops there");
        return out;
      }
      out.push_back(id);
    }
  }
  return out;
}

bool GameDataManager::IsUseDiscountInfo(const Value& chargeId) const {
  auto data = UserData();
  if (!data) return false;
  const Value& info = (*data)[UserGameData::DiscountInfo];
  if (!info.present()) return false;
  bool found = false;
  ForEachField(info.text(), ',', [&](std::string_view f) {
    // The callback cannot stop the walk over the fields, so the flag only saves comparing those
    // after a match.
    if (!found && Value(f).NumEquals(chargeId)) found = true;
  });
  return found;
}

// Reports one gain or loss. The balance sent with it is read from the player record at the time of
// the call, so it includes delta only when the change has been stored before.
void GameDataManager::SendAnalytics(const Value& id, const Value& delta, std::string_view reason) {
  if (!analytics_) return;
  const int64_t n = id.i64();
  // Experience and gold are not reported at all.
  if (n == Item_Experience || n == Item_Gold) return;

  std::string_view coin;
  size_t field = 0;
  // The four currencies get a coin name and the field of their balance; other ids leave coin empty
  // and are reported as props below.
  switch (n) {
    case Item_Diamond: coin = "钻石", field = UserGameData::Diamond; break;
    case Item_SoulStone: coin = "灵魂石", field = UserGameData::SoulNum; break;
    case Item_VitPoint: coin = "体力", field = UserGameData::Vit; break;
    case Item_PvpPoint: coin = "竞技勋章", field = UserGameData::PvpPoint; break;
    default: break;
  }
  const double amount = delta.num();
  if (!coin.empty()) {
    auto data = UserData();
    const double balance = data ? (*data)[field].num() : 0;
    // Losses are sent as positive amounts: a delta of -30 becomes LostCoin with 30. A delta of 0
    // takes the loss branch too.
    if (amount > 0)
      analytics_->GainCoin(reason, coin, amount, balance);
    else
      analytics_->LostCoin(reason, coin, -amount, balance);
    analytics_->SetCoinNum(balance, coin);
    return;
  }

  std::string_view name, type;
  // Without tables, or without a row for the item, the report still goes out with an empty name
  // and type.
  if (excel_) {
    ExcelId key = IdOf(id);
    name = excel_->GetExcel_GameProp(key, "ItemName").value_or("");
    type = excel_->GetExcel_GameProp(key, "ItemType").value_or("");
  }
  if (amount > 0)
    analytics_->GetProp(name, type, amount, reason);
  else
    analytics_->ConsumeProp(name, type, -amount, reason);
}

void GameDataManager::SetFightLevel(int64_t power) {
  // The integer division is only a threshold: 999999 gives 0 and sends nothing, 1000000 gives 1.
  // The value sent is the full power, not the quotient.
  if (analytics_ && power / 1000000 > 0) analytics_->SetLevel(power);
}

// ---------------------------------------------------------------- battle power and growth

GameDataManager::PowerTables GameDataManager::Tables() const {
  // Gathers the tables and column positions PowerOf needs, so that scoring a whole squad or list
  // resolves them once instead of once per monster.
  PowerTables t;
  if (!excel_) return t;
  t.role = excel_->Table("Excel_role");
  t.improve = excel_->Table("Excel_improve");
  t.leaderStrong = excel_->Table("Excel_Major_Strong");
  t.breakUp = excel_->Table("Excel_Break");
  // A missing table yields a column of -1 next to its null pointer, and PowerOf handles both
  // through RowOf and CellOf.
  auto index = [](const ExcelTable* tab, std::string_view column) { return tab ? tab->ColumnIndex(column) : -1; };
  // One loop fills both sets of columns, so the base and growth arrays must keep the same length.
  for (size_t i = 0; i < kBaseColumns.size(); ++i) {
    t.baseColumn[i] = index(t.role, kBaseColumns[i]);
    t.growColumn[i] = index(t.role, kGrowColumns[i]);
  }
  t.improveColumn = index(t.improve, "improve");
  t.leaderImproveColumn = index(t.leaderStrong, "improve");
  t.hpAdColumn = index(t.breakUp, "HpAd");
  return t;
}

// Computes (base + (level - 1) x growth), raised by the strengthening percentage and then by the
// break-up percentage. An unknown species or class makes the result 0, while a missing percentage
// row is logged and counts as no bonus.
int64_t GameDataManager::PowerOf(const PowerTables& t, const UserMonster& m, bool leader) const {
  const Value& species = m[UserMonster::MonsterID];
  const ExcelRow* row = RowOf(t.role, species);
  if (!row) {
    error(log_, "battle power: no monster row for " + species.text());
    return 0;
  }
  const int64_t cls = m[UserMonster::MonsterClass].i64();
  // The class picks the array slot below, so this check also keeps the index within the column
  // arrays.
  if (cls < 1 || cls > Max_ClassLevel) {
    error(log_, "battle power: monster " + species.text() + " has class " + m[UserMonster::MonsterClass].text());
    return 0;
  }
  const double base = NumberOf(*row, t.baseColumn[cls - 1], kBaseColumns[cls - 1]);
  const double grow = NumberOf(*row, t.growColumn[cls - 1], kGrowColumns[cls - 1]);
  const double level = m[UserMonster::MonsterLevel].num();

  const Value& strong = m[UserMonster::StrongLevel];
  // Leaders and ordinary monsters take their strengthening from different tables, so the same
  // StrongLevel can mean another percentage.
  const ExcelTable* strongTable = leader ? t.leaderStrong : t.improve;
  const ExcelRow* strongRow = RowOf(strongTable, strong);
  std::optional<std::string_view> improve =
      strongRow ? CellOf(*strongRow, leader ? t.leaderImproveColumn : t.improveColumn, "improve") : std::nullopt;
  if (!improve) error(log_, "battle power: no strengthening row for level " + strong.text());
  const Value& breakUp = m[UserMonster::BreakUp];
  const ExcelRow* breakRow = RowOf(t.breakUp, breakUp);
  std::optional<std::string_view> hpAd = breakRow ? CellOf(*breakRow, t.hpAdColumn, "HpAd") : std::nullopt;
  if (!hpAd) error(log_, "battle power: no break-up row for level " + breakUp.text());

  // Example: base 100, growth 10 and level 5 give 140. An improve of 25 makes that 175, an HpAd of
  // 50 makes it 262.5, and the floor returns 262.
  const double imp = improve ? ReadNumber(*improve) : 0;
  const double hp = hpAd ? ReadNumber(*hpAd) : 0;
  // The two factors are applied one after the other, left to right: the
  // rounding of this order is part of the displayed figure.
  double power = (base + (level - 1) * grow) * (1 + imp / 100);
  power = power * (1 + hp / 100);
  // The result is rounded down; a figure that does not fit 64 bits becomes 0.
  return host::IntegerOf<int64_t>(std::floor(power)).value_or(0);
}

// Returns a pointer into the stored map, which avoids copying the shared pointer. It must not be
// kept past a removal of that monster or a new load. A UCID that is not whole, or is not in the
// map, gives null.
const MonsterPtr* GameDataManager::FindOwned(const Value& ucid) const {
  const Attribute* a = GetGameAttribute(GameAttributeName::DicUserAllMonster);
  if (!a) return nullptr;
  auto* dic = std::get_if<std::shared_ptr<MonsterMap>>(a);
  if (!dic || !*dic) return nullptr;
  auto w = ucid.whole();
  if (!w) return nullptr;
  auto it = (*dic)->find(*w);
  return it == (*dic)->end() || !it->second ? nullptr : &it->second;
}

int64_t GameDataManager::GetBattlePower(int64_t ucid) const {
  const MonsterPtr* m = FindOwned(Value(ucid));
  if (!m) {
    error(log_, "battle power: no owned monster " + host::NumberText(ucid));
    return 0;
  }
  // For an owned monster the record's own IsLeader flag chooses the strengthening table;
  // GetAppointBattlePower asks the role table instead.
  return PowerOf(Tables(), **m, (**m)[UserMonster::IsLeader].num() == 1);
}

// Scores a record that need not belong to the player. Whether it is a leader comes from the Leader
// column of its species, not from the record; without tables or that cell it counts as an ordinary
// monster.
int64_t GameDataManager::GetAppointBattlePower(const UserMonster& record) const {
  bool leader = false;
  if (excel_)
    if (auto flag = excel_->GetExcel_role(IdOf(record[UserMonster::MonsterID]), "Leader"))
      leader = host::ToNumber(*flag) == 1;
  return PowerOf(Tables(), record, leader);
}

int64_t GameDataManager::GetAllBattlePower() const {
  const ValueList* squad = GetCurEmbattle();
  if (!squad) return 0;
  auto dic = MonsterDic();
  if (!dic) return 0;
  // Resolved once, before the loop, for the whole squad.
  const PowerTables tables = Tables();
  int64_t sum = 0;
  for (const Value& entry : *squad) {
    // Empty ("0") slots are skipped, and so is a slot that still names a
    // monster removed since: it adds nothing.
    auto ucid = entry.whole();
    if (!ucid || *ucid == 0) continue;
    auto it = dic->find(*ucid);
    if (it == dic->end() || !it->second) continue;
    sum += PowerOf(tables, *it->second, (*it->second)[UserMonster::IsLeader].i64() == 1);
  }
  return sum;
}

std::vector<int64_t> GameDataManager::GetBattlePowers(const MonsterList& records) const {
  // The result lines up with the input by index, so a null record adds a 0 instead of being
  // skipped.
  std::vector<int64_t> out;
  out.reserve(records.size());
  const PowerTables tables = Tables();
  for (const MonsterPtr& m : records)
    out.push_back(m ? PowerOf(tables, *m, (*m)[UserMonster::IsLeader].num() == 1) : 0);
  return out;
}

int64_t GameDataManager::CountMonsterLevel(const Value& level, const Value& cls) {
  // Each class spans 30 levels: level 5 of class 3 is 30 x 2 + 5 = 65, and level 30 of class 1 is
  // directly followed by level 1 of class 2 as 31.
  return 30 * (cls.i64() - 1) + level.i64();
}

std::optional<std::string> GameDataManager::CountCostExp(const Value& level, const Value& cls) const {
  if (!excel_) return std::nullopt;
  // The cell is handed on as text, unconverted. The class comes first in the table call although
  // this method takes the level first.
  auto v = excel_->GetExcel_LevelUp(IdOf(cls), IdOf(level), "ExpSum");
  if (!v) return std::nullopt;
  return std::string(*v);
}

// Returns the first stat that is not 0 in the order attack, defend, speed, critical, not the
// largest one. With attack 0, defend 5 and speed 9 the answer is number 2 with value 5. Nothing is
// returned when all four are 0 or the monster is not owned.
std::optional<BreakUpInfo> GameDataManager::GetMaxBreakUpInfo(int64_t ucid) const {
  const MonsterPtr* m = FindOwned(Value(ucid));
  if (!m) return std::nullopt;
  constexpr std::array<size_t, 4> kStats = {UserMonster::Attack, UserMonster::Defend, UserMonster::Speed,
                                            UserMonster::Critcal};
  for (size_t i = 0; i < kStats.size(); ++i) {
    const Value& v = (**m)[kStats[i]];
    if (v.num() != 0) return BreakUpInfo{static_cast<int>(i + 1), v, kBreakIcons[i]};
  }
  return std::nullopt;
}

std::string GameDataManager::GetSecondToMinute(double seconds) { return game::GetSecondToMinute(seconds); }

// ---------------------------------------------------------------- squads, chapters, stage codes

ValueList* GameDataManager::GetCurEmbattle() const {
  // Returns the squad that Default names, as a pointer into the stored object: callers can edit it
  // in place, and it must not outlive that object. Null means no squads are loaded or none was
  // found.
  const Attribute* a = GetGameAttribute(GameAttributeName::EmbattleInfo);
  if (!a) return nullptr;
  auto* e = std::get_if<std::shared_ptr<EmbattleInfo>>(a);
  if (!e || !*e) return nullptr;
  const Value& d = (*e)->Default;
  if (const std::string* s = d.textPtr()) return (*e)->Squad(*s);
  return (*e)->Squad(d.text());
}

// Joins the three squads and keeps the first occurrence of each entry. Entries are compared by
// text and empty places are not filtered, so 5;0;7 and 7;0;9 give 5, 0, 7, 9.
ValueList GameDataManager::GetAllEmbattle() const {
  ValueList out;
  auto e = Embattle();
  if (!e) return out;
  for (const ValueList* squad : {&e->s1, &e->s2, &e->s3}) {
    for (const Value& v : *squad) {
      const std::string t = v.text();
      bool seen = false;
      for (const Value& o : out)
        if (o.text() == t) {
          seen = true;
          break;
        }
      if (!seen) out.push_back(v);
    }
  }
  return out;
}

// Owned variants are folded before the comparison, so an owned 11005 counts as 10005. The argument
// itself is not folded, so callers pass the base species id.
bool GameDataManager::IsHaveMonster(int64_t speciesId) const {
  auto list = Monsters();
  if (!list) return false;
  for (const MonsterPtr& m : *list)
    if (m && FoldVariant((*m)[UserMonster::MonsterID].i64()) == speciesId) return true;
  return false;
}

bool GameDataManager::IsEmbattleMonster(int64_t speciesId) const { return CountEmbattleMonster(speciesId) > 0; }

int GameDataManager::CountEmbattleMonster(int64_t speciesId) const {
  const ValueList* squad = GetCurEmbattle();
  if (!squad) return 0;
  int n = 0;
  for (const Value& entry : *squad) {
    // FindOwned gives null for a slot that names no monster in the roster, so empty and outdated
    // slots are not counted. Only the current squad is looked at.
    const MonsterPtr* m = FindOwned(entry);
    if (m && FoldVariant((**m)[UserMonster::MonsterID].i64()) == speciesId) ++n;
  }
  return n;
}

MonsterPtr GameDataManager::GetLeaderInfo() const {
  auto list = Monsters();
  if (!list) return nullptr;
  // The first record flagged as leader is returned, as the shared record itself and not a copy.
  for (const MonsterPtr& m : *list)
    if (m && (*m)[UserMonster::IsLeader].num() == 1) return m;
  return nullptr;
}

// Tells whether the player could add a monster to the current squad: a slot must be free and an
// owned monster must be left to put in it.
bool GameDataManager::SetMonsterListPoint() const {
  const int cap = FuncScript::OpenSquadSlots(GetLastSection());
  auto list = Monsters();
  const size_t owned = list ? list->size() : 0;
  // Only slots holding a monster the player still owns are taken: an empty
  // ("0") slot or one naming a removed monster leaves room.
  size_t n = 0;
  if (const ValueList* squad = GetCurEmbattle())
    for (const Value& entry : *squad)
      if (FindOwned(entry)) ++n;
  // With 4 open slots and 3 placed monsters, owning 3 gives false and owning 5 gives true. A cap
  // below 0 is raised to 0 first, as converting it to an unsigned size would make it huge.
  return n < owned && n < static_cast<size_t>(cap > 0 ? cap : 0);
}

// Splits a stage code by its digits: the last is part 3, the one before it part 2, and all earlier
// ones part 1. Code 1234 gives 12, 3 and 4; another part number gives nothing.
std::optional<int64_t> GameDataManager::GetChapterNum(const Value& code, int part) {
  const std::string t = code.text();
  std::string_view s(t);
  std::string_view piece;
  switch (part) {
    // A code of one character is itself the chapter, so "5" answers 5 here as well as for part 3.
    // A code of two characters has no chapter.
    case 1: piece = s.size() == 1 ? s : (s.size() > 2 ? s.substr(0, s.size() - 2) : std::string_view()); break;
    case 2: piece = s.size() >= 2 ? s.substr(s.size() - 2, 1) : std::string_view(); break;
    case 3: piece = s.empty() ? std::string_view() : s.substr(s.size() - 1); break;
    default: return std::nullopt;
  }
  if (piece.empty()) return std::nullopt;
  return host::ParseInt64(piece);
}

// Code 1234 becomes "12-4": the difficulty digit is left out. A part that cannot be read stays
// blank, so "12" becomes "-2".
std::string GameDataManager::GetLevelStrInfo(const Value& code) {
  auto chapter = GetChapterNum(code, 1);
  auto stage = GetChapterNum(code, 3);
  return (chapter ? host::NumberText(*chapter) : std::string()) + "-" +
         (stage ? host::NumberText(*stage) : std::string());
}

// Gives the stage code the player has reached, which the squad slots and the feature locks are
// measured against. The last chapter in load order is taken as the newest, so the order of the
// list matters.
int64_t GameDataManager::GetLastSection() const {
  auto chapters = Chapters();
  if (!chapters || chapters->empty() || !chapters->back()) return 0;
  const ChapterEntry& last = *chapters->back();
  const Value& easy = last[ChapterEntry::Easy];
  const int64_t code = easy.i64();
  // A real stage code has a chapter, a difficulty and a stage digit. "1" (the
  // easy track of the newest chapter is complete) must not read as less
  // progress than any stage: the frontier is then the first stage after it.
  if (code >= 100) return code;
  int64_t chapter = last[ChapterEntry::Chapter].i64();
  // An entry without a usable chapter number is numbered by the count of chapters.
  if (chapter <= 0) chapter = static_cast<int64_t>(chapters->size());
  // For chapter 3 with an easy track of "1" this gives 411, the first stage of chapter 4.
  if (easy.present() && code == 1) return (chapter + 1) * 100 + 11;
  // Any other short or absent code counts as the start of the chapter itself, 311 for chapter 3.
  return chapter * 100 + 11;
}

// Returns 0 when the feature is open, otherwise the condition as written in the table. A feature
// without a condition, or a manager without tables, counts as open.
Value GameDataManager::GetOpenLevelByType(int64_t openFuncType) const {
  ExcelManager::Value cond;
  if (excel_) cond = excel_->GetExcel_OpenFunc(ExcelId(openFuncType), "OpenCondition");
  const double need = cond ? host::ToNumber(*cond) : 0;
  if (static_cast<double>(GetLastSection()) >= need) return Value(0);
  // The dereference relies on GetLastSection never being negative: with no condition the need is
  // 0, and the line above has already returned.
  return Value(*cond);
}

void GameDataManager::outInGame(int kind) {
  MonsterPtr leader = GetLeaderInfo();
  auto section = SelectServer();
  auto player = UserData();
  // This check precedes the one for the reporter, so missing player data is logged even when no
  // reporter is set.
  if (!leader || !section || !player) {
    error(log_, std::string("role report skipped: no ") + (!leader ? "leader" : !section ? "section" : "player record"));
    return;
  }
  if (!roleReporter_) return;
  const Value& level = (*leader)[UserMonster::MonsterLevel];
  const Value& cls = (*leader)[UserMonster::MonsterClass];
  const std::string sectionId = (*section)[SectionInfo::SectionID].text();
  // The entries carry no names, so their position is what identifies them; the empty texts hold
  // the places of values that are not supplied and must stay.
  std::vector<std::string> texts = {
      (*player)[UserGameData::Diamond].text(),
      GetValue(GameAttributeName::UserID).text() + "_" + sectionId,
      "",
      "",
      (*section)[SectionInfo::SectionName].text(),
      host::NumberText(CountMonsterLevel(level, cls)),
      sectionId,
      (*player)[UserGameData::NickName].text(),
      "",
      "",
      "",
      CountCostExp(level, cls).value_or(""),
      "",
      "",
      host::NumberText(static_cast<int64_t>(kind)),
      GetValue(GameAttributeName::roleCTime).text(),
  };
  // The creation time is sent on channel 1 only. It has to remain the last entry, because pop_back
  // removes whatever stands there.
  if (host::ToNumber(roleReporter_->ChannelId()) != 1) texts.pop_back();
  auto report = roleReporter_->GetUserData(texts);
  // The reporter may return no report for these texts, and nothing is sent then.
  if (!report) return;
  roleReporter_->OutInGame(*report);
}

// ---------------------------------------------------------------- sound

void GameDataManager::SetAudios(std::string_view panelName) {
  // The sound calls below do nothing while no audio manager is set, so game code can make them
  // without checking.
  if (audio_) audio_->SetAudios(panelName);
}
void GameDataManager::AddAudio(host::ObjRef target, const std::optional<std::string>& clipName, bool loop) {
  if (audio_) audio_->AddAudio(target, clipName, loop);
}
void GameDataManager::DelAudio(host::ObjRef target) {
  if (audio_) audio_->DelAudio(target);
}
std::optional<std::string> GameDataManager::RandBackAudio(const std::vector<std::string>& names) {
  // Without an audio manager the answer is empty, so the caller has to cope with getting no clip
  // name.
  return audio_ ? audio_->RandBackAudio(names) : std::nullopt;
}
void GameDataManager::PlayAudio(const std::string& clipName, host::ObjRef widget) {
  if (audio_) audio_->PlayAudio(clipName, widget);
}
void GameDataManager::PlayAudioSource(const std::string& name, bool stopMusic) {
  if (audio_) audio_->PlayAudioSource(name, stopMusic);
}
void GameDataManager::StopBackAudio() {
  if (audio_) audio_->StopBackAudio();
}
void GameDataManager::StopOtherAudio() {
  if (audio_) audio_->StopOtherAudio();
}

}  // namespace game
