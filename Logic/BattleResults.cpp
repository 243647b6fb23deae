/*
 * Turns a battle kind into a server request, and its reply into rewards, chapter progress and
 * counters before playback. SendBattle gathers the ids, lets BuildBattleRequest choose the
 * function and pairs, and sends them with a callback that holds a copy of the settings. That
 * callback runs Apply and hands its FightOutcome to onDone. Apply checks the reply id, the JSON
 * object, the result code and the fight text in that order, and grants rewards only once all four
 * pass. The arena's challenge count is shared by both: a successful send lowers it, a dropped
 * request or a repeated battle raises it again.
 */
#include "Logic/BattleResults.h"

#include <algorithm>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/BattleHooks.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {

constexpr std::string_view kStageReason = "普通章节战斗奖励";
constexpr std::string_view kTowerBossReason = "爬塔Boss挑战奖励";
constexpr std::string_view kFiendReason = "魔王幻影战斗奖励";
constexpr std::string_view kEventReason = "恶魔挑战奖励";
constexpr std::string_view kPvpWinReason = "PVP战斗胜利";
constexpr std::string_view kPvpLoseReason = "PVP战斗失败";

// Empty text counts as not digits, and so does a sign or a decimal point, so ApplyChapterProgress
// refuses these forms before it takes a code apart.
bool IsDigits(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns the list's own entry, so a write through the result changes the player's progress
// directly. Null entries are skipped and the first match wins.
std::shared_ptr<ChapterEntry> FindChapter(ChapterList& chapters, int64_t c) {
  for (auto& e : chapters)
    if (e && (*e)[ChapterEntry::Chapter].NumEquals(Value(c))) return e;
  return nullptr;
}

}  // namespace

// Apply compares the reply's id with this one. A new kind therefore needs a case here as well as
// in BuildBattleRequest: with the empty default, a reply that carries an id would end as
// Malformed.
std::string_view BattleReplyId(int kind) {
  switch (kind) {
    case BattleStateType::OneFight: return NetConst::ONE_FIGHT;
    case BattleStateType::PvpFight: return NetConst::PVP_FIGHT;
    case BattleStateType::TowerBossFight: return NetConst::TOWER_BOSS_FIGHT;
    case BattleStateType::TowerFiendFight: return NetConst::TOWER_FIEND_FIGHT;
    case BattleStateType::TowerEventFight: return NetConst::TOWER_EVENT_FIGHT;
    case BattleStateType::ArenaPvpFight: return NetConst::PVP_WAR_FIGHT;
    default: return {};
  }
}

// Works from its two arguments alone, so whatever a kind needs from the player's data must be put
// into the inputs by SendBattle first.
std::optional<BattleRequest> BuildBattleRequest(const BattleSettings& s, const BattleRequestInputs& in) {
  BattleRequest r;
  r.replyId = std::string(BattleReplyId(s.kind));
  switch (s.kind) {
    case BattleStateType::OneFight:
      r.function = std::string(NetConst::Server_FunName_OneFight);
      r.pairs = {{"userID", in.uid + in.testMarker}, {"warID", in.warId}};
      break;
    case BattleStateType::PvpFight:
      r.function = std::string(NetConst::Server_FunName_PVPfight);
      r.pairs = {{"userID", in.uid}, {"rank", s.rank.text()}};
      break;
    case BattleStateType::TowerBossFight:
    case BattleStateType::TowerFiendFight:
      // The fiend level is not sent: the server knows it.
      r.function = std::string(s.kind == BattleStateType::TowerBossFight ? NetConst::Server_FunName_TowerBossFight
                                                                          : NetConst::Server_FunName_TowerFiendFight);
      r.pairs = {{"userID", in.uid}, {"floor", host::NumberText(s.floor)}};
      break;
    case BattleStateType::TowerEventFight:
      r.function = std::string(NetConst::Server_FunName_TowerEventFight);
      r.pairs = {{"userID", in.uid}};
      break;
    case BattleStateType::ArenaPvpFight:
      // Must come before the dereference below: SendBattle leaves the id unset when the index
      // names no opponent.
      if (!in.arenaUserId) return std::nullopt;
      r.function = std::string(NetConst::Server_FunName_PVPwar);
      r.pairs = {{"userID", in.uid}, {"BuserID", *in.arenaUserId}};
      break;
    default:
      return std::nullopt;
  }
  return r;
}

