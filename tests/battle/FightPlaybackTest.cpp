// The playback sequencer on its own scheduler: golden timelines of one action
// (plain attack, tint, attack effect, buff ticks), round labels, skips, tick
// deaths and fights without actions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Logic/FightPlayback.h"

namespace {

using game::BattleInfo;
using game::BuffList;
using game::FightPlayback;
using game::PlaybackEvent;

constexpr double kDt = 1.0 / 64;  // exact in binary: waits land within one frame
constexpr double kTol = 0.07;

struct Recorder : game::PlaybackView {
  std::vector<std::string> effects, words, errors;
  bool PlayEffect(const std::string& name, bool side) override {
    effects.push_back(name + (side ? "@L" : "@R"));
    return name != "tx_missing";
  }
  void Error(const std::string& t) override { errors.push_back(t); }
};

struct Rig {
  host::Scheduler sched;
  Recorder view;
  FightPlayback play;
  host::FrameTicker ticker;
  game::BattleFight fight;

  static game::PlaybackTables Tables() {
    game::PlaybackTables t;
    t.skill = [](int64_t id) -> std::optional<game::PlaybackSkill> {
      game::PlaybackSkill s;
      s.hasName = s.hasChaos = true;
      if (id == 7) {  // a red tint, an attack effect, damage and recovery effects
        s.skillname = "血月冲锋";
        s.BGColor = "2";
        s.AtkEffect = "tx_112";
        s.DmgEffect = "tx_174";
        s.RcrEffect = "null";
        s.Chaos = "0";
        return s;
      }
      if (id == 8) {  // no tint, no effects, a scatter
        s.skillname = "狂风";
        s.BGColor = "0";
        s.AtkEffect = s.DmgEffect = s.RcrEffect = "null";
        s.Chaos = "1";
        return s;
      }
      return std::nullopt;
    };
    t.buff = [](const std::string& key) -> std::optional<game::PlaybackBuff> {
      if (key == "3") return game::PlaybackBuff{3, -5, "Buff_ZD"};    // poison
      if (key == "10") return game::PlaybackBuff{10, 5, "Buff_HX"};   // regeneration
      if (key == "12") return game::PlaybackBuff{6, 10, "Buff_GJL"};  // attack raised
      if (key == "13") return game::PlaybackBuff{4, 0, "null"};       // focus: no icon, no effect
      return std::nullopt;
    };
    return t;
  }

  Rig() : play(sched, Tables(), &view) {
    ticker = sched.CreateTicker(1, [this] { play.Frame(); });
    ticker.Start();
    fight.AllyInitAttribute = game::GetInitAttribute("me;1000;10;10;5;50");
    fight.EnemyInitAttribute = game::GetInitAttribute("foe;800;9;9;5;40");
    fight.BattleResult = game::BATTLEWIN;
  }
  // team;skill;damage;addHp;hp_attack;hp_damage;state, the rest 0.
  void Add(const std::string& head, BuffList a = {}, BuffList b = {}) {
    fight.BattleTab.push_back(game::GetBattleInfoTab(head + ";0;0;0;0;0;0;0;0;0"));
    fight.A_BuffTab.push_back(std::move(a));
    fight.B_BuffTab.push_back(std::move(b));
  }
  void Start() {
    play.Load(fight, "me");
    play.BattleStart();
  }
  void Run(double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / kDt));
    for (int i = 0; i < frames; ++i) sched.Step(kDt);
  }
  // Time of the n-th event of that kind (and text, when given); -1 when none.
  double At(const std::string& kind, const std::string& text = "", int nth = 0) const {
    for (const auto& e : play.Events())
      if (e.kind == kind && (text.empty() || e.text == text) && nth-- == 0) return e.t;
    return -1;
  }
  std::vector<std::string> Texts(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : play.Events())
      if (e.kind == kind) out.push_back(e.text);
    return out;
  }
};

struct Golden {
  std::string kind, text;
  double after;  // seconds after the gate (negative: before it)
};

void ExpectTimeline(const Rig& r, const std::vector<Golden>& rows) {
  const double gate = r.At("gate");
  ASSERT_GE(gate, 0);
  for (const auto& g : rows) {
    const double t = r.At(g.kind, g.text);
    ASSERT_GE(t, 0) << g.kind << " " << g.text << " never happened";
    EXPECT_NEAR(t - gate, g.after, kTol) << g.kind << " " << g.text;
  }
}

