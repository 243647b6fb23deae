// The section screen, the player-state load, role creation and the notice
// window, end to end through the driver with the local section server.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/define.h"
#include "Controller/LoginCtrl.h"
#include "Controller/RegNickNameCtrl.h"
#include "Controller/SelServerCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/SceneUIManager.h"
#include "server/SectionHandlers.h"
#include "tests/driver/Driver.h"

namespace {

using game::Value;
namespace Attr = game::GameAttributeName;

// Scene paths of the section screen, its server list popup and the role creation panel. They are
// spelled out in full, so a renamed node has to be changed in each of them.
constexpr const char* kBg = "SelServerPanel/Anchor_Bottom/Panel/Sp_SelServerBg";
constexpr const char* kEnter = "SelServerPanel/Anchor_Bottom/Panel/Sp_SelServerBg/Btn_ServerLogin";
constexpr const char* kSelBtn = "SelServerPanel/Anchor_Bottom/Panel/Sp_SelServerBg/Btn_SelServer";
constexpr const char* kSelInfo = "SelServerPanel/Anchor_Bottom/Panel/Sp_SelServerBg/Btn_SelServer/Lbl_SelSvrInfo";
constexpr const char* kSelState = "SelServerPanel/Anchor_Bottom/Panel/Sp_SelServerBg/Btn_SelServer/Sp_State";
constexpr const char* kPopup = "SelServerPanel/Anchor_Bottom/Panel/Sp_ServerListBg";
constexpr const char* kAllGrid = "SelServerPanel/Anchor_Bottom/Panel/Sp_ServerListBg/AllServer/AllScrollView/Grid_AllServer";
constexpr const char* kRegBg = "RegNickNamePanel/Anchor_Center/Panel/Sp_RegNickNameBg";

// A returning player's saved state in section 1.
server::Json ReturningState() {
  // Numbers appear both as JSON numbers and as text, for example run 125 and runj "40", so that
  // loading is checked for both. Several values below are repeated in the tests' expectations;
  // change them together.
  server::Json j = server::Json::parse(R"({
    "game":"Lord;3;12345;678;900;55;7;4;300;1;60;20;9;0;80;120;0;5;11;1,3",
    "sudoku":{"default":"s2","s1":"1;2","s2":"3","s3":""},
    "timer":{"chapter":"2","timer":"211","t":"0","f":"1"},"run":125,"runj":"40",
    "expbook":{"1002":3,"1001":"2"},"goldbook":{"2001":1},"reel":{"3001":4},"magicbox":{"600":2},
    "stone":{"4001":10,"4002":20},
    "role":["1;12003;5;2;0;1;3;1;4901;0;0;0;0","2;10001;1;1;0;1;0;0;0;0;0;0;0","3;11002;9;3;1;4;7;0;0;10;5;2;1"],
    "chapter":{"1":"1;1","2":"211;0"},
    "gallery":"12003;10001;11002","skill":"0;4901","prop":{"5001":6},
    "orderID":"9001;9002","chgConfID":"2;3","roleCTime":"2016-03-01 12:00:00"})");
  return j;
}

// Starts the client against the local server and offers helpers to log in, prepare a player's
// section state and inspect the requests sent. Unlike the login tests, the request log is not
// cleared after startup.
class SectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.Rt().Get<game::GameManager>().OnInitOK();
    d.Settle();
    // Keeps a pointer to the section states inside the server. Later accesses through it are made
    // within WithState, as in PutState.
    states = d.Server().WithState([](server::ServerState& s) { return &s.Sections(); });
  }

  // The uid is filled in by the server through the pointer; callers need it to prepare a state for
  // the same account.
  int64_t AddAccount(const std::string& name = "player01", const std::string& pass = "secret01") {
    int64_t uid = 0;
    d.Server().WithState([&](server::ServerState& s) { return s.AddAccount(name, pass, &uid); });
    return uid;
  }
  // Logs in through the login screen's reply handler, which opens the
  // section screen and the notice window.
  void Login(const std::string& name = "player01", const std::string& pass = "secret01") {
    // Calls the controller directly, so no text has to be typed into the form first.
    d.Rt().Get<game::LoginCtrl>().BtnLoginClick(name, pass);
    ASSERT_TRUE(d.Settle());
  }
  // The notice window opens over the section screen after login; a player
  // reads it and closes it before the screen's buttons can be reached.
  void CloseNotice() {
    // Does nothing when no notice window is open, so it can be called after any login.
    if (d.Exists("NoticePanel")) {
      ASSERT_TRUE(d.Click("NoticePanel/Anchor_Center/Panel/Sp_Bg/Btn_Ok"));
    }
    d.Settle();
  }
  // Must run before the section is entered, because the state is read when EnterSection is
  // answered. Without one, entering leads to role creation.
  void PutState(int64_t uid, int64_t section, server::Json state) {
    d.Server().WithState([&](server::ServerState&) {
      states->Put(uid, section, std::move(state));
      return 0;
    });
  }
  // Counts the requests with this name since the server started.
  size_t Sent(const std::string& function) {
    auto r = d.Server().Requests();
    return static_cast<size_t>(std::count_if(r.begin(), r.end(), [&](auto& q) { return q.function == function; }));
  }
  // Searches from the newest request backwards. If none matches, an empty record is returned, so a
  // comparison on its body fails instead of crashing.
  server::RecordedRequest Last(const std::string& function) {
    auto r = d.Server().Requests();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
      if (it->function == function) return *it;
    return {};
  }
  game::GameDataManager& data() { return d.Rt().Data(); }
  game::SelServerCtrl& sel() { return d.Rt().Get<game::SelServerCtrl>(); }
  // Collects the first argument of each role report passed to the channel, in call order. A report
  // without arguments still counts, as an empty string.
  std::vector<std::string> Outs() {
    std::vector<std::string> out;
    for (auto& c : d.Host().channel.Calls())
      if (c.op == "outInGame") out.push_back(c.args.empty() ? "" : c.args[0]);
    return out;
  }

  driver::Driver d{driver::DriverOptions::WithServer()};
  // Set in SetUp, not owned.
  server::SectionStates* states = nullptr;
};

