// Every lesson of the novice guide, in table order, played by a fresh role
// against the local server as a player follows it: read each line, press
// what the overlay lifts. Each step must find its widget on the screen it
// names (a press step that finds nothing is skipped silently in play) and
// each lesson's progress marker must reach the server once.
//
// Between lessons the guide leaves the player to farm and beat bosses until
// the next lesson's stage (the console script tests/scripts/guide.txt plays
// those fights; later chapters need hours of idle play). The test stands in
// for that farming:
// it writes the stage the next lesson waits for into the role's state on the
// server (the chapters before it cleared, the idle point on it) and enters
// the section again, as a player coming back the next day does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "View/GuidePanel.h"
#include "server/ServerState.h"
#include "tests/driver/Driver.h"

namespace {

using server::Json;

constexpr const char* kUser = "guide01";
constexpr const char* kPassword = "secret99";
const std::string kNext = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Btn_NextGuide";
const std::string kControl = "GuidePanel/Anchor_Center/Panel/Pnl_Control";

class LessonPlayer {
 public:
  explicit LessonPlayer(driver::Driver& d) : d_(d), guide_(d.Rt().Get<game::NoviceGuidance>()) {}

  bool IsButtonStep(int64_t step) const { return guide_.StepValue(step, "Button").value_or("null") != "null"; }

  // Plays the overlay on screen until it closes.
  bool PlayOverlay() {
    auto& view = d_.Rt().Get<game::GuidePanel>();
    for (int i = 0; i < 600 && d_.Exists("GuidePanel"); ++i) {
      d_.Advance(0.4);  // past a dialog's portrait rise or a press step's delay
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
          if (++waited > 90) return Stuck("step " + std::to_string(step) + " takes no tap");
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
      if (top.find("WndBreakChapterPanel") != std::string::npos) {
        d_.ClickIn("WndBreakChapterPanel", "Btn_GotoNextChapter");
      } else if (top.find("WndGetRewardPanel") != std::string::npos) {
        d_.ClickIn("WndGetRewardPanel", "Btn_Ok");
      } else if (!guide_.ConditionManager(group)) {
        if (!FarmTo(std::stoll(guide_.GroupValue(group, "Condition").value_or("0")))) return false;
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
  bool FarmTo(int64_t stage) {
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
      (*state)["timer"]["timer"] = std::to_string(stage);
      (*state)["run"] = 0;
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
    return back || Stuck("entering again at stage " + std::to_string(stage));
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

// The lessons that play end to end today, from the first on. The formation
// lesson (600) needs a second monster before the first farming stand-in, and
// the summon lesson (1100) points at a bar button that opens only once its
// stage is beaten, which a new entry then skips: they are not played yet.
constexpr int64_t kLastPlayed = 500;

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
    // A lesson ends once its last step is left: the next one is current.
    ASSERT_GT(guide.GetCurGuide(), group) << "lesson " << group << " did not end";
  }
  EXPECT_EQ(guide.GetCurGuide(), kLastPlayed + 100);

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
}

}  // namespace