// Ids and counts are two parallel ";" lists matched by position. Ids "3;null;0;5" with counts
// "10;1;1;20" give {3,10} and {5,20}: a skipped id still uses up its count, so later pairs stay
// aligned.
std::vector<RewardEntry> BuildRewardList(const ExcelManager& excel, const BattleSettings& s, const Value& warId) {
  std::optional<std::string_view> ids, counts;
  switch (s.kind) {
    case BattleStateType::OneFight:
      ids = excel.GetExcel_battle(warId.text(), "Rewardtype");
      counts = excel.GetExcel_battle(warId.text(), "RewardNum");
      break;
    case BattleStateType::TowerBossFight:
    case BattleStateType::TowerFiendFight:
    case BattleStateType::TowerEventFight: {
      // The three tower kinds share one table, so each needs its own row number: a boss on floor
      // 12 reads row 12, a fiend of level 3 reads row 1003, and an event reads the row of its own
      // id.
      const int64_t row = s.kind == BattleStateType::TowerBossFight    ? s.floor
                          : s.kind == BattleStateType::TowerFiendFight ? 1000 + s.fiendLv
                                                                       : s.eventId;
      ids = excel.GetExcel_Tower_Battle(row, "Reward");
      counts = excel.GetExcel_Tower_Battle(row, "RewardNum");
      break;
    }
    default:
      return {};
  }
  std::vector<RewardEntry> out;
  if (!ids) return out;
  const auto idList = FormatTab(*ids, ';');
  const auto countList = FormatTab(counts.value_or(std::string_view()), ';');
  for (size_t i = 0; i < idList.size(); ++i) {
    const std::string& id = idList[i];
    // The length test keeps a count list shorter than the id list from being read past its end;
    // the ids left over are dropped.
    if (id == "null" || Value(id).num() == 0 || i >= countList.size()) continue;
    out.emplace_back(id, countList[i]);
  }
  return out;
}

// Every check that can fail comes before the first write of its branch, which is what keeps the
// list unchanged on false. Keep that order when adding a step.
bool ApplyChapterProgress(ChapterList& chapters, const Value& nw, const Value& warId, bool won, host::Log& log) {
  const std::string text = nw.text();
  // A stage code has a chapter, a difficulty and a stage digit; "1" closes a
  // track. Anything else ("0", empty, letters) would name no chapter.
  if (!IsDigits(text) || (text != "1" && text.size() < 3)) {
    log.Error("战斗: unexpected \"nw\" \"" + text + "\"; chapter progress left as it was");
    return false;
  }
  if (text != "1") {
    // The dereferences rely on the test above having turned away short and non-digit text.
    const int64_t c = *GameDataManager::GetChapterNum(nw, 1);
    const int64_t d = *GameDataManager::GetChapterNum(nw, 2);
    const int64_t stage = *GameDataManager::GetChapterNum(nw, 3);
    // A known chapter only has its track moved: "315" is stored in chapter 3's Easy, "325" in its
    // NormalAndHard, which serves every difficulty other than 1.
    if (auto e = FindChapter(chapters, c)) {
      (*e)[d == 1 ? ChapterEntry::Easy : ChapterEntry::NormalAndHard] = Value(text);
      return true;
    }
    // A chapter without an entry can only be opened on difficulty 1, since its Easy track has to
    // come first.
    if (d != 1) {
      log.Error("还没打通简单怎么会打到普通可困难呢");
      return false;
    }
    // Opening a chapter also closes Easy of the one before, so that entry must exist. With "311"
    // and no chapter 3 yet, chapter 2's Easy becomes "1" and a new entry {3, "311", "0"} is added.
    auto prev = FindChapter(chapters, c - 1);
    if (!prev) {
      log.Error("战斗: \"nw\" \"" + text + "\" opens a chapter whose previous chapter has no progress");
      return false;
    }
    (*prev)[ChapterEntry::Easy] = Value("1");
    auto e = std::make_shared<ChapterEntry>();
    (*e)[ChapterEntry::Chapter] = Value(c);
    (*e)[ChapterEntry::Easy] = Value(text);
    (*e)[ChapterEntry::NormalAndHard] = Value("0");
    chapters.push_back(std::move(e));
    // Winning into the first stage of a new chapter also opens the next difficulty of the previous
    // one: for "311", c - 1 is 2 and chapter 2's NormalAndHard becomes "221".
    if (won && stage == 1) (*prev)[ChapterEntry::NormalAndHard] = Value(host::NumberText(c - 1) + "21");
    return true;
  }
  // "1" names no chapter, so the finished track is taken from the stage just fought: warId "325"
  // sets chapter 3's NormalAndHard to "1".
  auto c = GameDataManager::GetChapterNum(warId, 1);
  auto d = GameDataManager::GetChapterNum(warId, 2);
  auto e = c ? FindChapter(chapters, *c) : nullptr;
  if (!e) {
    log.Error("不能走这边!");
    return false;
  }
  // Easy is never closed by this road; it is closed above, when the next chapter opens. A warId
  // without a readable difficulty is refused as well.
  if (!d || *d == 1) {
    log.Error("简单难度不会通关!");
    return false;
  }
  (*e)[ChapterEntry::NormalAndHard] = Value("1");
  return true;
}