// The notice window's mask lies over the section screen: its buttons take no
// tap until the window is closed.
TEST_F(SectionsTest, TheNoticeWindowCoversTheSectionScreen) {
  AddAccount();
  Login();
  // Stack() lists the panels from bottom to top and puts a panel's windows in brackets behind its
  // name.
  const std::vector<std::string> withNotice{"LoginPanel", "SelServerPanel[NoticePanel]"};
  ASSERT_EQ(d.Stack(), withNotice);
  for (const char* button : {"Btn_Back", "Btn_ServerLogin", "Btn_SelServer"}) {
    // Click reports false for a covered button. The stack is compared as well, to show that the
    // tap had no effect.
    EXPECT_FALSE(d.Click(std::string(kBg) + "/" + button)) << button;
    d.Settle();
    EXPECT_EQ(d.Stack(), withNotice) << button;
  }
  EXPECT_EQ(Sent("EnterSection"), 0u);
  // Checks that the covered server button has not opened its list either.
  EXPECT_FALSE(d.Exists(kPopup));
  CloseNotice();
  ASSERT_TRUE(d.Click(std::string(kBg) + "/Btn_Back"));
  d.Settle();
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"LoginPanel"});
}

TEST_F(SectionsTest, EnteringLoadsTheWholeStateInOnePass) {
  const int64_t uid = AddAccount();
  PutState(uid, 1, ReturningState());
  Login();
  ASSERT_TRUE(d.Exists(kBg));
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"LoginPanel", "SelServerPanel[NoticePanel]"}));
  // The label joins the section id and its name: id 1 and 本地 give "1区-本地".
  EXPECT_EQ(d.Label(kSelInfo), "1区-本地");
  EXPECT_EQ(d.Sprite(kSelState), "Login_State");
  // The choice is saved as soon as the section is shown, before the player enters it.
  EXPECT_EQ(d.Rt().Get<game::GameSaveManager>().ReadSelectSectionID().value_or(""), "1");

  CloseNotice();
  ASSERT_TRUE(d.Click(kEnter));
  ASSERT_TRUE(d.Settle());
  auto req = Last("EnterSection");
  // The body is cut before the session, whose value differs from run to run. What remains fixes
  // the order of the first two keys.
  EXPECT_EQ(req.rawBody.substr(0, req.rawBody.find("&session=")),
            "userID=" + std::to_string(uid) + "&sectionID=1");

  auto player = data().UserData();
  ASSERT_TRUE(player);
  EXPECT_EQ((*player)[game::UserGameData::NickName].text(), "Lord");
  // The last field holds a comma of its own. Records are split at semicolons, so "1,3" stays one
  // value.
  EXPECT_EQ((*player)[game::UserGameData::DiscountInfo].text(), "1,3");
  auto monsters = data().Monsters();
  auto dic = data().MonsterDic();
  ASSERT_TRUE(monsters && dic);
  ASSERT_EQ(monsters->size(), 3u);
  EXPECT_EQ(dic->size(), 3u);
  EXPECT_EQ(dic->at(3).get(), (*monsters)[2].get());  // one record, two holders
  // The third role record ends in 1, which shows that the last of its fields was read into place.
  EXPECT_EQ((*(*monsters)[2])[game::UserMonster::Critcal].text(), "1");
  auto squads = data().Embattle();
  ASSERT_TRUE(squads);
  EXPECT_EQ(squads->Default.text(), "s2");
  EXPECT_EQ(squads->s1, (game::ValueList{Value("1"), Value("2")}));
  // An empty squad text gives an empty list, not a list with one blank entry.
  EXPECT_TRUE(squads->s3.empty());
  auto idle = data().IdlePoint();
  ASSERT_TRUE(idle);
  EXPECT_EQ((*idle)[game::CurIdlePonit::WarID].text(), "211");
  // run came as a JSON number and stays one. runj came as the text "40" and is read as 40 in the
  // next check.
  EXPECT_TRUE((*idle)[game::CurIdlePonit::IdleRun].isNumber());
  EXPECT_EQ((*idle)[game::CurIdlePonit::RewardRun].num(), 40);
  auto chapters = data().Chapters();
  ASSERT_TRUE(chapters && chapters->size() == 2);
  // Chapter "2" holds "211;0": the first part is the easy progress, the second the one for normal
  // and hard.
  EXPECT_EQ((*chapters->back())[game::ChapterEntry::Easy].text(), "211");
  EXPECT_EQ((*chapters->back())[game::ChapterEntry::NormalAndHard].text(), "0");
  EXPECT_EQ(data().GetLastSection(), 211);
  auto exp = data().Items(game::ItemListKind::ExpBook);
  ASSERT_TRUE(exp && exp->size() == 2);
  EXPECT_EQ((*exp)[0]->key.text(), "1002");  // reply order, not sorted
  // The count was sent as the text "2" and is found by a numeric key. The next two lookups take
  // their items from other lists, stone and prop, through the same call.
  EXPECT_EQ(data().GetGameItem(Value(1001)), 2);
  EXPECT_EQ(data().GetGameItem(Value(4002)), 20);
  EXPECT_EQ(data().GetGameItem(Value(5001)), 6);
  auto relics = data().Items(game::ItemListKind::LeaderSkill);
  // The skill text is "0;4901". The 0 stands for no entry and is skipped, so one relic remains.
  ASSERT_TRUE(relics && relics->size() == 1);
  EXPECT_EQ((*relics)[0]->key.text(), "4901");
  EXPECT_TRUE(data().IsHaveGallery(Value(11002)));
  // Both pending orders were loaded; the hub's replay has taken the first to claim it.
  auto orders = data().GetPendingOrders();
  EXPECT_EQ(orders.orderIds, (std::vector<std::string>{"9002"}));
  EXPECT_EQ(Last("Refund").Param("orderID"), "9001");
  EXPECT_EQ(data().GetValue(Attr::roleCTime).text(), "2016-03-01 12:00:00");
  // A returning player: one role report (login), none for role creation.
  EXPECT_EQ(Outs().size(), 1u);
}