TEST(FightPlaybackTimeline, PlainAttackWithPlainHitTakesTwoPointOneSecondsFromTheGate) {
  Rig r;
  r.Add("0;0;90;0;1000;710;0");
  r.Start();
  r.Run(5);
  // Empty buff lists: the gate opens on the next frame.
  EXPECT_NEAR(r.At("gate") - r.At("action", "1"), kDt, 1e-9);
  ExpectTimeline(r, {
                        {"banner", "普通攻击", 0},
                        {"effect", "tx_001@RightSkillEffect", 0.8},
                        {"word", "-90", 0.8},
                        {"hp", "enemy 710 0.8875", 0.8},
                        {"hp", "ally 1000 1", 1.6},
                        {"end", "", 2.1},
                        {"overlay", "0", 2.1},
                        {"clickable", "", 3.1},
                    });
  EXPECT_TRUE(r.play.IsBattleOver());
  EXPECT_EQ(r.play.ShownHp(game::ENEMY), 710);
}

TEST(FightPlaybackTimeline, TintAndAttackEffectAddTheirSecondsAndShadowsReturnAfterTheFade) {
  Rig r;
  r.Add("0;7;300;0;1000;500;3");
  r.Start();
  r.Run(6);
  ExpectTimeline(r, {
                        {"tint", "2", 0},
                        {"effect", "tx_112@LeftSkillEffect", 0.8},
                        {"tint", "fade", 1.8},
                        {"banner", "血月冲锋", 1.8},
                        {"word", "-300", 2.6},
                        {"effect", "tx_174@RightSkillEffect", 2.6},
                        {"shadow", "on", 2.6},
                        {"end", "", 3.9},  // Chaos 0: a push without the hit effect, 0.6 s
                    });
  EXPECT_EQ(r.At("effect", "tx_001@RightSkillEffect"), -1);
}

