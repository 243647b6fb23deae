// The console client's command loop on its embedded server, as a script runs
// it: what it draws, where names lead, the game clock, and how a run ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "client/Console.h"
#include "client/ConsoleView.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "server/ServerState.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() : session(Options(), [this](const host::Log::Line& l) { errors += l.text + "\n"; }) {
    why = session.Start();
    console = std::make_unique<client::Console>(session, out);
  }
  static client::ConsoleOptions Options() {
    client::ConsoleOptions o;
    o.memoryStore = true;
    o.scripted = true;
    return o;
  }
  int Run(const std::string& script) {
    std::istringstream in(script);
    return client::RunScript(*console, in, out, err);
  }
  std::string Screen() { return console->Render(); }

  std::string errors;
  client::ConsoleSession session;
  std::string why;
  std::ostringstream out, err;
  std::unique_ptr<client::Console> console;
};

TEST_F(ConsoleTest, ARunStopsAtTheFirstFailureWithOneLineSayingWhat) {
  ASSERT_EQ(why, "");
  struct Case {
    const char* script;
    int rc;
    const char* line;  // what err holds ("" for nothing)
  };
  const std::vector<Case> cases = {
      {"# comment\n\nnosuch\nquit\n", 1, "koclient: line 3 (nosuch): nothing called \"nosuch\"\n"},
      {"Input_UserName\n", 1, "koclient: line 1 (Input_UserName): \"Input_UserName\" does not respond\n"},
      {"expect 不在屏幕上 0.5\n", 1, "koclient: line 1 (expect 不在屏幕上 0.5): expect: \"不在屏幕上\" not shown within 0.5 s\n"},
      {"type Btn_Login x\n", 1, "koclient: line 1 (type Btn_Login x): type: \"Btn_Login\" is not a text input\n"},
      {"wait soon\n", 1, "koclient: line 1 (wait soon): wait: \"soon\" is not a number of seconds\n"},
      {"expect 登录\nquit\nnosuch\n", 0, ""},
  };
  for (const auto& c : cases) {
    err.str("");
    EXPECT_EQ(Run(c.script), c.rc) << c.script;
    EXPECT_EQ(err.str(), c.line) << c.script;
  }
}

TEST_F(ConsoleTest, NamesLeadToTheFrontScreenAndPasswordsAreMasked) {
  ASSERT_EQ(Run("Btn_Register\ntype Input_UserName player01\ntype Input_Password secret99\n"), 0) << err.str();
  auto& scene = session.Host().scene;
  auto value = [&](const char* path) { return scene.Get<host::TextInput>(scene.Find(path))->value; };
  EXPECT_EQ(value("RegisterPanel/Anchor_Center/Panel/Sp_LoginBg/Input_UserName"), "player01");
  EXPECT_EQ(value("LoginPanel/Anchor_Center/Panel/Sp_LoginBg/Input_UserName"), "");
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Input_UserName (账号) = \"player01\""), std::string::npos) << screen;
  EXPECT_NE(screen.find("Input_Password (密码) = \"********\""), std::string::npos) << screen;
  EXPECT_EQ(screen.find("secret99"), std::string::npos) << screen;
  EXPECT_NE(screen.find("-- LoginPanel (hidden)"), std::string::npos) << screen;
}

TEST_F(ConsoleTest, WaitAndTipsRunOnTheGameClock) {
  const double t0 = session.Host().clock.Now();
  // The login form is built by start-up: it is drawn at once, without frames.
  console->ShowFirstScreen();
  EXPECT_EQ(session.Host().clock.Now(), t0);
  EXPECT_NE(out.str().find("[4] Btn_Login: 登录"), std::string::npos) << out.str();
  ASSERT_EQ(Run("wait 2.5\n"), 0);
  EXPECT_GE(session.Host().clock.Now() - t0, 2.5);
  EXPECT_LT(session.Host().clock.Now() - t0, 2.8);
  // A tip shows, then goes when its time is up.
  ASSERT_EQ(Run("Btn_Login\nexpect 用户名不能为空\n"), 0) << err.str();
  EXPECT_NE(Screen().find("Lbl_MsgInfo: 用户名不能为空"), std::string::npos);
  ASSERT_EQ(Run("wait 1.5\n"), 0);
  EXPECT_EQ(Screen().find("用户名不能为空"), std::string::npos) << Screen();
}

TEST_F(ConsoleTest, CoveredWidgetsAreMarkedAndTheSectionListIsDrawnWhole) {
  ASSERT_EQ(Run("Btn_Register\ntype Input_UserName player02\ntype Input_Password secret99\nBtn_Register\n"
                "expect 公告 5\n"),
            0)
      << err.str();
  std::string screen = Screen();
  EXPECT_NE(screen.find("Btn_Back: 返回 (covered by Sp_Mask)"), std::string::npos) << screen;
  err.str("");
  EXPECT_EQ(Run("Btn_Back\n"), 1);
  // The tap lands on the mask, as a finger's would; the script stops there.
  EXPECT_EQ(err.str(), "koclient: line 1 (Btn_Back): tapped Sp_Mask, which covers Btn_Back (it takes nothing)\n");
  ASSERT_EQ(Run("Btn_Ok\nBtn_SelServer\n"), 0) << err.str();
  screen = Screen();
  for (const char* shown : {"Lbl_Caption: 选择服务区", "Btn_Close: 关闭", "Sp_ChildServer_1: 1区-本地", "全部服务区"})
    EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
  ASSERT_EQ(Run("Btn_Close\nexpect 进入游戏\n"), 0) << err.str();
}

}  // namespace