// The sparse shapes a new or plain player's state takes.
TEST_F(SectionsTest, SparseStatePartsLoadAsEmptyOrSingleEntries) {
  const int64_t uid = AddAccount();
  // Starts from the full state and empties single parts, so any difference in the result comes
  // from these parts.
  server::Json j = ReturningState();
  j["role"] = server::Json::array();
  j["skill"] = "0";
  j["orderID"] = "";
  j["chgConfID"] = "";
  PutState(uid, 1, j);
  Login();
  CloseNotice();
  ASSERT_TRUE(d.Click(kEnter));
  ASSERT_TRUE(d.Settle());
  ASSERT_TRUE(data().UserData());
  // The lists must exist although they are empty: a missing list would mean that the state was not
  // loaded.
  ASSERT_TRUE(data().Monsters() && data().MonsterDic());
  EXPECT_TRUE(data().Monsters()->empty());
  EXPECT_TRUE(data().MonsterDic()->empty());
  auto relics = data().Items(game::ItemListKind::LeaderSkill);
  ASSERT_TRUE(relics);
  // A skill text of "0" alone must not become an entry with the key 0.
  EXPECT_TRUE(relics->empty());
  auto orders = data().GetPendingOrders();
  // An empty text means no orders. Splitting it without care would give one blank order id.
  EXPECT_TRUE(orders.orderIds.empty());
  EXPECT_TRUE(orders.chargeIds.empty());
}

// No state is prepared for this account, so the first EnterSection is answered with 865 and opens
// role creation. A successful registration then enters the section again without another press.
TEST_F(SectionsTest, NoRoleLeadsThroughRoleCreationAndEntersAgain) {
  AddAccount();
  Login();
  d.Advance(2);  // earlier tips gone
  CloseNotice();
  ASSERT_TRUE(d.Click(kEnter));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "");  // 865 shows nothing
  ASSERT_TRUE(d.Exists(kRegBg));
  EXPECT_EQ(d.Stack().back(), "RegNickNamePanel");
  auto& reg = d.Rt().Get<game::RegNickNameCtrl>();
  EXPECT_EQ(reg.RoleId(), "12003");  // the third leader is on show

  ASSERT_TRUE(d.Type(std::string(kRegBg) + "/Sp_NickNameBg/Ipt_Name", "Dark&Lord"));
  ASSERT_TRUE(d.Click(std::string(kRegBg) + "/Btn_StartGame"));
  ASSERT_TRUE(d.Settle());
  ASSERT_EQ(Sent("SectionRegister"), 1u);
  auto reg1 = Last("SectionRegister");
  // The ampersand in the name is sent as %26; left as it is, it would end the name and begin a new
  // key.
  EXPECT_EQ(reg1.rawBody.substr(0, reg1.rawBody.find("&userID=")), "name=Dark%26Lord");
  EXPECT_EQ(reg1.Param("roleID"), "12003");
  // One request before the role existed and one after it was created.
  EXPECT_EQ(Sent("EnterSection"), 2u);
  auto player = data().UserData();
  ASSERT_TRUE(player);
  EXPECT_EQ((*player)[game::UserGameData::NickName].text(), "Dark&Lord");
  ASSERT_TRUE(data().GetLeaderInfo());
  // The leader loaded with the new state is the one that was on show when the name was submitted.
  EXPECT_EQ((*data().GetLeaderInfo())[game::UserMonster::MonsterID].text(), "12003");
  // Role creation reported before the main screen is asked for, login after.
  auto outs = Outs();
  ASSERT_EQ(outs.size(), 2u);
  // In these reports scene 1 marks role creation and scene 0 the login into the section.
  EXPECT_NE(outs[0].find("\"scene\":\"1\""), std::string::npos) << outs[0];
  EXPECT_NE(outs[1].find("\"scene\":\"0\""), std::string::npos) << outs[1];
  // The analytics must also contain an event whose first argument is "1-1", the stage start of a
  // new player.
  bool stageStart = false;
  for (auto& e : d.Host().analytics.Events())
    if (!e.args.empty() && e.args[0] == "1-1") stageStart = true;
  EXPECT_TRUE(stageStart);
  // Exactly one state exists on the server, so the second entry did not create another.
  EXPECT_EQ(d.Server().WithState([&](server::ServerState&) { return states->Count(); }), 1u);
}

