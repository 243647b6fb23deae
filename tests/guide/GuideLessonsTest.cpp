// Every lesson of the novice guide, in table order, played by a fresh role
// against the local server as a player follows it: read each line, press
// what the overlay lifts. Each step must find its widget on the screen it
// names (a press step that finds nothing is skipped silently in play) and
// each lesson's progress marker must reach the server once.
//
// Between lessons the guide leaves the player to farm and beat bosses until
// the next lesson's stage (the console script tests/scripts/guide.txt plays
// those fights; later chapters need hours of idle play). The test stands in
// for that farming: it writes the stage the next lesson waits for into the
// role's state on the server (the chapters before it cleared, the idle point
// on it) with the stock the farming would have brought (kFarmed), and enters
// the section again, as a player coming back the next day does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Controller/GuideCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "View/GuidePanel.h"
#include "server/ServerState.h"
#include "server/StateEdits.h"
#include "tests/driver/Driver.h"

namespace {

using server::Json;

constexpr const char* kUser = "guide01";
constexpr const char* kPassword = "secret99";
const std::string kNext = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Btn_NextGuide";
const std::string kControl = "GuidePanel/Anchor_Center/Panel/Pnl_Control";

// What a player has farmed by the time a lesson starts, written with the
// stage stand-in before it: lesson -> what the farming gave. A lesson that
// follows another at once (600, 800) takes its stock from the stand-in of
// the lesson before, since a new entry never resumes it half-way.
struct Farmed {
  int64_t lesson;
  const char* gives;
  void (*write)(Json& state);
};

void AddMonster(Json& state, int64_t ucid, const char* monster, int level = 1) {
  state["role"].push_back(std::to_string(ucid) + ";" + monster + ";" + std::to_string(level) + ";1;0;1;0;0;0;0;0;0;0");
}

const Farmed kFarmed[] = {
    {600, "a companion outside the squad for the formation lesson", [](Json& s) { AddMonster(s, 2, "10004"); }},
    {700, "experience books in the idle bag", [](Json& s) { s["expbook"]["1001"] = 3; }},
    {800, "a third monster for the second formation lesson", [](Json& s) { AddMonster(s, 3, "10009"); }},
    {900, "gold books in the idle bag", [](Json& s) { s["goldbook"]["2001"] = 3; }},
    {1300, "a relic to equip", [](Json& s) { s["skill"] = "4901"; }},
    {1500, "the stones of the leader's first strengthening", [](Json& s) { server::GrantToState(s, "4001", "6"); }},
    {1600, "the leader at the level cap, and the gold of its class-up",
     [](Json& s) {
       auto leader = server::Split(server::TextOf(s["role"][0]), ';');
       leader[2] = "30";
       s["role"][0] = server::Join(leader, ';');
       server::GrantToState(s, "200", "60000");
     }},
    {1700, "two monsters to spare", [](Json& s) { AddMonster(s, 101, "10004"), AddMonster(s, 102, "10009"); }},
    {1900, "a pair that fuses, and its soul stones",
     [](Json& s) {
       // The monsters kept so far stand in a second squad, out of the fusion's reach.
       std::vector<std::string> kept;
       for (size_t i = 1; i < s["role"].size(); ++i) {
         const std::string ucid = server::Split(server::TextOf(s["role"][i]), ';')[0];
         if (server::TextOf(s["sudoku"]["s1"]).find(ucid) == std::string::npos) kept.push_back(ucid);
       }
       s["sudoku"]["s2"] = server::Join(kept, ';');
       AddMonster(s, 103, "10187"), AddMonster(s, 104, "10207");
       server::GrantToState(s, "500", "200");
     }},
};

// Lessons that open a bar button unlocked by beating their own stage's boss.
// A new entry past that stage skips them, so the stand-in stops one stage
// short and the player moves on and beats the boss in the session; the
// lesson shows when the idle screen comes back after the fight.
bool AfterBoss(int64_t lesson) { return lesson == 1100 || lesson == 1400 || lesson == 1800; }

// The stage stand-in a lesson's stock rides on: its own, or the one before
// it for a lesson that follows another at once.
int64_t FarmedWith(int64_t lesson) { return lesson == 600 ? 500 : lesson == 800 ? 700 : lesson; }

class LessonPlayer {
 public:
  explicit LessonPlayer(driver::Driver& d) : d_(d), guide_(d.Rt().Get<game::NoviceGuidance>()) {}

