#pragma once
// The battle kinds on the client: the settings an opener gives the battle,
// the request each kind sends, and what its reply changes before any
// playback: the rewards of a won fight granted from the tables, chapter
// progress, the ladder's medals and cooldown, the arena opponent's state, the
// stage-end analytics, and the roads of the failure codes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/RewardEntry.h"
#include "Logic/BattleRecord.h"
#include "Logic/PlayerRecords.h"
#include "host/ObjRef.h"

namespace host {
class Log;
}

namespace game {

class BoundReply;
class ExcelManager;
class Runtime;

// What an opener sets before the battle view wakes. Values of an earlier
// battle of another kind stay; only those the current kind reads matter.
struct BattleSettings {
  int kind = 0;                 // BattleStateType, 0 none
  Value rank = Value(int64_t{0});  // ladder rank, sent as given
  int64_t floor = 0;            // tower floor
  int64_t eventId = 0;          // devil challenge id (reward row; not sent)
  int64_t fiendLv = 0;          // fiend phantom level (reward row 1000 + it; not sent)
  int64_t arenaIndex = 0;       // 1-based arena opponent
};

// One kind's request, ready to send.
struct BattleRequest {
  std::string function;
  std::string replyId;
  std::vector<std::pair<std::string, std::string>> pairs;  // in sending order
};

// What a request needs besides the settings.
struct BattleRequestInputs {
  std::string uid;                          // "uid" attribute
  std::string warId;                        // WarID of the idle point
  std::optional<std::string> arenaUserId;   // UserID of the arena opponent at the index
  std::string testMarker;                   // appended to the one-fight user id; "" in release builds
};

// The request of the kind; nothing for a kind outside 1-6, or an arena
// fight whose index names no opponent.
std::optional<BattleRequest> BuildBattleRequest(const BattleSettings& s, const BattleRequestInputs& in);
// Reply id of a kind ("2", "18", "32", "33", "34", "50"); "" for none.
std::string_view BattleReplyId(int kind);

// The reward list of a won fight of the kind (stage, tower boss, fiend,
// devil): {id, num} pairs of the row in table order, skipping empty, "null"
// and 0 ids and ids without a count. Empty for the PvP kinds or a missing row.
std::vector<RewardEntry> BuildRewardList(const ExcelManager& excel, const BattleSettings& s, const Value& warId);

// Moves the chapter progress by a stage fight's "nw" (a stage code, or "1"
// when the track of warId is complete). False, with one log line, when the
// value or the progress does not allow it; the list is then unchanged.
bool ApplyChapterProgress(ChapterList& chapters, const Value& nw, const Value& warId, bool won, host::Log& log);

// Whether a won floor-boss fight grants its reward: only the first time the
// floor is cleared (the highest floor ever reached is still below the next one).
inline bool TowerBossFirstClear(int64_t maxFloor, int64_t achieveFloor) { return maxFloor < achieveFloor + 1; }
// The highest floor ever reached after a won floor boss on achieveFloor of a
// tower of floorCount floors. Past the top floor it becomes floorCount + 1,
// so the top floor's reward is granted once, not on every later win.
int64_t MaxFloorAfterBossWin(int64_t maxFloor, int64_t achieveFloor, int64_t floorCount);

// How a fight reply ended.
enum class FightRoad {
  Ignored,    // no reply handled yet
  Play,       // "200" and a playable fight: everything applied, playback may start
  Repeated,   // arena 861: the opponent was already beaten, challenge given back, screen closed
  Refused,    // any other code: its tip shown, nothing applied, screen closed
  Malformed,  // another kind's id, no JSON object, or a fight that cannot be read: nothing applied, screen closed
};

struct FightOutcome {
  FightRoad road = FightRoad::Ignored;
  BattleFight fight;
  std::vector<RewardEntry> m_ItemTab;  // shown by the exit road
  int64_t WinningStreakID = 0;
  int64_t WinningStreakNum = 0;
  std::string code;                    // "result" of the reply
};

// The battle's requests and replies, one per runtime.
class BattleResults {
 public:
  explicit BattleResults(Runtime& rt);

  // Sends the request of the settings' kind from the battle screen and lowers
  // the arena's challenge count for an arena fight. The reply is applied with
  // the settings as they were now (a later opener's settings never reach it)
  // and handed to onDone with what the reply said of the sending screen; a
  // request that is dropped calls onDropped instead (an arena challenge is
  // given back first). False when nothing was sent.
  using Done = std::function<void(FightOutcome&&, const BoundReply&)>;
  bool SendBattle(const BattleSettings& s, host::ObjRef screen, Done onDone, std::function<void()> onDropped);

  // Applies one reply of a request sent with s (the handler of every kind).
  // Navigation (closing the battle screen, the arena's redraws) happens only
  // when mayNavigate holds.
  FightOutcome Apply(const BattleSettings& s, std::string_view replyText, bool mayNavigate);

  // The last request that was sent, for tests and the console.
  const std::optional<BattleRequest>& LastRequest() const { return last_; }

 private:
  void ApplyWon(const BattleSettings& s, FightOutcome& out);
  void Grant(const std::vector<RewardEntry>& list, std::string_view reason, bool logItems);
  void CloseBattle();

  Runtime& rt_;
  std::optional<BattleRequest> last_;
  BattleReplyReader reader_;
};

}  // namespace game