TEST_F(SectionsTest, OtherResultsShowTheirTipAndAHollowSuccessLoadsNothing) {
  AddAccount();
  Login();
  // The reply is queued before the press, so this EnterSection gets 809 in place of the server's
  // own answer.
  d.Server().QueueReply("EnterSection", server::QueuedReply::Code("809"));
  CloseNotice();
  ASSERT_TRUE(d.Click(kEnter));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "登录服务区失败");
  EXPECT_FALSE(d.Exists(kRegBg));

  // "200" without the monsters: refused, nothing loaded, the screen stays.
  d.Advance(2);
  d.Server().QueueReply("EnterSection", server::QueuedReply::Raw(R"(7|{"result":"200","game":"x;1;2",)"
                                                                 R"("sudoku":{},"timer":{},"chapter":{}})"));
  ASSERT_TRUE(d.Click(kEnter));
  ASSERT_TRUE(d.Settle());
  // The record in this reply has valid parts besides the missing role list. None of them may be
  // kept.
  EXPECT_FALSE(data().UserData());
  EXPECT_EQ(d.Tip(), "登录服务区失败");
  EXPECT_TRUE(d.Logged("without \"role\""));
  EXPECT_TRUE(d.Exists(kBg));

  // "200" whose player record the store refuses (a limit out of range): no
  // game is entered on an empty player.
  d.Advance(2);
  {
    server::Json bad = ReturningState();
    // The twelfth field, 20 in the good record, is replaced by 99999999999, which is beyond the
    // accepted range. Everything else stays valid, so the refusal can be traced to this value.
    bad["game"] = "Lord;3;12345;678;900;55;7;4;300;1;60;99999999999;9;0;80;120;0;5;11;1,3";
    std::string body = bad.dump();
    // Inserts the result right behind the opening brace. The text ends in a comma because the
    // first key of the state follows it.
    body.insert(1, R"("result":"200",)");
    d.Server().QueueReply("EnterSection", server::QueuedReply::Raw("7|" + body));
  }
  ASSERT_TRUE(d.Click(kEnter));
  ASSERT_TRUE(d.Settle());
  EXPECT_FALSE(data().UserData());
  EXPECT_EQ(d.Tip(), "登录服务区失败");
  EXPECT_TRUE(d.Logged("refused player record"));
  EXPECT_TRUE(d.Exists(kBg));
  // The main panel must not have been opened on the way to the refusal.
  EXPECT_FALSE(d.Exists("UIRoot/MainPanel"));

  // Another message id or broken JSON: ignored.
  d.Advance(2);
  // The id is compared as written: "07" is not "7". If it were accepted, its 865 would open role
  // creation. The two queued replies are used up by the two presses below, in this order.
  d.Server().QueueReply("EnterSection", server::QueuedReply::Raw(R"(07|{"result":"865"})"));
  d.Server().QueueReply("EnterSection", server::QueuedReply::BrokenJson());
  ASSERT_TRUE(d.Click(kEnter));
  ASSERT_TRUE(d.Settle());
  ASSERT_TRUE(d.Click(kEnter));
  ASSERT_TRUE(d.Settle());
  EXPECT_FALSE(d.Exists(kRegBg));
  // Ignored replies show no tip, unlike the refused ones above.
  EXPECT_EQ(d.Tip(), "");
}