  bool IsButtonStep(int64_t step) const { return guide_.StepValue(step, "Button").value_or("null") != "null"; }

  // Plays the overlay on screen until it closes.
  bool PlayOverlay() {
    auto& view = d_.Rt().Get<game::GuidePanel>();
    auto& ctrl = d_.Rt().Get<game::GuideCtrl>();
    for (int i = 0; i < 600 && (d_.Exists("GuidePanel") || ctrl.WaitingForButton()); ++i) {
      d_.Advance(0.4);  // past a dialog's portrait rise or a press step's delay
      // A button that takes no tap yet (a boss before its time) sends the
      // overlay aside until it does: waited for, as a player waits.
      for (int waited = 0; !d_.Exists("GuidePanel") && ctrl.WaitingForButton(); ++waited) {
        if (waited > 90) return Stuck("step " + std::to_string(view.GetCurID()) + " waits for its button");
        // A new monster's card over the window whose button the step wants.
        CloseCover();
        d_.Advance(1);
      }
      if (!d_.Exists("GuidePanel")) break;
      const int64_t step = view.GetCurID();
      if (getenv("GUIDE_TRACE")) {
        std::cerr << "step " << step << ":";
        for (const auto& e : d_.Stack()) std::cerr << " " << e;
        std::cerr << "\n";
      }
      if (d_.Active(kNext)) {
        if (d_.Click(kNext)) read_.insert(step);
      } else if (auto lifted = d_.Host().scene.Children(d_.Find(kControl)); !lifted.empty() && IsButtonStep(step)) {
        // A button that takes no tap yet (a boss before its time) is waited
        // for, as a player waits.
        int waited = 0;
        while (!d_.Host().Click(lifted.front())) {
          if (++waited > 90)
            return Stuck("step " + std::to_string(step) + " takes no tap on " +
                         d_.Host().scene.GetName(lifted.front()).value_or(""));
          d_.Advance(1);
        }
        pressed_.insert(step);
        if (getenv("GUIDE_TRACE"))
          std::cerr << "pressed " << step << " " << d_.Host().scene.GetName(lifted.front()).value_or("") << "\n";
      }
      d_.Settle();
    }
    return !d_.Exists("GuidePanel") || Stuck("the overlay stays at step " + std::to_string(view.GetCurID()));
  }

  // Closes a new monster's card, or the reveal under it, that a summon or a
  // scroll opened; false when neither is in front.
  bool CloseCover() {
    const auto stack = d_.Stack();
    const std::string top = stack.empty() ? "" : stack.back();
    if (d_.Top() == "MonsterDetailsPanel") return d_.ClickIn("MonsterDetailsPanel", "Btn_Back"), true;
    if (top.find("WndSummonListPanel") != std::string::npos) return d_.ClickIn("WndSummonListPanel", "Btn_Skip"), true;
    return false;
  }

  // Brings the next lesson on screen: ends a fight, closes the windows a
  // boss leaves, stands in for the farming a stage lesson waits for, and
  // goes to the screen its first step names.
  bool BringNextLesson() {
    const int64_t group = guide_.GetCurGuide();
    for (int i = 0; i < 60 && !d_.Exists("GuidePanel"); ++i) {
      if (d_.Top() == "BattlePanel") {
        d_.Host().Click(d_.FindIn("BattlePanel", "Pnl_BattleOver"));
        d_.Advance(1);
        d_.Settle();
        continue;
      }
      const auto stack = d_.Stack();
      const std::string top = stack.empty() ? "" : stack.back();
      if (CloseCover()) {
      } else if (top.find("WndBreakChapterPanel") != std::string::npos) {
        d_.ClickIn("WndBreakChapterPanel", "Btn_GotoNextChapter");
      } else if (top.find("WndGetRewardPanel") != std::string::npos) {
        d_.ClickIn("WndGetRewardPanel", "Btn_Ok");
      } else if (!guide_.ConditionManager(group)) {
        if (!FarmTo(group, std::stoll(guide_.GroupValue(group, "Condition").value_or("0")))) return false;
      } else {
        const std::string panel = guide_.StepValue(guide_.GetCurID(), "UsePanel").value_or("");
        const bool there = d_.Top() == panel;
        // On the screen already: leaving and coming back shows it again.
        const bool idle = (panel == "GameIdlePanel") != there;
        d_.ClickIn("PublicPanel", idle ? "FC_Adventure" : "FC_MainCity");
      }
      d_.Settle();
      d_.Advance(0.5);
      d_.Settle();
    }
    return d_.Exists("GuidePanel") || Stuck("lesson " + std::to_string(group) + " does not show");
  }