TEST(FightPlaybackTimeline, BuffTicksMoveTheActorsHpFromTheStartValue) {
  struct Case {
    const char* name;
    BuffList list;
    const char* head;
    std::vector<std::string> words, hp;  // during the buff phase
    double phase;                        // seconds until the gate
  };
  const std::vector<Case> cases = {
      {"poison", {{"3", "-50"}}, "0;0;0;0;200;800;4", {"-50"}, {"ally 200 0.2"}, 0.7},
      {"regeneration", {{"10", "30"}}, "0;0;0;0;230;800;4", {"+30"}, {"ally 230 0.23"}, 0.7},
      {"poison then regeneration", {{"3", "-50"}, {"10", "30"}}, "0;0;0;0;180;800;4", {"-50", "+30"},
       {"ally 150 0.15", "ally 180 0.18"}, 0.9},
      {"attack raise", {{"12", "10"}}, "0;0;0;0;300;800;4", {}, {"ally 300 0.3"}, 0.7},
      {"heal taken off the start", {{"12", "10"}}, "0;0;0;40;300;800;4", {}, {"ally 260 0.26"}, 0.7},
      {"all zero", {{"3", "0"}, {"12", "0"}}, "0;0;0;0;300;800;4", {}, {}, 0.5},
      {"unknown buff", {{"99", "5"}}, "0;0;0;0;300;800;4", {}, {"ally 300 0.3"}, 0.7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.Add(c.head, c.list);
    r.Start();
    r.Run(c.phase - 0.05);  // still in the buff phase
    EXPECT_EQ(r.Texts("word"), c.words);
    EXPECT_EQ(r.Texts("hp"), c.hp);
    EXPECT_EQ(r.At("gate"), -1);
    r.Run(0.1);
    EXPECT_NEAR(r.At("gate"), c.phase, kTol);
  }
  Rig r;
  r.Add("0;0;0;0;300;800;4", {{"12", "10"}});
  r.Start();
  r.Run(1);
  EXPECT_EQ(r.view.effects.front(), "tx_304@L");  // the raise effect plays on the acting side
}

TEST(FightPlaybackTimeline, RoundLabelsCountTwoActionsARoundAndTheEndShowsTheNext) {
  Rig r;
  for (int i = 0; i < 6; ++i) r.Add(i % 2 ? "1;0;10;0;900;900;0" : "0;0;10;0;900;900;0");
  r.Start();
  r.Run(20);
  EXPECT_EQ(r.Texts("round"), (std::vector<std::string>{"1", "1", "2", "2", "3", "3", "4"}));
  EXPECT_EQ(r.Texts("overlay").size(), 1u);

  Rig one;
  one.Add("0;0;10;0;900;900;0");
  one.Start();
  one.Run(5);
  EXPECT_EQ(one.Texts("round"), (std::vector<std::string>{"1", "1"}));
}

TEST(FightPlaybackTimeline, ASkipDuringTheFifthLungeShowsTheLastActionsValuesAndEnds) {
  Rig r;
  for (int i = 1; i <= 6; ++i) r.Add("0;0;" + std::to_string(i * 10) + ";0;900;" + std::to_string(800 - i) + ";0");
  r.Start();
  while (r.At("gate", "5") < 0) r.Run(kDt);
  r.Run(0.35);  // in the lunge
  ASSERT_EQ(r.play.RoundNum(), 3);
  r.play.SkipToEnd();
  r.Run(5);
  EXPECT_EQ(r.Texts("word").back(), "-60");
  EXPECT_EQ(r.At("word", "-50"), -1);
  EXPECT_GE(r.At("hp", "enemy 794 0.9925"), 0);
  EXPECT_EQ(r.At("action", "6"), -1);  // the last action is never started on its own
  EXPECT_EQ(r.Texts("round").back(), "4");
  EXPECT_EQ(r.Texts("overlay").size(), 1u);
}

TEST(FightPlaybackTimeline, TickDeathsEndTheFightOrTheActionButNeverHang) {
  {
    SCOPED_TRACE("poison death in the last action");
    Rig r;
    r.Add("1;0;10;0;800;990;0");
    r.Add("0;0;500;0;0;0;0", {{"3", "-50"}});
    r.Start();
    r.Run(8);
    EXPECT_GE(r.At("hp", "ally 0 0"), 0);
    EXPECT_EQ(r.Texts("overlay").size(), 1u);
    EXPECT_EQ(r.At("gate", "2"), -1);  // the dying side's attack is not played
    EXPECT_EQ(r.At("word", "-500"), -1);
  }
  {
    // The server's list may end with the dying side's action; then the
    // playback goes on with the next action instead of waiting for ever.
    SCOPED_TRACE("tick death before the last action");
    Rig r;
    r.Add("0;0;20;0;-70;700;0", {{"3", "-50"}, {"3", "-60"}}, {{"12", "10"}});
    r.Add("1;0;5;0;700;0;0");
    r.Add("0;0;7;0;0;693;0");
    r.Start();
    r.Run(12);
    EXPECT_EQ(r.Texts("action"), (std::vector<std::string>{"1", "2", "3"}));  // one death, no action skipped
    EXPECT_EQ(r.Texts("death").size(), 1u);
    EXPECT_EQ(r.Texts("word"), (std::vector<std::string>{"-50", "-5", "-7"}));
    EXPECT_EQ(r.Texts("overlay").size(), 1u);
    EXPECT_TRUE(r.play.OverlayClickable());
  }
}

TEST(FightPlaybackTimeline, AFightWithoutActionsGoesStraightToItsResult) {
  Rig r;
  r.fight.BattleResult = 7;
  r.Start();
  EXPECT_EQ(r.Texts("overlay"), (std::vector<std::string>{"7"}));
  EXPECT_EQ(r.view.errors, (std::vector<std::string>{"搞毛啊,战斗除了胜利失败难道还有其他的。"}));
  r.play.SkipToEnd();
  r.Run(2);
  EXPECT_TRUE(r.play.OverlayClickable());
  EXPECT_EQ(r.Texts("overlay").size(), 1u);
}

TEST(FightPlaybackTimeline, AWrongTeamIsPlayedAsTheOpponentAndShowsNoOutcome) {
  Rig r;
  r.Add("2;0;10;5;900;900;0");
  r.Start();
  r.Run(4);
  EXPECT_EQ(r.At("banner"), -1);
  EXPECT_TRUE(r.Texts("word").empty());
  ASSERT_FALSE(r.view.errors.empty());
  EXPECT_EQ(r.view.errors.front(), "team:错误,0是己方,1是敌方-->>2是什么?");
  EXPECT_EQ(r.view.effects.front(), "tx_001@L");  // the hit lands on the player's side
  EXPECT_EQ(r.Texts("overlay").size(), 1u);
}

// Numbers no integer can hold: the action is skipped with a log line and
// the good ones around it play; a fight of nothing else still ends.
TEST(FightPlaybackTimeline, ActionsWithOutOfRangeSkillsOrStatesAreSkippedWithALogLine) {
  struct Case {
    std::vector<std::string> actions;
    std::vector<std::string> bad, played;
  } cases[] = {
      {{"0;3e124;90;0;1000;710;0", "1;0;20;0;710;980;0"}, {"1"}, {"2"}},
      {{"0;0;90;0;1000;710;0", "1;0;20;0;710;980;-9e99", "0;7;30;0;980;680;1e300"}, {"2", "3"}, {"1"}},
      {{"0;99999999999999999999999999999999999;9;0;1;1;0", "1;0;9;0;1;1;2147483648"}, {"1", "2"}, {}},
  };
  for (const auto& c : cases) {
    Rig r;
    for (const auto& a : c.actions) r.Add(a);
    r.Start();
    r.Run(12);
    EXPECT_EQ(r.Texts("bad"), c.bad) << c.actions[0];
    EXPECT_EQ(r.Texts("action"), c.played) << c.actions[0];
    ASSERT_GE(r.view.errors.size(), c.bad.size());
    EXPECT_EQ(r.view.errors.front().rfind("fight action " + c.bad.front() + " skipped: ", 0), 0u)
        << r.view.errors.front();
    EXPECT_TRUE(r.play.IsBattleOver());
    EXPECT_EQ(r.Texts("overlay").size(), 1u);
  }
}

}  // namespace