TEST_F(SectionsTest, SectionListChoiceSavedIdAndStatus) {
  AddAccount();
  // The same user id as in the queued login reply below, set before the section choice is saved.
  d.Rt().Data().SetGameAttribute(Attr::UserID, Value("10001"));
  d.Rt().Get<game::GameSaveManager>().SaveSelectSectionID(Value("7"));  // a section that is gone
  const std::string url = d.Server().Url();
  d.Server().QueueReply(
      "Login", server::QueuedReply::Raw(
                   R"(4|{"result":"200","uid":"10001","session":"s","notice":[],"section":[)"
                   R"("3;三区;3;chat;)" + url + R"(;2016-05-01 00:00:00.0;1",)"
                   R"("2;二区;4;chat;)" + url + R"(;2016-04-01 00:00:00.0;1",)"
                   R"("1;一区;2;;)" + url + R"(;2016-03-01 00:00:00.0;1"]})"));
  Login();
  // No match for 7: the first section is shown and 7 is kept.
  EXPECT_EQ(d.Label(kSelInfo), "3区-三区");
  // The image depends on the section's status: 3 gives this one, 2 gives Login_State_FM further
  // down, and 4 leaves it empty.
  EXPECT_EQ(d.Sprite(kSelState), "Login_State_WH");
  EXPECT_EQ(d.Rt().Get<game::GameSaveManager>().ReadSelectSectionID().value_or(""), "7");

  CloseNotice();
  ASSERT_TRUE(d.Click(kSelBtn));
  ASSERT_TRUE(d.Click(kSelBtn));  // a second press opens no second popup
  d.Settle();
  ASSERT_TRUE(d.Exists(kPopup));
  // One row per section in the reply.
  EXPECT_EQ(d.Host().scene.ChildCount(d.Find(kAllGrid)), 3);
  EXPECT_EQ(d.Sprite(std::string(kAllGrid) + "/Sp_ChildServer_2/Sp_State"), "");  // status 4: no image
  EXPECT_EQ(d.Label(std::string(kAllGrid) + "/Sp_ChildServer_2/Lbl_TheTitle"), "[无]冠名");

  // The section with a blank chat server: its record is shifted by the
  // parser, so it is flagged, yet it stays choosable by its id.
  ASSERT_TRUE(d.Click(std::string(kAllGrid) + "/Sp_ChildServer_1"));
  d.Settle();
  EXPECT_FALSE(d.Exists(kPopup));
  EXPECT_EQ(d.Label(kSelInfo), "1区-一区");
  // Status 2 still selects the right image, because it stands before the blank field and has not
  // moved.
  EXPECT_EQ(d.Sprite(kSelState), "Login_State_FM");
  EXPECT_TRUE(d.Logged("fields out of place"));
  // An explicit choice replaces the saved 7, which merely showing a section did not.
  EXPECT_EQ(d.Rt().Get<game::GameSaveManager>().ReadSelectSectionID().value_or(""), "1");
  ASSERT_TRUE(data().SelectServer());
  EXPECT_EQ((*data().SelectServer())[game::SectionInfo::SectionID].text(), "1");
}

// A long server list scrolls like every other list: the rows below its view
// take no tap until the list has been moved to them.
TEST_F(SectionsTest, ALongServerListScrollsToItsLastServer) {
  // Twelve sections are more than the list can show at once, so the last row starts outside the
  // view.
  AddAccount();
  const std::string url = d.Server().Url();
  std::string sections;
  // Builds the quoted records 1 to 12, with a comma before each one but the first.
  for (int i = 1; i <= 12; ++i)
    sections += std::string(i > 1 ? "," : "") + "\"" + std::to_string(i) + ";区" + std::to_string(i) + ";1;;" + url +
                ";2016-03-01 00:00:00.0;1\"";
  d.Server().QueueReply("Login", server::QueuedReply::Raw(R"(4|{"result":"200","uid":"10001","session":"s",)"
                                                          R"("notice":[],"section":[)" + sections + "]}"));
  Login();
  CloseNotice();
  ASSERT_TRUE(d.Click(kSelBtn));
  d.Settle();
  ASSERT_EQ(d.Host().scene.ChildCount(d.Find(kAllGrid)), 12);
  const host::ObjRef first = d.Find(std::string(kAllGrid) + "/Sp_ChildServer_1");
  const host::ObjRef last = d.Find(std::string(kAllGrid) + "/Sp_ChildServer_12");
  // Both ends are checked before the scroll and the first one again after it, which proves that
  // the list really moved.
  EXPECT_FALSE(d.Host().input.Map().ReachOf(first).outOfView);
  EXPECT_TRUE(d.Host().input.Map().ReachOf(last).outOfView);
  EXPECT_FALSE(d.Host().Click(last)) << "a row below the view takes no tap";
  ASSERT_TRUE(d.ScrollToShow(last));
  EXPECT_TRUE(d.Host().input.Map().ReachOf(first).outOfView);
  // Clicks the object directly, as above; the same row that refused the tap before now takes it.
  ASSERT_TRUE(d.Host().Click(last));
  d.Settle();
  EXPECT_FALSE(d.Exists(kPopup));
  EXPECT_EQ(d.Label(kSelInfo), "12区-区12");
}

// The reply has no section 1 and nothing was saved. The screen falls back to the first entry, 3,
// while the saved id becomes 1. The two differ on purpose.
TEST_F(SectionsTest, WithoutASavedChoiceSectionOneOrElseTheFirstIsShownAndOneIsSaved) {
  const std::string url = d.Server().Url();
  d.Server().QueueReply(
      "Login", server::QueuedReply::Raw(R"(4|{"result":"200","uid":"10002","session":"s","notice":[],"section":[)"
                                        R"("3;三区;1;chat;)" + url + R"(;2016-05-01;1",)"
                                        R"("2;二区;1;chat;)" + url + R"(;2016-04-01;1"]})"));
  // The queued reply answers this login, so no account has to be added first.
  Login();
  EXPECT_EQ(d.Label(kSelInfo), "3区-三区");
  EXPECT_EQ(d.Rt().Get<game::GameSaveManager>().ReadSelectSectionID().value_or(""), "1");
}

