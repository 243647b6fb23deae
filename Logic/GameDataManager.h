#pragma once
// The client's copy of the player's state: one attribute map keyed by the
// GameAttributeName texts, the record parsers, and the helpers every screen
// uses over those records (resources and items, analytics reports, battle
// power, squads, chapter progress and stage codes, the channel role report).
//
// Screens hold the shared records the map hands out and change them in place;
// every other holder sees the change. Nothing here is persisted.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/PlayerRecords.h"
#include "host/Log.h"
#include "host/ObjRef.h"

namespace game {

class AudioManager;

// Receives the analytics reports (the host's analytics client).
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void GainCoin(std::string_view reason, std::string_view coin, double amount, double balance) = 0;
  virtual void LostCoin(std::string_view reason, std::string_view coin, double amount, double balance) = 0;
  virtual void SetCoinNum(double balance, std::string_view coin) = 0;
  virtual void GetProp(std::string_view name, std::string_view type, double amount, std::string_view reason) = 0;
  virtual void ConsumeProp(std::string_view name, std::string_view type, double amount, std::string_view reason) = 0;
  virtual void SetLevel(int64_t power) = 0;
};

// The channel side of the role report: the channel id, the channel callback
// object's report builder and the SDK call that takes the report.
class RoleReporter {
 public:
  virtual ~RoleReporter() = default;
  virtual std::string ChannelId() const = 0;
  // The report text built from the texts; nothing when the host has no channel callback object.
  virtual std::optional<std::string> GetUserData(const std::vector<std::string>& texts) = 0;
  virtual void OutInGame(const std::string& report) = 0;
};

// The seven item lists, in the order they are always searched.
enum class ItemListKind : size_t { ExpBook, GoldBook, Reel, MagicBox, Stone, LeaderSkill, Prop };
inline constexpr std::array<std::string_view, 7> kItemListKeys = {
    GameAttributeName::ItemExpBook, GameAttributeName::ItemGoldBook, GameAttributeName::ItemReel,
    GameAttributeName::ItemMagicBox, GameAttributeName::ItemStone, GameAttributeName::LeaderSkillList,
    GameAttributeName::ItemProp,
};

// The texts of the section-entry reply that make up the player state, taken
// out of the reply's JSON by the section screen (maps in reply key order).
struct PlayerStateLoad {
  using IdCounts = std::vector<std::pair<std::string, Value>>;
  std::string game;                                         // "game": the player record
  std::string squadDefault, s1, s2, s3;                     // "sudoku"
  std::string idleChapter, idleWarId, idleTime, idleFirst;  // "timer": chapter, timer, t, f
  Value run, runj;                                          // "run", "runj"
  IdCounts expbook, goldbook, reel, magicbox, stone, prop;
  std::vector<std::string> role;                            // monster record texts
  std::vector<std::pair<std::string, std::string>> chapter; // chapter number -> "Easy;NormalAndHard"
  std::string gallery, skill, orderID, chgConfID, roleCTime;
};

// The first non-zero break-up bonus of a monster.
struct BreakUpInfo {
  int index;               // 1 Attack, 2 Defend, 3 Speed, 4 Critcal
  Value value;
  std::string_view icon;   // "Common_gongji", "Common_fangyu", "Common_sudu", "Common_baoji"
};

class GameDataManager {
 public:
  // excel may be null (every table read then gives nothing).
  GameDataManager(host::Log& log, const ExcelManager* excel);
  GameDataManager(const GameDataManager&) = delete;
  GameDataManager& operator=(const GameDataManager&) = delete;

  void Init();

  // ---- Wiring to the host (each may stay unset: the call is then skipped) ----
  void SetAnalyticsSink(AnalyticsSink* sink) { analytics_ = sink; }
  // Redraw of the top bar after experience, gold or diamonds change.
  void SetTopBarRefresh(std::function<void()> refresh) { refreshTopBar_ = std::move(refresh); }
  void SetRoleReporter(RoleReporter* reporter) { roleReporter_ = reporter; }
  void SetExcel(const ExcelManager* excel) { excel_ = excel; }
  // The sound module the audio operations below hand over to (it registers itself).
  void SetAudioManager(AudioManager* audio) { audio_ = audio; }

  // ---- Attribute map ----
  void SetGameAttribute(std::string_view key, Attribute value);
  // The stored value itself (records shared), or null when nothing was stored.
  const Attribute* GetGameAttribute(std::string_view key) const;
  // The shared record stored under key when it has type T, else null.
  template <class T>
  std::shared_ptr<T> GetShared(std::string_view key) const {
    const Attribute* a = GetGameAttribute(key);
    if (!a) return nullptr;
    if (auto* p = std::get_if<std::shared_ptr<T>>(a)) return *p;
    return nullptr;
  }
  // A plain value (text or number) stored under key; absent otherwise.
  Value GetValue(std::string_view key) const;