namespace {

// A store that cannot be used is reported while the host is built: the
// console's log output is attached before that, so a person sees the line.
// What a player sees of a widget's state, drawn on a hand-made panel.
TEST(ConsoleViewStates, TogglesSlidersRedCostsAndItemCellsSayWhatTheyShow) {
  host::Host h;
  auto& scene = h.scene;
  host::ObjRef panel = scene.Create("ShopPanel", scene.Find("UIRoot"));
  auto button = [&](const std::string& name) {
    host::ObjRef b = scene.Create(name, panel);
    scene.Add<host::Collider>(b)->enabled = true;
    scene.Add<host::EventListener>(b)->onClick = [](host::ObjRef) {};
    return b;
  };
  auto label = [&](host::ObjRef parent, const std::string& name, const std::string& text) {
    host::ObjRef l = scene.Create(name, parent);
    scene.Add<host::Label>(l)->text = text;
    return l;
  };
  auto icon = [&](host::ObjRef parent, const std::string& sprite) {
    host::ObjRef i = scene.Create("Sp_Icon", parent);
    scene.Add<host::Sprite>(i)->spriteName = sprite;
    return i;
  };
  host::ObjRef music = button("Tog_Music");
  scene.Add<host::Toggle>(music)->value = true;
  scene.Add<host::Toggle>(button("Tog_Sound"))->value = false;
  scene.Add<host::Slider>(scene.Create("ProBar_Boss", panel))->value = 0.4;
  label(panel, "Lbl_Cost", "[b][e83c1a]1200[-][-]");
  label(panel, "Lbl_Gold", "[b]300[-]");
  host::ObjRef book = button("Sp_ItemBg_1001");
  icon(book, "IT_1001");
  label(book, "Lbl_Num", "5");
  icon(button("Sp_ItemBg_2"), "");
  host::ObjRef buy = button("Btn_Buy");
  host::Label* price = scene.Get<host::Label>(label(buy, "Lbl_Name", "100"));
  price->color = host::Color{1, 0, 0, 1};

  client::ConsoleView view(h);
  view.SetIconNames([](std::string_view sprite) { return sprite == "IT_1001" ? std::string("经验书") : std::string(); });
  const std::string drawn = view.Render({panel});
  for (const char* shown : {"Tog_Music (on)", "Tog_Sound (off)", "ProBar_Boss: 40%", "Lbl_Cost: 1200 (red)",
                            "Sp_ItemBg_1001: 经验书 5", "Sp_ItemBg_2: empty", "Btn_Buy: 100 (red)"})
    EXPECT_NE(drawn.find(shown), std::string::npos) << shown << "\n" << drawn;
  EXPECT_EQ(drawn.find("Lbl_Gold: 300 (red)"), std::string::npos) << drawn;
  EXPECT_TRUE(view.Shows("经验书"));
}

TEST(ConsoleStartUp, StorageProblemsWhileTheHostIsBuiltReachTheConsole) {
  const std::string bad = ::testing::TempDir() + "/console_store_not_a_db";
  {
    std::ofstream f(bad);
    f << "this is no database, only text that sqlite refuses to read as one\n";
  }
  std::vector<std::string> seen;
  host::HostOptions o;
  o.storePath = bad;
  o.logSink = [&](const host::Log::Line& l) {
    if (l.level == host::LogLevel::Error) seen.push_back(l.text);
  };
  host::Host h(o);
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen.front().find("LocalStore"), std::string::npos) << seen.front();
  std::remove(bad.c_str());
}

}  // namespace

namespace {

// Role creation and the hub as a new player sees them: the leader on show,
// lit red points, locked bar buttons and the bar's bare numbers by name.
TEST_F(ConsoleTest, RoleCreationAndTheHubShowWhatAPlayerReads) {
  ASSERT_EQ(Run("Btn_Register\ntype Input_UserName player03\ntype Input_Password secret99\nBtn_Register\n"
                "expect 公告 5\nBtn_Ok\nBtn_ServerLogin\nexpect 选择你的魔王 5\n"),
            0)
      << err.str();
  std::string screen = Screen();
  EXPECT_NE(screen.find(": model "), std::string::npos) << screen;
  EXPECT_NE(screen.find("Ipt_Name = \"\""), std::string::npos) << screen;
  ASSERT_EQ(Run("type Ipt_Name 控制台魔王\nBtn_StartGame\nexpect 控制台魔王 5\n"), 0) << err.str();
  screen = Screen();
  for (const char* shown : {"Btn_Active: 活动 (!)", "FC_Tower (locked)", "Sp_BattlePower: ", "Lbl_Gold: ",
                            "Lbl_NickName: 控制台魔王", "(covered by "})
    EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
}

}  // namespace