TEST_F(SectionsTest, AnEmptySectionListChoosesNothingAndSendsNothing) {
  d.Server().QueueReply("Login", server::QueuedReply::Raw(
                                     R"(4|{"result":"200","uid":"10001","session":"s","notice":[],"section":[]})"));
  Login();
  ASSERT_TRUE(d.Exists(kBg));
  // The controller's own placeholder text is shown, and no section record is selected.
  EXPECT_EQ(d.Label(kSelInfo), std::string(game::SelServerCtrl::kNoSectionText));
  EXPECT_FALSE(data().SelectServer());
  CloseNotice();
  // Both buttons take the tap, so the missing request comes from the controller and not from a
  // covered button.
  ASSERT_TRUE(d.Click(kEnter));
  ASSERT_TRUE(d.Click(kSelBtn));
  d.Settle();
  EXPECT_EQ(Sent("EnterSection"), 0u);
  EXPECT_EQ(d.Host().scene.ChildCount(d.Find(kAllGrid)), 0);
  // With nothing to choose from, the default id 1 is not saved either.
  EXPECT_FALSE(d.Rt().Get<game::GameSaveManager>().ReadSelectSectionID());
}

// Stats are sorted as numbers: 1, 2, 10. Sorted as text, 10 would come before 2. The stat "soon"
// is not a number, and its notice goes last.
TEST_F(SectionsTest, NoticesAreShownAndLeftSortedByStat) {
  d.Server().QueueReply(
      "Login", server::QueuedReply::Raw(
                   R"(4|{"result":"200","uid":"10001","session":"s","section":["1;一区;1;c;http://127.0.0.1:1/q;2016-03-01;1"],)"
                   R"("notice":[{"title":"B","content":"b","stat":"2"},{"title":"X","content":"x","stat":"soon"},)"
                   R"({"title":"A","content":"a","stat":"1"},{"title":"C","content":"c","stat":"10"}]})"));
  Login();
  const std::string table = "NoticePanel/Anchor_Center/Panel/Sp_Bg/Sp_Shading/ScrollView_Notice/Table_Notice";
  std::vector<std::string> shown;
  // Rows are numbered from 1 in the order shown, so their titles spell out the sorting result.
  for (int i = 1; i <= 4; ++i) shown.push_back(d.Label(table + "/Lbl_NoticeTitle_" + std::to_string(i)));
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C", "X"}));
  // The content belongs to the title above it: the third row is C, so its text must be "c".
  EXPECT_EQ(d.Label(table + "/Lbl_NoticeTitle_3/Lbl_NoticeContent"), "c");
  auto list = data().GetShared<game::NoticeList>(Attr::LstNotice);
  ASSERT_TRUE(list && list->size() == 4);
  // The shared list itself is now in sorted order, not just the rows on the screen.
  EXPECT_EQ((*(*list)[0])[game::Notice::title].text(), "A");

  ASSERT_TRUE(d.Click("NoticePanel/Anchor_Center/Panel/Sp_Bg/Btn_Ok"));
  d.Settle();
  EXPECT_FALSE(d.Exists("NoticePanel"));
  EXPECT_EQ(d.Stack().back(), "SelServerPanel");

  // Opened again (as the main screen's notice button does): the same list.
  d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open("Notice"); });
  d.Settle();
  std::vector<std::string> again;
  for (int i = 1; i <= 4; ++i) again.push_back(d.Label(table + "/Lbl_NoticeTitle_" + std::to_string(i)));
  EXPECT_EQ(again, shown);
  // Opening the window again must rebuild its four rows and not add to the earlier ones.
  EXPECT_FALSE(d.Exists(table + "/Lbl_NoticeTitle_5"));
}

// Opens the role creation panel directly after a login, without an EnterSection. The tests can
// therefore take an EnterSection request as a sign of a completed registration.
class RegNickNameTest : public SectionsTest {
 protected:
  void SetUp() override {
    SectionsTest::SetUp();
    AddAccount();
    Login();
    d.Rt().Get<game::CtrlManager>().Open("RegNickName");
    d.Settle();
  }
  std::string Path(const std::string& rest) { return std::string(kRegBg) + "/" + rest; }
  game::RegNickNameCtrl& reg() { return d.Rt().Get<game::RegNickNameCtrl>(); }
};

