// The level-up screen with a squad of 20: one level-up from level 1 to 30 in
// a single request, as the client handles it (the experience check, the
// reply applied to the store and every row of the screen redrawn).
#include <benchmark/benchmark.h>

#include <string>

#include "Controller/StrengthenCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace {

// Builds the player state directly, with no reply text to parse. Monster 1 is written out by hand;
// 2 to 20 come from the loop, so monster 2 is "2;10003;1;3;0;3;2;0;0;0;0;0;0", again 13 fields.
// The squad text lists all 20 and ends with a semicolon.
game::PlayerStateLoad Squad20() {
  game::PlayerStateLoad load;
  load.game = "魔王;1;1200;100;900000000;30;10;0;1;0;0;50;20;0;60;60;0;3;7;,1";
  load.squadDefault = "s1";
  std::string squad;
  load.role = {"1;12003;5;2;0;1;0;1;0;0;0;0;0"};
  for (int i = 2; i <= 20; ++i)
    load.role.push_back(std::to_string(i) + ";" + std::to_string(10001 + i) + ";1;" + std::to_string(1 + i % 9) +
                        ";0;" + std::to_string(1 + i % 9) + ";" + std::to_string(i % 30) + ";0;0;0;0;0;0");
  for (int i = 1; i <= 20; ++i) squad += std::to_string(i) + ";";
  load.s1 = squad;
  load.chapter = {{"1", "1213;0"}};
  load.idleChapter = "1";
  load.idleWarId = "111";
  load.idleTime = "0";
  load.idleFirst = "1";
  return load;
}

void BM_LevelUpOneToThirtySquad20(benchmark::State& state) {
  host::Host h;
  h.log.SetSink(nullptr);
  game::Runtime rt(h);
  if (!rt.LoadTables()) {
    state.SkipWithError("configuration tables did not load");
    return;
  }
  auto& ctrls = rt.Get<game::CtrlManager>();
  ctrls.Init();
  rt.Get<game::GameNetManager>();
  rt.Data().LoadPlayerState(Squad20());
  // The screen is built after the player state is loaded, so it opens on the full squad. The
  // look-ups below depend on it being there.
  h.Dispatch([&] { ctrls.Open("Strengthen"); });
  auto& ctrl = rt.Get<game::StrengthenCtrl>();
  const host::ObjRef panel = h.scene.Find("StrengthenPanel");
  if (panel.IsNull()) {
    state.SkipWithError("the level-up screen was not built");
    return;
  }
  const host::ObjRef row = h.scene.FindChild(
      panel, "Anchor_Center/Panel/ScrollView_Strengthen/Grid_Strengthen/Sp_MonsterStreChild_2");
  // Taken once and reused in every iteration, which holds only while handling a reply leaves these
  // two entries in place.
  auto& monster = *rt.Data().MonsterDic()->at(2);
  auto& player = *rt.Data().UserData();
  const std::string reply = R"(12|{"result":"200","exp":"800000000"})";
  for (auto _ : state) {
    // Handling the reply changes the stored state, so level and experience go back to their start
    // values first; otherwise the second pass would begin at level 30. These two assignments are
    // part of the timed work.
    monster[game::UserMonster::MonsterLevel] = game::Value(int64_t{1});
    player[game::UserGameData::Experience] = game::Value(std::string("900000000"));
    // 29 is the number of levels to gain, not the level to reach: 1 + 29 = 30, as the check after
    // the loop expects.
    if (!ctrl.CheckCharLevelUp(2, 29)) {
      state.SkipWithError("the check refused the level-up");
      break;
    }
    ctrl.SendCharLevelUpOk(game::BoundReply(rt, panel, reply), 2, 29, row);
    benchmark::DoNotOptimize(monster[game::UserMonster::MonsterLevel]);
  }
  if (monster[game::UserMonster::MonsterLevel].i64() != 30) state.SkipWithError("the monster did not reach level 30");
}
BENCHMARK(BM_LevelUpOneToThirtySquad20)->Unit(benchmark::kMicrosecond);

}  // namespace