namespace {

// The script's checks: the screens reached (the registry is what "all"
// means), the prepared player of the next role, and the re-entry comparison.
TEST_F(ConsoleTest, ChecksFailWithOneLineNamingWhatIsMissing) {
  ASSERT_EQ(why, "");
  struct Case {
    const char* script;
    const char* line;  // what err holds ("" for a pass)
  };
  const std::vector<Case> cases = {
      {"expect-screens Login\n", ""},
      {"expect-screens Login Shop TowerMain\n", "koclient: line 1 (expect-screens Login Shop TowerMain): expect-screens: not reached: Shop TowerMain\n"},
      {"expect-screens\n", "koclient: line 1 (expect-screens): expect-screens: no screens named\n"},
      {"expect-screens all Login\n", "koclient: line 1 (expect-screens all Login): expect-screens: all [except <screen>...], or a list of screens\n"},
      {"player nosuch\n", "koclient: line 1 (player nosuch): player: no prepared player \"nosuch\" (data/players/<name>.json)\n"},
      {"player ../mid\n", "koclient: line 1 (player ../mid): player: no prepared player \"../mid\" (data/players/<name>.json)\n"},
      {"reenter\n", "koclient: line 1 (reenter): re-entry: no section chosen\n"},
  };
  for (const auto& c : cases) {
    err.str("");
    EXPECT_EQ(Run(c.script), c.line[0] ? 1 : 0) << c.script;
    EXPECT_EQ(err.str(), c.line) << c.script;
  }
  // "all" takes every registered screen but the exceptions: at start-up only
  // the login form (and what it is built with) is reached.
  err.str("");
  EXPECT_EQ(Run("expect-screens all except Register Shop\n"), 1);
  const std::string line = err.str();
  const size_t at = line.find("not reached: ");
  ASSERT_NE(at, std::string::npos) << line;
  std::istringstream names(line.substr(at + 13));
  std::set<std::string> missing{std::istream_iterator<std::string>(names), std::istream_iterator<std::string>()};
  for (const char* name : {"Guide", "SelServer", "Loading", "WndFirstCharge"}) EXPECT_TRUE(missing.count(name)) << name;
  for (const char* name : {"Login", "Register", "Shop"}) EXPECT_FALSE(missing.count(name)) << name;
  EXPECT_EQ(missing.size(), session.Rt().Get<game::CtrlManager>().Registered().size() - 3) << line;
}

TEST_F(ConsoleTest, ANamedPreparedPlayerStartsTheNextRoleAndItsReEntryAgrees) {
  ASSERT_EQ(Run("player mid\nBtn_Register\ntype Input_UserName player04\ntype Input_Password secret99\n"
                "Btn_Register\nexpect 公告 5\nBtn_Ok\nBtn_ServerLogin\nexpect 选择你的魔王 5\n"
                "type Ipt_Name 预备魔王\nBtn_StartGame\nexpect 预备魔王 5\n"),
            0)
      << err.str();
  // The mid-game player has the monster button open; a fresh role has not.
  EXPECT_EQ(Screen().find("FC_Monster (locked)"), std::string::npos) << Screen();
  ASSERT_EQ(Run("FC_Monster\nexpect 妖怪列表 5\nreenter\nexpect-screens Login Register SelServer RegNickName Main Monster\n"), 0)
      << err.str();
  // A change the server never heard of is the first difference.
  (*session.Rt().Data().UserData())[game::UserGameData::Diamond] = game::Value(int64_t{7});
  err.str("");
  ASSERT_EQ(Run("reenter\n"), 1);
  EXPECT_NE(err.str().find("reenter: player field Diamond: client 7, server "), std::string::npos) << err.str();
}

// Under the test clock the embedded server's time is the script's: a wait of
// an hour is an hour on both sides, and takes no hour.
TEST(ConsoleTestClock, WaitsMoveTheEmbeddedServersClockWithTheScripts) {
  for (const bool testClock : {false, true}) {
    client::ConsoleOptions o;
    o.memoryStore = true;
    o.scripted = true;
    if (testClock) o.settings.overrides = {{"clock", "test"}};
    client::ConsoleSession session(o, nullptr);
    ASSERT_EQ(session.Start(), "");
    std::ostringstream out, err;
    client::Console console(session, out);
    auto serverNow = [&] { return session.LocalServer()->WithState([](server::ServerState& s) { return s.NowMillis(); }); };
    const int64_t before = serverNow();
    std::istringstream script("wait 3600\n");
    ASSERT_EQ(client::RunScript(console, script, out, err), 0) << err.str();
    const int64_t moved = serverNow() - before;
    if (testClock) {
      EXPECT_NEAR(static_cast<double>(moved), 3600e3, 1e3);
    } else {
      EXPECT_LT(moved, 600e3);  // the machine's clock: the wait took moments
    }
  }
}

}  // namespace