// Blank names get their own tip. Separators, quotes and listed words share another one, and
// neither kind reaches the server.
TEST_F(RegNickNameTest, NicknamesRefusedOnTheClient) {
  struct Case {
    const char* name;
    const char* tip;
  };
  const Case cases[] = {
      {"   ", "请输入昵称"},           {"", "请输入昵称"},
      {"DeLeTe1", "用户名不合法"},     {"a=b", "用户名不合法"},
      {"a,b", "用户名不合法"},         {"it's", "用户名不合法"},
      {"say\"hi\"", "用户名不合法"},   {"x;y", "用户名不合法"},
      {"SysTem99", "用户名不合法"},    // shield list, any case
  };
  for (const Case& c : cases) {
    // Lets the earlier tip run out. Several cases expect the same text, so an old tip could
    // otherwise hide a missing one.
    d.Advance(2);
    ASSERT_TRUE(d.Type(Path("Sp_NickNameBg/Ipt_Name"), c.name));
    ASSERT_TRUE(d.Click(Path("Btn_StartGame")));
    d.Settle();
    EXPECT_EQ(d.Tip(), c.tip) << c.name;
  }
  // Checked once after the loop: not one of these names was sent.
  EXPECT_EQ(Sent("SectionRegister"), 0u);

  // The length is not checked here: thirteen characters reach the section
  // server, which refuses them with its own tip.
  d.Advance(2);
  ASSERT_TRUE(d.Type(Path("Sp_NickNameBg/Ipt_Name"), "一二三四五六七八九十一二三"));
  ASSERT_TRUE(d.Click(Path("Btn_StartGame")));
  d.Settle();
  // The request did go out, so the tip that follows comes from the server's answer.
  EXPECT_EQ(Sent("SectionRegister"), 1u);
  EXPECT_EQ(d.Tip(), "用户名不合法");  // 10025, the tip the client gives its own refusals

  // Twelve characters pass; the server refuses a taken name with 804.
  d.Server().QueueReply("SectionRegister", server::QueuedReply::Code("804"));
  d.Advance(2);
  ASSERT_TRUE(d.Type(Path("Sp_NickNameBg/Ipt_Name"), "一二三四五六七八九十一二"));
  ASSERT_TRUE(d.Click(Path("Btn_StartGame")));
  d.Settle();
  // The count includes the thirteen-character attempt above, hence 2.
  EXPECT_EQ(Sent("SectionRegister"), 2u);
  EXPECT_EQ(d.Tip(), "此昵称昵称已存在");
  // Neither refusal may lead into the section.
  EXPECT_EQ(Sent("EnterSection"), 0u);
}

// Index() counts from 1: the panel starts at leader 3 of 12, id 12003.
TEST_F(RegNickNameTest, CarouselSlidesOneLeaderAtATime) {
  auto& scene = d.Host().scene;
  ASSERT_EQ(reg().GetLeaderInfo().size(), 12u);
  host::ObjRef holder = reg().CurrentHolder();
  ASSERT_FALSE(holder.IsNull());
  // The model is a child of the holder, named after the leader id. The holder is what slides, so
  // the model keeps its own position and scale.
  host::ObjRef model = scene.FindChild(holder, "SP_12003");
  ASSERT_FALSE(model.IsNull());
  EXPECT_EQ(scene.LocalPosition(model)->y, -86);
  EXPECT_EQ(scene.LocalScale(model)->x, 130);
  auto* anim = scene.Get<host::SkeletalAnimation>(model);
  ASSERT_TRUE(anim && anim->Current());
  EXPECT_EQ(anim->Current()->name, "idle");
  EXPECT_TRUE(anim->Current()->loop);
  EXPECT_EQ(scene.Get<host::RenderOrder>(model)->queue, 7);

  ASSERT_TRUE(d.Click(Path("Sp_SelRoleBg/Btn_Right")));
  // The new leader is current as soon as the button is pressed, while the slide is still running.
  EXPECT_TRUE(reg().Busy());
  EXPECT_EQ(reg().RoleId(), "12004");
  ASSERT_TRUE(d.Click(Path("Sp_SelRoleBg/Btn_Right")));  // within the slide: nothing
  EXPECT_EQ(reg().Index(), 4);
  // Fetched during the slide, because the old holder is destroyed at its end and could not be
  // asked for afterwards.
  host::ObjRef old = reg().PreviousHolder();
  EXPECT_EQ(scene.LocalPosition(reg().CurrentHolder())->x, -300);  // comes in from the left
  // 0.4 seconds are enough to finish a slide; afterwards the panel takes presses again.
  d.Advance(0.4);
  EXPECT_FALSE(reg().Busy());
  EXPECT_FALSE(scene.IsAlive(old));
  EXPECT_EQ(scene.LocalPosition(reg().CurrentHolder())->x, 0);

  // From index 4, three presses reach 1. The other two find no further leader and change nothing.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(d.Click(Path("Sp_SelRoleBg/Btn_Left")));
    d.Advance(0.4);
  }
  EXPECT_EQ(reg().Index(), 1);  // stops at the first leader
  EXPECT_EQ(reg().RoleId(), "12001");

  const int last = static_cast<int>(reg().GetLeaderInfo().size());
  // From index 1, eleven presses reach 12. The twelfth must neither wrap round to the first leader
  // nor start a slide, as the check on Busy shows.
  for (int i = 0; i < last; ++i) {
    ASSERT_TRUE(d.Click(Path("Sp_SelRoleBg/Btn_Right")));
    d.Advance(0.4);
  }
  EXPECT_EQ(reg().Index(), last);  // and at the last one
  EXPECT_FALSE(reg().Busy());
}

