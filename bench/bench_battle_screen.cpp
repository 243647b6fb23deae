// Battle playback: a whole 60-action fight played back headless at 30
// frames a second on the test clock, from the loaded reply to the clickable
// result overlay; and one frame of a full stage (40 models, 10 effects, 20
// running tweens) with the playback's gate.
#include <benchmark/benchmark.h>

#include <string>

#include "Controller/BattleCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/FightPlayback.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace {

// Builds the same fight every time, with each field derived from the action's index. The two
// falling values go from 50000 to 32300 and 31710 at i = 59, so neither reaches zero before the
// actions run out.
game::BattleFight SixtyActions() {
  game::BattleFight f;
  f.AllyInitAttribute = game::GetInitAttribute("me;50000;100;100;5;500");
  f.EnemyInitAttribute = game::GetInitAttribute("foe;50000;90;90;5;450");
  f.BattleResult = game::BATTLEWIN;
  for (int i = 0; i < 60; ++i) {
    const std::string team = i % 2 ? "1" : "0";
    // Every fifth action uses skill 7, which makes 12 of the 60.
    const std::string skill = i % 5 == 0 ? "7" : "0";
    // The multiple of seven is tested first, so it wins over the skill: i = 5 gives state 3, but i
    // = 35 gives state 2 although it also uses skill 7.
    const std::string state = i % 7 == 0 ? "2" : (skill == "7" ? "3" : "0");
    f.BattleTab.push_back(game::GetBattleInfoTab(team + ";" + skill + ";300;0;" + std::to_string(50000 - i * 300) +
                                                 ";" + std::to_string(50000 - i * 310) + ";" + state +
                                                 ";0;0;0;0;0;0;0;0;0"));
    // An empty list is pushed when there is no buff, so that index i means the same action in both
    // buff tables and in BattleTab. Both sides have buffs at i = 0, 12, 24 and so on.
    f.A_BuffTab.push_back(i % 3 == 0 ? game::BuffList{{"3", "-50"}, {"12", "10"}} : game::BuffList{});
    f.B_BuffTab.push_back(i % 4 == 0 ? game::BuffList{{"10", "30"}} : game::BuffList{});
  }
  return f;
}

// Answers the playback's lookups from memory, so no configuration has to be loaded. It knows just
// what SixtyActions uses: skill 7 and buffs 3, 10 and 12; any other key yields nullopt.
game::PlaybackTables Tables() {
  game::PlaybackTables t;
  t.skill = [](int64_t id) -> std::optional<game::PlaybackSkill> {
    if (id != 7) return std::nullopt;
    game::PlaybackSkill s;
    s.hasName = s.hasChaos = true;
    s.skillname = "skill";
    s.BGColor = "2";
    s.AtkEffect = "tx_112";
    s.DmgEffect = "tx_174";
    s.RcrEffect = "null";
    s.Chaos = "1";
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

// Each pass builds its own scheduler, playback and ticker, so nothing carries over from the fight
// before. The argument switches logging off (0) or on (1), which lets its cost be compared.
void BM_WholeFightPlayback(benchmark::State& state) {
  const game::BattleFight fight = SixtyActions();
  for (auto _ : state) {
    host::Scheduler sched;
    game::FightPlayback play(sched, Tables());
    play.SetLogging(state.range(0) != 0);
    // The ticker is what calls play.Frame as the scheduler steps; it must be started or the
    // playback would not advance.
    host::FrameTicker ticker = sched.CreateTicker(1, [&] { play.Frame(); });
    ticker.Start();
    play.Load(fight, "me");
    play.InitAttribute();
    play.BattleStart();
    int frames = 0;
    // The cap is 18000 frames, ten minutes at 30 frames a second, so a fight that never reaches
    // its overlay ends in an error rather than an endless loop.
    while (!play.OverlayClickable() && frames < 30 * 600) {
      sched.Step(1.0 / 30);
      ++frames;
    }
    benchmark::DoNotOptimize(frames);
    if (!play.OverlayClickable()) state.SkipWithError("the fight did not end");
  }
}
BENCHMARK(BM_WholeFightPlayback)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same fight on the battle screen itself: labels, HP bars, pop-up
// words, banners, effects from the manifest, tweens and the scene stepped
// each frame by the host.
void BM_WholeFightOnScreen(benchmark::State& state) {
  // The host, the runtime and the screen are built once, outside the timing; each pass loads the
  // fight again into the controller's one playback.
  host::Host host;
  game::Runtime rt(host);
  if (!rt.LoadTables()) {
    state.SkipWithError("tables did not load");
    return;
  }
  auto& ctrls = rt.Get<game::CtrlManager>();
  ctrls.Init();
  host.Dispatch([&] { ctrls.Open("Battle"); });
  host.Frame(1.0 / 30);
  auto& ctrl = rt.Get<game::BattleCtrl>();
  game::BattleFight fight = SixtyActions();
  // Skill 7 is defined by Tables() above, which this playback is not given, so those actions are
  // switched to 4001.
  for (auto& a : fight.BattleTab)
    if (a[game::BattleInfo::skillId].text() == "7") a[game::BattleInfo::skillId] = game::Value("4001");
  for (auto _ : state) {
    auto& play = ctrl.Playback();
    play.Load(fight, "me");
    play.InitAttribute();
    play.BattleStart();
    int frames = 0;
    while (!play.OverlayClickable() && frames < 30 * 600) {
      host.Frame(1.0 / 30);
      ++frames;
    }
    if (!play.OverlayClickable()) state.SkipWithError("the fight did not end");
  }
}
BENCHMARK(BM_WholeFightOnScreen)->Unit(benchmark::kMillisecond);

void BM_PlaybackFrame(benchmark::State& state) {
  host::Host host;
  auto& scene = host.scene;
  const host::ObjRef stage = scene.Create("BattleStage");
  for (int i = 0; i < 40; ++i) {
    const host::ObjRef slot = scene.Create("Queue_" + std::to_string(i), stage);
    const host::ObjRef model = scene.Create("SP_12001", scene.Create("MonsterChild", slot));
    auto* sk = scene.Add<host::SkeletalAnimation>(model);
    sk->animations = {"idle"};
    sk->PlayAnimation("idle", true);
    scene.Add<host::RenderOrder>(model)->queue = 2;
    // Half of the 40 slots get a tween. PingPong keeps it running throughout; a single 0.3 s pass
    // would be over after 9 frames.
    if (i < 20) {
      auto* t = scene.AddTween(slot, host::TweenKind::Position);
      t->from = {0, 0, 0};
      t->to = {10, 0, 0};
      t->duration = 0.3;
      t->style = host::TweenStyle::PingPong;
    }
  }
  for (int i = 0; i < 10; ++i) {
    const host::ObjRef fx = scene.Create("tx_102", stage);
    scene.Add<host::SkeletalAnimation>(fx)->PlayAnimation("play", false);
    scene.Add<host::RenderOrder>(fx)->queue = 3;
  }
  game::BattleFight fight = SixtyActions();
  game::FightPlayback play(host.scheduler, Tables());
  play.SetLogging(false);
  // Declared after play, so it is destroyed before the object its callback refers to.
  host::FrameTicker ticker = host.scheduler.CreateTicker(1, [&] { play.Frame(); });
  ticker.Start();
  play.Load(fight, "me");
  play.BattleStart();
  for (auto _ : state) {
    host.Frame(1.0 / 30);
    if (play.OverlayClickable()) {  // start again so every frame plays
      // Reloading is kept out of the timing, so the result stays the cost of a frame.
      state.PauseTiming();
      play.Load(fight, "me");
      play.BattleStart();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PlaybackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