  std::shared_ptr<UserGameData> UserData() const { return GetShared<UserGameData>(GameAttributeName::UserGameData); }
  std::shared_ptr<MonsterList> Monsters() const { return GetShared<MonsterList>(GameAttributeName::LstUserAllMonster); }
  std::shared_ptr<MonsterMap> MonsterDic() const { return GetShared<MonsterMap>(GameAttributeName::DicUserAllMonster); }
  std::shared_ptr<EmbattleInfo> Embattle() const { return GetShared<EmbattleInfo>(GameAttributeName::EmbattleInfo); }
  std::shared_ptr<CurIdlePonit> IdlePoint() const { return GetShared<CurIdlePonit>(GameAttributeName::CurIdlePonit); }
  std::shared_ptr<ChapterList> Chapters() const { return GetShared<ChapterList>(GameAttributeName::ChapterInfo); }
  std::shared_ptr<ValueList> Gallery() const { return GetShared<ValueList>(GameAttributeName::Gallery); }
  std::shared_ptr<ItemList> Items(ItemListKind k) const {
    return GetShared<ItemList>(kItemListKeys[static_cast<size_t>(k)]);
  }
  std::shared_ptr<SectionList> Sections() const { return GetShared<SectionList>(GameAttributeName::Section); }
  std::shared_ptr<SectionInfo> SelectServer() const { return GetShared<SectionInfo>(GameAttributeName::SelectServer); }

  // ---- Record parsers: fields by position after a ";" split that drops empty fields ----
  static std::shared_ptr<SectionInfo> GetSectionInfo(std::string_view text);
  static std::shared_ptr<UserGameData> GetGameData(std::string_view text);
  static std::shared_ptr<UserMonster> GetUserMonster(std::string_view text);
  // Unfulfilled orders from the "orderID" and "chgConfID" attributes.
  PendingOrders GetPendingOrders() const;

  // Fills every attribute of the section entry from one reply; nothing of an
  // earlier load remains under those keys. Records with a field out of its
  // range (OutOfRange) are refused with a log line: a monster or an item
  // stack is skipped; a refused player record leaves no player record (not
  // the previous one) and the result is false.
  bool LoadPlayerState(const PlayerStateLoad& load);
  // A granted monster: parsed, appended to the list and stored in the map.
  // Null (and one log line) for a text without a UCID or out of range.
  MonsterPtr AddUserMonster(std::string_view text);

  // ---- Bounds of the records the server sends ----
  // Counts, limits and ids: 32-bit non-negative whole numbers.
  static constexpr int64_t kMaxCount = 2'147'483'647;
  // Resources (gold, diamonds, the experience pool...): at most 2^53 - 1 either
  // way, the largest whole number every reader, text or double, holds exactly.
  static constexpr double kMaxAmount = 9'007'199'254'740'991.0;
  // Units GetIdlePackage lists at most (bags hold hundreds).
  static constexpr size_t kMaxIdlePackageUnits = 100'000;
  // The first present field outside its range, as "<Field> <value> outside
  // <lo>..<hi>"; nothing when every present field is in range. Absent fields
  // (a short record) are not checked.
  static std::optional<std::string> OutOfRange(const UserMonster& m);
  static std::optional<std::string> OutOfRange(const UserGameData& g);
  static std::optional<std::string> ItemOutOfRange(const Value& id, const Value& count);

  bool IsHaveGallery(const Value& monsterId) const;
  void DelMonsterByUcid(const Value& ucid);
  static Attribute TableCopyTable(const Attribute& value) { return game::TableCopyTable(value); }

  // ---- Resources and items ----
  // Each stores the value's decimal text; the first three redraw the top bar.
  void SetExperience(const Value& v);
  void SetGold(const Value& v);
  void SetDiamond(const Value& v);
  void SetSoulNum(const Value& v);
  void SetRiceRoll(const Value& v);
  void SetVit(const Value& v);
  void SetPvpPoint(const Value& v);
  void SetVitLimit(const Value& v);
  void SetGuaJiLimit(const Value& v);
  void SetBackPackLimit(const Value& v);
  void SetHeroLimit(const Value& v);