// With 50 floors, a first win on floor 10 at maximum 10 gives 11, and one on floor 50 at maximum
// 50 gives 51. A repeat on floor 50 then finds 51 < 51 false and keeps 51.
int64_t MaxFloorAfterBossWin(int64_t maxFloor, int64_t achieveFloor, int64_t floorCount) {
  if (!TowerBossFirstClear(maxFloor, achieveFloor)) return maxFloor;
  return achieveFloor >= floorCount ? floorCount + 1 : maxFloor + 1;
}

BattleResults::BattleResults(Runtime& rt) : rt_(rt) {}

bool BattleResults::SendBattle(const BattleSettings& s, host::ObjRef screen, Done onDone,
                               std::function<void()> onDropped) {
  auto& h = rt_.Host();
  auto& data = rt_.Data();
  BattleRequestInputs in;
  in.uid = data.GetValue(GameAttributeName::UserID).text();
  // Without an idle point the stage id stays empty and the request is still built.
  if (auto idle = data.IdlePoint()) in.warId = (*idle)[CurIdlePonit::WarID].text();
  // The hidden marker rides on the stage fight only, and only in test builds.
  constexpr std::string_view kReleaseVersion = "2.1.0";
  constexpr std::string_view kTestBuildMarker = "_[mib3ort]";
  if (h.app.Version() != kReleaseVersion && h.config.testMarker == kTestBuildMarker) in.testMarker = h.config.testMarker;
  auto& arena = rt_.Get<BattleHooks>().Arena();
  // Looked up for arena fights only, because arenaIndex may still hold the value of an earlier
  // battle.
  if (s.kind == BattleStateType::ArenaPvpFight) in.arenaUserId = arena.CompetitorUserId(s.arenaIndex);

  auto request = BuildBattleRequest(s, in);
  if (!request) {
    if (s.kind == BattleStateType::ArenaPvpFight)
      h.log.Error("战斗: no arena opponent at index " + host::NumberText(s.arenaIndex) + "; nothing sent");
    return false;
  }
  QueryBuilder q;
  for (const auto& [k, v] : request->pairs) q.Add(k, v);
  h.log.Info("NetStr-->>" + q.Text());
  last_ = request;

  const bool arenaFight = s.kind == BattleStateType::ArenaPvpFight;
  RequestOrigin origin{screen, "Battle.SendBattle"};
  origin.dropped = [this, arenaFight, onDropped = std::move(onDropped)] {
    // The server never answered: the challenge taken at sending was not used.
    if (arenaFight) rt_.Get<BattleHooks>().Arena().AddArenaPvpDekaronTimes();
    if (onDropped) onDropped();
  };
  // The callback copies s but keeps a plain pointer to this object, so the object must outlive its
  // pending requests.
  const bool sent = rt_.Get<GameNetManager>().Request(
      request->function, q, std::move(origin), [this, s, onDone = std::move(onDone)](const BoundReply& r) {
        FightOutcome out = Apply(s, r.Text(), r.ScreenCurrent());
        if (onDone) onDone(std::move(out), r);
      });
  // Lowered only after a successful send, so a request that never left costs no challenge.
  if (sent && arenaFight) arena.SubArenaPvpDekaronTimes();
  return sent;
}