TEST(SectionRecords, BlankFieldsStayInPlaceAndOpeningDaysReadBothForms) {
  // This parser drops the blank chat server, so the fields behind it move up by one and the
  // address lands in the wrong place. ParseSection, used below, keeps the blank and with it the
  // position of the rest.
  auto shifted = game::GameDataManager::GetSectionInfo("1;一区;1;;http://h:8080/q;2016-03-01;1");
  EXPECT_FALSE(game::SelServerCtrl::IsSoundSection(*shifted));
  auto kept = game::SelServerCtrl::ParseSection("1;一区;1;;http://h:8080/q;2016-03-01;1");
  // A blank field reads as absent, and not as an empty text.
  EXPECT_FALSE((*kept)[game::SectionInfo::ChatServer].present());
  EXPECT_EQ((*kept)[game::SectionInfo::AppServer].text(), "http://h:8080/q");
  EXPECT_EQ((*kept)[game::SectionInfo::IsRegSec].text(), "1");
  EXPECT_TRUE(game::SelServerCtrl::IsSoundSection(*kept));

  struct Case {
    const char* date;
    const char* day;  // "" = not a date
  };
  // Both accepted forms give midnight of that day, so 10:00:00 is dropped. 29 February is valid in
  // 2016 but not in 2015. A number or an address, as a shifted record may hold in this field, is
  // not a date.
  const Case cases[] = {
      {"2016-03-01", "2016-03-01 00:00:00"},  {"2016-03-01 00:00:00.0", "2016-03-01 00:00:00"},
      {"2016-02-29 10:00:00", "2016-02-29 00:00:00"}, {"2015-02-29", ""}, {"1", ""},
      {"http://h:8080/q", ""}, {"2016-13-01", ""}, {"2016-03-01T00:00", ""},
  };
  for (const Case& c : cases) {
    game::SectionInfo s;
    s[game::SectionInfo::SectionDate] = Value(c.date);
    // A missing result becomes "", which is how the table marks input that is not a date.
    EXPECT_EQ(game::SelServerCtrl::SectionOpenDay(s).value_or(""), c.day) << c.date;
  }
}

TEST(SectionServer, RolesArePerUserAndSection) {
  // The server checks names on its own: separators, a listed word inside a longer name, more than
  // twelve characters and blanks are refused.
  EXPECT_TRUE(server::ValidRoleName("魔王Lord"));
  EXPECT_FALSE(server::ValidRoleName("a;b"));
  EXPECT_FALSE(server::ValidRoleName("xDELETEx"));
  EXPECT_FALSE(server::ValidRoleName("一二三四五六七八九十一二三"));
  EXPECT_FALSE(server::ValidRoleName("  "));
  // Leader ids run from 12001 to 12012, matching the twelve leaders of the carousel. 10001 lies
  // outside that range.
  EXPECT_TRUE(server::ValidLeaderId("12012"));
  EXPECT_FALSE(server::ValidLeaderId("10001"));
  // Section ids start at 1, and the whole text has to be a number: "1a" is not read as 1.
  EXPECT_FALSE(server::ParseSectionId("0"));
  EXPECT_FALSE(server::ParseSectionId("1a"));
}

TEST_F(SectionsTest, SectionServerKeepsOneRolePerSection) {
  const int64_t uid = AddAccount();
  Login();
  // The server compares this session on entering, so the real one from the login is needed.
  const std::string session = data().GetValue(Attr::Session).text();
  std::vector<std::string> replies;
  // Registers a reply method of the test's own, so the raw texts are collected and the game's
  // controllers do not react to them.
  d.Host().methods.Register("T.Reply", [&](const host::HostArgs& a) { replies.push_back(host::ArgText(a, 0)); });
  // Sends one request, waits for it and returns the latest reply text, or an empty string if none
  // has arrived yet.
  auto send = [&](const std::string& fn, std::initializer_list<game::QueryPair> q) {
    d.Rt().Get<game::GameNetManager>().Send(fn, q, "T.Reply");
    d.Settle();
    return replies.empty() ? std::string() : replies.back();
  };
  const std::string u = std::to_string(uid);
  // The calls below build on one another: this role is what makes the next registration fail and
  // the last entry succeed.
  EXPECT_EQ(send("SectionRegister", {{"name", "Lord"}, {"userID", u}, {"sectionID", "1"}, {"roleID", "12001"}}),
            R"(5|{"result":"200"})");
  EXPECT_EQ(send("SectionRegister", {{"name", "Lord2"}, {"userID", u}, {"sectionID", "1"}, {"roleID", "12001"}}),
            R"(5|{"result":"841"})");  // "用户已存在！": one role per section
  // The name is already held in section 1, and it is refused in section 2 as well.
  EXPECT_EQ(send("SectionRegister", {{"name", "Lord"}, {"userID", u}, {"sectionID", "2"}, {"roleID", "12002"}}),
            R"(5|{"result":"804"})");
  // The name is still taken here, yet the answer is 801 and not 804: the leader id is judged
  // before the name.
  EXPECT_EQ(send("SectionRegister", {{"name", "Lord"}, {"userID", u}, {"sectionID", "2"}, {"roleID", "10001"}}),
            R"(5|{"result":"801"})");
  // The refused registrations left no role in section 2, so entering it gives 865.
  EXPECT_EQ(send("EnterSection", {{"userID", u}, {"sectionID", "2"}, {"session", session}}),
            R"(7|{"result":"865"})");
  // The role exists, but the session does not match the one from the login.
  EXPECT_EQ(send("EnterSection", {{"userID", u}, {"sectionID", "1"}, {"session", "old"}}),
            R"(7|{"result":"802"})");
  std::string ok = send("EnterSection", {{"userID", u}, {"sectionID", "1"}, {"session", session}});
  // rfind from position 0 tests for a prefix. The rest of the state is left open, since only the
  // result and the name matter here.
  EXPECT_EQ(ok.rfind(R"(7|{"result":"200","game":"Lord;)", 0), 0u) << ok;
}

}  // namespace