  // The stage the next lesson waits for, as farming would leave it: the
  // chapters before it cleared, its chapter open up to it, the idle point
  // on it; then the role enters again.
  bool FarmTo(int64_t group, int64_t stage) {
    if (stage < 111) return Stuck("no stage to farm to");
    const int64_t chapter = stage / 100;
    d_.Server().WithState([&](server::ServerState& s) {
      server::Account* who = s.FindAccount(kUser);
      Json* state = who ? s.CurrentState(who->uid) : nullptr;
      if (!state) return;
      Json chapters = Json::object();
      for (int64_t c = 1; c < chapter; ++c) chapters[std::to_string(c)] = "1;1";
      chapters[std::to_string(chapter)] = std::to_string(stage) + ";0";
      (*state)["chapter"] = chapters;
      (*state)["timer"]["chapter"] = std::to_string(chapter);
      (*state)["timer"]["timer"] = std::to_string(AfterBoss(group) ? stage - 1 : stage);
      (*state)["run"] = 0;
      for (const Farmed& f : kFarmed)
        if (FarmedWith(f.lesson) == group) f.write(*state);
    });
    if (getenv("GUIDE_TRACE")) {
      auto list = d_.Rt().Data().Monsters();
      std::cerr << "farm to " << stage << "; monsters " << (list ? list->size() : 0) << "\n";
    }
    if (d_.Top() != "MainPanel" && !(d_.ClickIn("PublicPanel", "FC_MainCity") && d_.Reach("MainPanel")))
      return Stuck("the hub before farming to " + std::to_string(stage));
    d_.Settle();
    const bool back = d_.ClickIn("MainPanel", "Btn_Setting") && d_.Settle() &&
                      d_.ClickIn("WndSettingPanel", "Btn_Signout") && d_.Reach("LoginPanel") && d_.Settle() &&
                      d_.ClickIn("LoginPanel", "Btn_Login") && d_.Reach("SelServerPanel") && d_.Settle() &&
                      d_.ClickIn("NoticePanel", "Btn_Ok") && d_.EnterSectionToHub();
    if (!back) return Stuck("entering again at stage " + std::to_string(stage));
    return !AfterBoss(group) || FightBossOf(stage);
  }

  // On the idle screen: the next stage, its boss once the idle clock lets
  // it out, the tips' confirm; the fight's end is left to BringNextLesson.
  bool FightBossOf(int64_t stage) {
    if (!(d_.ClickIn("PublicPanel", "FC_Adventure") && d_.Reach("GameIdlePanel") && d_.Settle() &&
          d_.ClickIn("GameIdlePanel", "Btn_NextSection") && d_.Settle()))
      return Stuck("the stage before " + std::to_string(stage));
    for (int waited = 0; !d_.ClickIn("GameIdlePanel", "Btn_StartBattle"); ++waited) {
      if (waited > 90) return Stuck("the boss of " + std::to_string(stage) + " does not come");
      d_.Advance(1);
      d_.Settle();
    }
    d_.Settle();
    d_.Advance(0.5);
    return (d_.ClickIn("WndBattleTipsPanel", "Btn_Ture") && d_.Settle()) ||
           Stuck("the tips before the boss of " + std::to_string(stage));
  }

  bool Stuck(const std::string& what) {
    stuck_ = what + "; screens:";
    for (const auto& e : d_.Stack()) stuck_ += " " + e;
    return false;
  }

  const std::set<int64_t>& Read() const { return read_; }
  const std::set<int64_t>& Pressed() const { return pressed_; }
  const std::string& Where() const { return stuck_; }