// Does not check whether a reward was granted before. The caller decides that, and a second call
// with the same list hands every entry over again.
void BattleResults::Grant(const std::vector<RewardEntry>& list, std::string_view reason, bool logItems) {
  auto& data = rt_.Data();
  for (const RewardEntry& e : list) {
    if (logItems) {
      rt_.Host().log.Info("ItemID-->>" + e.id);
      rt_.Host().log.Info("ItemNum-->>" + e.num);
    }
    data.SetGameItem(Value(e.id), Value(e.num));
    data.SendAnalytics(Value(e.id), Value(e.num), reason);
  }
}

void BattleResults::CloseBattle() { rt_.Get<SceneUIManager>().ExitPanel(); }

FightOutcome BattleResults::Apply(const BattleSettings& s, std::string_view replyText, bool mayNavigate) {
  auto& h = rt_.Host();
  h.log.Info(std::string(replyText));
  FightOutcome out;
  auto& hooks = rt_.Get<BattleHooks>();
  const bool arena = s.kind == BattleStateType::ArenaPvpFight;
  // Nothing to play: back to the opener rather than an empty battle screen.
  // The ladder was replaced by the battle screen, so it is opened again.
  auto giveUp = [&](FightRoad road) {
    out.road = road;
    if (mayNavigate) {
      CloseBattle();
      if (s.kind == BattleStateType::PvpFight) rt_.Get<CtrlManager>().Open(CtrlName::RankingPvp);
    }
    // Unlike the closing above, the arena's reset and its new request do not depend on
    // mayNavigate.
    if (arena) {
      hooks.Arena().ResetInfo();
      hooks.Arena().SendInPVPWar(true);
    }
    return out;
  };
  // Each request has its own reply function, so the id must be its kind's: a
  // reply of another kind is never applied to this one.
  if (GetNetMsg(replyText) != BattleReplyId(s.kind)) {
    h.log.Error("战斗: reply \"" + std::string(GetNetMsg(replyText)) + "\" does not answer the kind " +
                host::NumberText(s.kind) + "; nothing applied");
    return giveUp(FightRoad::Malformed);
  }
  auto obj = rt_.Get<GameNetManager>().ReplyObject(replyText);
  if (!obj) {
    h.log.Error("战斗: the fight reply holds no JSON object; nothing applied");
    return giveUp(FightRoad::Malformed);
  }
  auto result = obj->Get("result");
  // A missing "result" gives an empty code, which is not the success code and so ends as Refused.
  out.code = result ? result->Text().value_or("") : "";
  auto& ui = rt_.Get<SceneUIManager>();

  if (out.code != NetConst::SERVER_SUCC) {
    if (arena && Value(out.code).NumEquals(Value(NetConst::REPEAT_BATTLE_ERROR))) {
      // Already beaten: mark it, give the challenge back, no tip.
      out.road = FightRoad::Repeated;
      hooks.Arena().SetWinState(s.arenaIndex, 1);
      hooks.Arena().AddArenaPvpDekaronTimes();
      if (mayNavigate) CloseBattle();
      hooks.Arena().RefreshArenaPlayer();
      hooks.Arena().RefreshDekaronTimes();
      hooks.Arena().RefreshWinTimes();
      return out;
    }
    ui.ShowMsgInfo(ExcelId(out.code));
    return giveUp(FightRoad::Refused);
  }

  std::string why;
  // Read before anything is granted, so a fight that cannot be played changes no progress and
  // gives no reward.
  if (!reader_.Read(GetNetData(replyText).value_or(std::string_view()), &out.fight, &why)) {
    h.log.Error("战斗: unreadable fight reply: " + why + "; nothing applied");
    return giveUp(FightRoad::Malformed);
  }
  out.road = FightRoad::Play;
  const bool won = out.fight.BattleResult == BATTLEWIN;
  auto& data = rt_.Data();

  // Stage-end analytics name the chapter frontier as it stood before this fight.
  if (won) {
    // Must stay ahead of ApplyChapterProgress, which can move the frontier. A section without a
    // readable difficulty compares unequal to 1 and sends nothing.
    const Value last(data.GetLastSection());
    if (GameDataManager::GetChapterNum(last, 2) == 1) h.analytics.EndSectionLevel(GameDataManager::GetLevelStrInfo(last));
  }

  Value warId;
  if (auto idle = data.IdlePoint()) warId = (*idle)[CurIdlePonit::WarID];
  if (s.kind == BattleStateType::OneFight) {
    // Applied after a lost fight too, with won passed along. A refused value is only logged: the
    // fight still plays and its rewards are still granted.
    if (auto nw = obj->Get("nw"); nw && !nw->IsContainer()) {
      auto chapters = data.Chapters();
      if (chapters) ApplyChapterProgress(*chapters, Value(nw->Text().value_or("")), warId, won, h.log);
    }
  }

  switch (s.kind) {
    case BattleStateType::OneFight:
      if (won) {
        out.m_ItemTab = BuildRewardList(rt_.Excel(), s, warId);
        Grant(out.m_ItemTab, kStageReason, true);
      }
      break;
    // A win gives 2 medals and a loss 1, so 10 becomes 12 or 11. SetPvpPoint receives the new
    // total, while analytics receives only the gain. The ladder's time is set on a loss alone.
    case BattleStateType::PvpFight: {
      auto user = data.UserData();
      const Value now = user ? (*user)[UserGameData::PvpPoint] : Value();
      if (!won) hooks.Ranking().SetPvpTime();
      const int64_t medals = won ? 2 : 1;
      data.SetPvpPoint(AddNumbers(now, Value(medals)));
      data.SendAnalytics(Value(Item_PvpPoint), Value(medals), won ? kPvpWinReason : kPvpLoseReason);
      break;
    }
    case BattleStateType::TowerBossFight:
      if (won) {
        const int64_t maxFloor = hooks.Tower().MaxFloor();
        const int64_t achieveFloor = hooks.Tower().AchieveFloor();
        out.m_ItemTab = BuildRewardList(rt_.Excel(), s, warId);
        // The list is filled on a repeated win too, but only a first clear grants it. With maximum
        // 7, floor 7 grants (7 < 8) and floor 6 does not (7 < 7 is false).
        if (TowerBossFirstClear(maxFloor, achieveFloor)) Grant(out.m_ItemTab, kTowerBossReason, false);
      }
      break;
    case BattleStateType::TowerFiendFight:
    case BattleStateType::TowerEventFight:
      // No first-clear test here: each won fiend or event fight grants its row.
      if (won) {
        out.m_ItemTab = BuildRewardList(rt_.Excel(), s, warId);
        Grant(out.m_ItemTab, s.kind == BattleStateType::TowerFiendFight ? kFiendReason : kEventReason, false);
      }
      break;
    case BattleStateType::ArenaPvpFight: {
      // An absent key or a container reads as 0, so the streak fields always hold a number.
      auto num = [&](std::string_view key) {
        auto v = obj->Get(key);
        return v && !v->IsContainer() ? Value(v->Text().value_or("0")).i64() : int64_t{0};
      };
      out.WinningStreakID = num("id");
      out.WinningStreakNum = num("num");
      hooks.Arena().SetWinState(s.arenaIndex, won ? 1 : 0);
      break;
    }
    default:
      break;
  }
  return out;
}

}  // namespace game
