// The fight reply of a battle request, read and then played to its end: the
// reader, the playback's conversions of the action fields and its routines.
#include <optional>
#include <string>

#include "Logic/BattleRecord.h"
#include "Logic/FightPlayback.h"
#include "fuzz/FuzzSupport.h"
#include "host/loop/Scheduler.h"

namespace {

game::PlaybackTables Tables() {
  game::PlaybackTables t;
  // One skill with a tint and effects, one without; the rest have no row.
  t.skill = [](int64_t id) -> std::optional<game::PlaybackSkill> {
    if (id != 7 && id != 8) return std::nullopt;
    game::PlaybackSkill s;
    s.hasName = s.hasChaos = true;
    s.skillname = "skill";
    s.BGColor = id == 7 ? "2" : "0";
    s.AtkEffect = s.DmgEffect = id == 7 ? "tx_112" : "null";
    s.RcrEffect = "null";
    s.Chaos = id == 8 ? "1" : "0";
    return s;
  };
  t.buff = [](const std::string& key) -> std::optional<game::PlaybackBuff> {
    if (key == "3") return game::PlaybackBuff{3, -5, "Buff_ZD"};
    if (key == "10") return game::PlaybackBuff{10, 5, "Buff_HX"};
    if (key == "12") return game::PlaybackBuff{6, 10, "Buff_GJL"};
    return std::nullopt;
  };
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static game::BattleReplyReader reader;
  game::BattleFight fight;
  std::string error;
  if (!reader.Read(fuzz::Text(data, size), &fight, &error)) return 0;
  host::Scheduler sched;
  game::FightPlayback play(sched, Tables());
  play.SetLogging(false);
  host::FrameTicker ticker = sched.CreateTicker(1, [&] { play.Frame(); });
  ticker.Start();
  play.Load(fight, "me");
  play.InitAttribute();
  play.BattleStart();
  // About forty actions at full length; a longer fight is skipped to its end
  // as the skip control does.
  for (int i = 0; i < 4000 && !play.OverlayClickable(); ++i) {
    if (i == 2000) play.SkipToEnd();
    sched.Step(1.0 / 16);
  }
  return 0;
}