 private:
  driver::Driver& d_;
  game::NoviceGuidance& guide_;
  std::set<int64_t> read_, pressed_;
  std::string stuck_;
};

// The last lesson: after it the guide has nothing more to show.
constexpr int64_t kLastPlayed = 2000;

driver::DriverOptions Options() {
  auto o = driver::DriverOptions::WithServer();
  o.serverOnClientClock = true;
  return o;
}

TEST(GuideLessons, AFreshRoleFollowsTheLessonsInTableOrder) {
  driver::Driver d(Options());
  d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
  d.Settle();
  ASSERT_TRUE(d.RegisterAndEnterNewRole(kUser, kPassword, "向导魔王"));
  auto& guide = d.Rt().Get<game::NoviceGuidance>();
  LessonPlayer player(d);
  ASSERT_EQ(guide.GetCurGuide(), 100);
  while (guide.GetCurGuide() <= kLastPlayed) {
    const int64_t group = guide.GetCurGuide();
    ASSERT_TRUE(d.Exists("GuidePanel") || player.BringNextLesson()) << player.Where();
    ASSERT_TRUE(player.PlayOverlay()) << "lesson " << group << ": " << player.Where();
    // A lesson's fight sends its overlay aside until the idle screen is back:
    // the rest of the lesson follows the fight.
    for (int part = 0; part < 3 && guide.GetCurGuide() == group; ++part) {
      ASSERT_TRUE(player.BringNextLesson()) << "lesson " << group << " after its fight: " << player.Where();
      ASSERT_TRUE(player.PlayOverlay()) << "lesson " << group << ": " << player.Where();
    }
    // A lesson ends once its last step is left: the next one is current.
    ASSERT_GT(guide.GetCurGuide(), group) << "lesson " << group << " did not end";
    // The tower lesson ends at the tower's door; its marker rides on the
    // first exploration, which the player makes at once.
    if (group == 1400) {
      d.Settle();
      ASSERT_TRUE(d.ClickIn("TowerMainPanel", "Btn_Explore") && d.Settle()) << "the tower's first exploration";
      d.Advance(3);
      d.Settle();
    }
  }
  EXPECT_EQ(guide.GetCurGuide(), kLastPlayed + 100);
  EXPECT_EQ(guide.GetCurID(), -1) << "a step after the last lesson";
  EXPECT_FALSE(d.Exists("GuidePanel"));

  // Every step of those lessons was read or pressed on its screen.
  std::ostringstream missing;
  for (int64_t step = 1; std::stoll(guide.StepValue(step, "Guide").value_or("10000")) <= kLastPlayed; ++step) {
    const bool ok = player.IsButtonStep(step) ? player.Pressed().count(step) : player.Read().count(step);
    if (!ok)
      missing << " " << step << "(" << guide.StepValue(step, "UsePanel").value_or("") << " "
              << guide.StepValue(step, "Button").value_or("") << ")";
  }
  EXPECT_EQ(missing.str(), "") << "steps not shown or pressed";

  // Each lesson's marker reached the server once, on the lesson's own request.
  std::map<int64_t, std::vector<std::string>> markers;
  int setLp = 0;
  for (const auto& r : d.Server().Requests()) {
    if (r.function == "SetLP") ++setLp;
    if (!r.Param("guide").empty()) markers[std::stoll(r.Param("guide"))].push_back(r.function);
  }
  int setLpLessons = 0;
  for (int64_t g = 100; g <= kLastPlayed; g += 100) {
    const std::string msg = guide.GroupValue(g, "NetMsg").value_or("");
    setLpLessons += msg == "SetLP";
    EXPECT_EQ(markers[g + 100], std::vector<std::string>{msg}) << "marker of lesson " << g;
  }
  EXPECT_EQ(setLp, setLpLessons);

  // The lessons reported by "SetLP" alone did what they teach on the server.
  std::map<std::string, int> sent;
  for (const auto& r : d.Server().Requests()) ++sent[r.function];
  const std::pair<const char*, int> kTaught[] = {
      {"UseProp", 2},      // 700 and 900: a book from the idle bag each
      {"CharClassUp", 1},  // 1600
      {"Fire", 1},         // 1700
      {"InPVPWar", 1},     // 1800: the arena screen's entry
      {"Merge", 1},        // 1900
  };
  for (const auto& [function, times] : kTaught) EXPECT_EQ(sent[function], times) << function;
}

}  // namespace