  // Applies a signed amount of one id: a currency or limit field, a held item
  // stack, or a new stack in the list of the id's range (ids in no range are dropped).
  void SetGameItem(const Value& id, const Value& delta);
  // Count of the first stack holding id over the seven lists; 0 when none.
  double GetGameItem(const Value& id) const;
  // The stored stacks (shared) whose item has that bag group, in search order.
  ItemList GetItemByGroup(int64_t group) const;
  // Item ids of bag group 1, one element per unit.
  std::vector<int64_t> GetIdlePackage() const;
  // Whether `count` more of the item fit the idle bag: an item of another bag
  // group needs no room; one of group 1 fits while the units held plus count
  // stay within BackPackLimit. No player record: nothing fits.
  bool IdleBagFits(const Value& itemId, int64_t count) const;
  bool IsUseDiscountInfo(const Value& chargeId) const;
  void SendAnalytics(const Value& id, const Value& delta, std::string_view reason);
  void SetFightLevel(int64_t power);

  // ---- Battle power and growth ----
  int64_t GetBattlePower(int64_t ucid) const;
  int64_t GetAppointBattlePower(const UserMonster& record) const;
  int64_t GetAllBattlePower() const;
  // The power of each record (leaders by their IsLeader flag), the tables looked up once.
  std::vector<int64_t> GetBattlePowers(const MonsterList& records) const;
  static int64_t CountMonsterLevel(const Value& level, const Value& cls);
  std::optional<std::string> CountCostExp(const Value& level, const Value& cls) const;
  std::optional<BreakUpInfo> GetMaxBreakUpInfo(int64_t ucid) const;
  static std::string GetSecondToMinute(double seconds);

  // ---- Squads, chapters and stage codes ----
  // The active squad itself (null when the squads are not loaded or default names none).
  ValueList* GetCurEmbattle() const;
  ValueList GetAllEmbattle() const;
  bool IsHaveMonster(int64_t speciesId) const;
  bool IsEmbattleMonster(int64_t speciesId) const;
  int CountEmbattleMonster(int64_t speciesId) const;
  MonsterPtr GetLeaderInfo() const;
  bool SetMonsterListPoint() const;
  // part 1: the chapter, 2: the difficulty, 3: the stage of a stage code; nothing when empty.
  static std::optional<int64_t> GetChapterNum(const Value& code, int part);
  static std::string GetLevelStrInfo(const Value& code);
  int64_t GetLastSection() const;
  // The number 0 when the feature is open, otherwise its opening stage code as the table holds it.
  Value GetOpenLevelByType(int64_t openFuncType) const;
  void outInGame(int kind);

  // ---- Sound ----
  // The audio operations as screens reach them through the store. They are
  // carried out by the AudioManager (start-up builds it); before it exists
  // they do nothing and RandBackAudio gives nothing.
  void SetAudios(std::string_view panelName);
  void AddAudio(host::ObjRef target, const std::optional<std::string>& clipName, bool loop);
  void DelAudio(host::ObjRef target);
  std::optional<std::string> RandBackAudio(const std::vector<std::string>& names);
  // A click sound on the widget (sound switch on only).
  void PlayAudio(const std::string& clipName, host::ObjRef widget);
  // A one-shot sound (sound switch on only); stopMusic stops the music first.
  void PlayAudioSource(const std::string& name, bool stopMusic);
  void StopBackAudio();
  void StopOtherAudio();

 private:
  // Field and setter of a currency or limit id.
  struct ResourceSlot {
    int id;
    size_t field;
    void (GameDataManager::*setter)(const Value&);
  };
  static const std::array<ResourceSlot, 11>& ResourceSlots();
  void SetResource(size_t field, const Value& v, bool redraw);
  // The four tables battle power reads, looked up once per call.
  struct PowerTables {
    const ExcelTable* role = nullptr;
    const ExcelTable* improve = nullptr;
    const ExcelTable* leaderStrong = nullptr;
    const ExcelTable* breakUp = nullptr;
    std::array<int, 10> baseColumn{}, growColumn{};
    int improveColumn = -1, leaderImproveColumn = -1, hpAdColumn = -1;
  };
  PowerTables Tables() const;
  std::shared_ptr<ItemList> ItemsFrom(const PlayerStateLoad::IdCounts& counts, std::string_view list);
  // A squad's ";" text; an entry too large for any id is logged and left empty ("0").
  ValueList SquadFrom(std::string_view text, std::string_view name);
  int64_t PowerOf(const PowerTables& t, const UserMonster& m, bool leader) const;
  const MonsterPtr* FindOwned(const Value& ucid) const;

  host::Log& log_;
  const ExcelManager* excel_;
  AnalyticsSink* analytics_ = nullptr;
  RoleReporter* roleReporter_ = nullptr;
  AudioManager* audio_ = nullptr;
  std::function<void()> refreshTopBar_;
  std::map<std::string, Attribute, std::less<>> attrs_;
};

}  // namespace game
