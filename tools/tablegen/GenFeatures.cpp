// Feature locks and sounds: the stage at which each gated feature opens, and
// per panel its background music and the click sounds of its buttons.
#include <set>
#include <string>
#include <vector>

#include "tools/tablegen/ContentRows.h"
#include "tools/tablegen/Generators.h"

namespace tablegen {
namespace {

// Writes and verifies the table of feature unlock stages and the table of panel music and button
// sounds. GenFeatureTables copies two constant lists into rows and numbers them from 1, so a row's
// place in its list is its id. CheckFeatureTables compares the unlock rows with their source list
// cell by cell. Sound rows are tested by rule instead: known panel, non-empty path, at least one
// clip and no repeated target. Two tower rows are also pinned by id, so new sounds belong at the
// end of the list.
struct OpenFunc {
  // Name of the bottom-bar button. Rows without a button hold the word "null" as ordinary text,
  // not a null pointer.
  const char* control;
  // Display text only; one control-less row differs from another by its id and not by this.
  const char* name;
  // Stage id kept as text, such as "413". "0" stands for no stage, and the checker skips the stage
  // test for it.
  const char* condition;
};

// Rows 1 to 6 are the bottom-bar buttons; 7 to 15 the feature types looked up by id.
constexpr OpenFunc kOpenFuncs[] = {
    {"FC_MainCity", "主城", "0"},     {"FC_Adventure", "冒险", "0"},        {"FC_Tower", "爬塔", "413"},
    {"FC_PVP", "PVP", "513"},         {"FC_Summon", "召唤", "312"},         {"FC_Monster", "妖怪", "115"},
    {"null", "领取挂机奖励", "215"},  {"null", "主角技能", "313"},          {"null", "强化", "413"},
    {"null", "升阶", "415"},          {"null", "合成", "515"},              {"null", "PVP排名赛", "615"},
    {"null", "签到", "215"},          {"null", "商店", "315"},              {"null", "黑市", "415"},
};

// One row of Excel_Audio. Panel and url together identify the target, so that pair must not occur
// twice, though a panel may have many rows.
struct Sound {
  // Must be a name that IsPanelName accepts, or the checker reports the row.
  const char* panel;
  const char* url;  // "BackAudio" for the panel's music, else a widget path under the panel
  // One clip, or several separated by semicolons; the idle screen lists four tracks and plays one
  // at random, according to its note.
  const char* audio;
  // Ends up in the "Details" column as a description; the checker does not look at it.
  const char* note;
};

// Marks a row as music. GenFeatureTables derives Times from it, and the checker repeats the word
// as a literal, so both must change together.
constexpr const char* kBack = "BackAudio";
// Click sound for buttons that confirm, open or switch something.
constexpr const char* kOk = "ui_button";
// Click sound for buttons that go back, close or cancel.
constexpr const char* kNo = "ui_negative";

// Every row in id order, 1 to 106.
const std::vector<Sound>& Sounds() {
  // Built once on the first call. Ids are not stored here but follow from the order, so a row
  // inserted in the middle renumbers all rows after it and can move the tower rows away from ids 4
  // and 5. A row added at the end only requires raising the expected count of 106 in the checker.
  static const std::vector<Sound> rows = {
      // 1-14: login, hub, idle, tower, PvP, summon, monsters, battle.
      {"LoginPanel", kBack, "BGM_LG", "登录背景音乐"},
      {"MainPanel", kBack, "BGM_MC", "主城背景音乐"},
      {"GameIdlePanel", kBack, "BGM_AD1;BGM_AD2;BGM_AD3;BGM_AD4", "挂机背景音乐，随机一首"},
      {"TowerMainPanel", kBack, "BGM_TC", "爬塔背景音乐"},
      {"TowerMainPanel", "Sound_explore", "Sound_explore", "探索音效"},
      {"PvpMainPanel", kBack, "BGM_PVP", "竞技背景音乐"},
      {"SummonPanel", kBack, "BGM_RL", "召唤背景音乐"},
      {"MonsterPanel", kBack, "BGM_MTR", "妖怪背景音乐"},
      {"BattlePanel", kBack, "BGM_TCBT", "战斗背景音乐"},
      {"RankingPvpPanel", kBack, "BGM_PVP", "排名赛背景音乐"},
      {"ArenaPvpPanel", kBack, "BGM_PVP", "竞技场背景音乐"},
      {"LoginPanel", "Anchor_Center/Panel/Sp_LoginBg/Btn_Register", kOk, "注册按钮"},
      {"LoginPanel", "Anchor_Center/Panel/Sp_LoginBg/Btn_Login", kOk, "登录按钮"},
      {"RegisterPanel", "Anchor_Center/Panel/Sp_LoginBg/Btn_Back", kNo, "返回按钮"},
      // 15-32: music of the other base screens.
      {"SelServerPanel", kBack, "BGM_LG", "选服背景音乐"},
      {"RegNickNamePanel", kBack, "BGM_LG", "创建角色背景音乐"},
      {"BattleSquadPanel", kBack, "BGM_MTR", "布阵背景音乐"},
      {"StrengthenPanel", kBack, "BGM_MTR", "培养背景音乐"},
      {"SelLevelPanel", kBack, "BGM_AD1;BGM_AD2;BGM_AD3", "选关背景音乐"},
      {"MonsterDetailsPanel", kBack, "BGM_MTR", "妖怪详情背景音乐"},
      {"CompoundPanel", kBack, "BGM_RL", "合成背景音乐"},
      {"MonsterGalleryPanel", kBack, "BGM_MTR", "图鉴背景音乐"},
      {"MonsterFiredPanel", kBack, "BGM_MTR", "献祭背景音乐"},
      {"SelFloorPanel", kBack, "BGM_TC", "选层背景音乐"},
      {"ActivePanel", kBack, "BGM_MC", "活动背景音乐"},
      {"MonsterListPanel", kBack, "BGM_MTR", "妖怪列表背景音乐"},
      {"MonsterTransferPanel", kBack, "BGM_MTR", "灵力转移背景音乐"},
      {"LeaderSkillPanel", kBack, "BGM_MTR", "宝具背景音乐"},
      {"ShopPanel", kBack, "BGM_MC", "商店背景音乐"},
      {"AchievementPanel", kBack, "BGM_MC", "成就背景音乐"},
      {"BuyDiamondsPanel", kBack, "BGM_MC", "充值背景音乐"},
      {"BlackShopPanel", kBack, "BGM_MC", "黑市背景音乐"},
      // 33-38: the bottom bar.
      {"PublicPanel", "Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_MainCity", kOk, "底栏主城"},
      {"PublicPanel", "Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_Adventure", kOk, "底栏冒险"},
      {"PublicPanel", "Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_Tower", kOk, "底栏爬塔"},
      {"PublicPanel", "Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_PVP", kOk, "底栏竞技"},
      {"PublicPanel", "Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_Summon", kOk, "底栏召唤"},
      {"PublicPanel", "Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_Monster", kOk, "底栏妖怪"},
      // 39-48: the hub's ten buttons.
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_Notice", kOk, "公告"},
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_Active", kOk, "活动"},
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_SignIn", kOk, "签到"},
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_WndGiftBox", kOk, "礼包"},
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_Shop", kOk, "商店"},
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_Setting", kOk, "设置"},
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_Achievement", kOk, "成就"},
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_MonthCard", kOk, "月卡"},
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_BlackShop", kOk, "黑市"},
      {"MainPanel", "Anchor_Center/Panel/Grid_MainFunction/Btn_Charge", kOk, "首充"},
      // 49-52: settings window; 53: the registration form's button.
      {"WndSettingPanel", "Anchor_Center/Panel/Sp_ComPreviewBg/Btn_back", kNo, "关闭设置"},
      {"WndSettingPanel", "Anchor_Center/Panel/Sp_ComPreviewBg/Btn_Music", kOk, "音乐开关"},
      {"WndSettingPanel", "Anchor_Center/Panel/Sp_ComPreviewBg/Btn_Audio", kOk, "音效开关"},
      {"WndSettingPanel", "Anchor_Center/Panel/Sp_ComPreviewBg/Btn_Signout", kOk, "注销账号"},
      {"RegisterPanel", "Anchor_Center/Panel/Sp_LoginBg/Btn_Register", kOk, "注册按钮"},
      // 54-57: section choice and role creation.
      {"SelServerPanel", "Anchor_Bottom/Panel/Sp_SelServerBg/Btn_SelServer", kOk, "选择服务区"},
      {"SelServerPanel", "Anchor_Bottom/Panel/Sp_SelServerBg/Btn_ServerLogin", kOk, "进入游戏"},
      {"SelServerPanel", "Anchor_Bottom/Panel/Sp_SelServerBg/Btn_Back", kNo, "返回登录"},
      {"RegNickNamePanel", "Anchor_Center/Panel/Sp_RegNickNameBg/Btn_StartGame", kOk, "确认创建"},
      // 58-65: idle screen and stage choice.
      {"GameIdlePanel", "Anchor_Right/Panel/Btn_StartBattle", kOk, "挑战首领"},
      {"GameIdlePanel", "Anchor_Right/Panel/Btn_SelLevel", kOk, "选择章节"},
      {"GameIdlePanel", "Anchor_Left/Panel/Btn_Package", kOk, "挂机背包"},
      {"GameIdlePanel", "Anchor_Right/Panel/Btn_NextSection", kOk, "下一关"},
      {"GameIdlePanel", "Anchor_Left/Panel/Sp_DropBg", kOk, "领取挂机奖励"},
      {"GameIdlePanel", "Anchor_Center/Panel/Sp_SectionBg/Btn_SelDiff", kOk, "选择难度"},
      {"WndBreakChapterPanel", "Anchor_Center/Panel/Sp_Bg/Btn_GotoNextChapter", kOk, "下一章"},
      {"SelLevelPanel", "Anchor_TopLeft/Panel/Btn_Back", kNo, "返回"},
      // 66-72: tower.
      {"WndTowerAudioPanel", "Anchor_Center/Panel/Sp_Bg/ScrollView_AutoList/Grid_AutoList/Btn_TowerBackage", kOk, "开始开采"},
      {"WndTowerAudioPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Back", kNo, "关闭"},
      {"WndTowerExplorePanel", "Anchor_Center/Panel/Sp_Bg/Btn_Ok", kOk, "确定"},
      {"WndExploreResultPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Ok", kOk, "确定"},
      {"SelFloorPanel", "Anchor_TopLeft/Panel/Btn_Back", kNo, "返回"},
      {"WndTowerEventPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Ture", kOk, "挑战恶魔"},
      {"WndTowerEventPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Cancel", kNo, "关闭"},
      // 73-78: PvP.
      {"PvpMainPanel", "Anchor_Center/Panel/Btn_RankingPvp", kOk, "排名赛"},
      {"PvpMainPanel", "Anchor_Center/Panel/Btn_ArenaPvp", kOk, "竞技场"},
      {"RankingPvpPanel", "Anchor_Bottom/Panel/Btn_Rank", kOk, "世界排名"},
      {"RankingPvpPanel", "Anchor_TopLeft/Panel/Btn_Back", kNo, "返回"},
      {"ArenaPvpPanel", "Anchor_Bottom/Panel/Btn_ExChangeAward", kOk, "兑换奖励"},
      {"ArenaPvpPanel", "Anchor_TopLeft/Panel/Btn_Back", kNo, "返回"},
      // 79-83: summon and fusion.
      {"SummonPanel", "Anchor_Center/Panel/Sp_DiamondSummon", kOk, "钻石召唤"},
      {"SummonPanel", "Anchor_Center/Panel/Sp_GoldSummon", kOk, "金币召唤"},
      {"SummonPanel", "Anchor_Center/Panel/Sp_SacrificeSummon", kOk, "合成"},
      {"CompoundPanel", "Anchor_Center/Panel/Btn_Compount", kOk, "开始合成"},
      {"CompoundPanel", "Anchor_Center/Panel/Btn_Back", kNo, "返回"},
      // 84-91: monsters and growth.
      {"MonsterPanel", "Anchor_Center/Panel/Grid_MonsterFunc/Btn_MonsterList", kOk, "妖怪列表"},
      {"MonsterPanel", "Anchor_Center/Panel/Grid_MonsterFunc/Btn_LeaderSkill", kOk, "宝具"},
      {"MonsterPanel", "Anchor_Center/Panel/Grid_MonsterFunc/Btn_MonsterGallery", kOk, "图鉴"},
      {"MonsterPanel", "Anchor_Center/Panel/Grid_MonsterFunc/Btn_SoulSacrifice", kOk, "献祭"},
      {"StrengthenPanel", "Anchor_Top/Panel/Tab_Strengthen", kOk, "强化"},
      {"WndClassUpPanel", "Anchor_Center/Panel/Sp_Bg/Btn_ClassUp", kOk, "升阶"},
      {"StrengthenPanel", "Anchor_Top/Panel/Tab_LevelUp", kOk, "升级"},
      {"StrengthenPanel", "Anchor_TopLeft/Panel/Btn_Back", kNo, "返回"},
      // 92-98: store and events.
      {"ShopPanel", "Anchor_TopLeft/Panel/BtnBack_Shop", kNo, "返回"},
      {"BlackShopPanel", "Anchor_TopLeft/Panel/Btn_Back", kNo, "返回"},
      {"ActivePanel", "Anchor_TopLeft/Panel/Btn_Back", kNo, "返回"},
      {"AchievementPanel", "Anchor_TopLeft/Panel/Btn_Back", kNo, "返回"},
      {"BuyDiamondsPanel", "Anchor_TopLeft/Panel/Btn_Back", kNo, "返回"},
      {"WndSignInPanel", "Anchor_Center/Panel/Sp_Bg/Btn_SignIn", kOk, "签到领取"},
      {"WndSignInPanel", "Anchor_Center/Panel/Sp_Bg/Close", kNo, "关闭"},
      // 99-105: shared windows.
      {"WndMonthCardPanel", "Anchor_Center/Panel/Sp_ComPreviewBg/Close", kNo, "关闭"},
      {"WndFirstChargePanel", "Anchor_Center/Panel/Sp_Bg/Btn_Close", kNo, "关闭"},
      {"WndGetRewardPanel", "Anchor_Center/Panel/Sp_GetRewardBg/Btn_Ok", kOk, "确定"},
      {"WndExpendPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Ok", kOk, "确定"},
      {"WndExpendPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Close", kNo, "取消"},
      {"WndPackagePanel", "Anchor_Center/Panel/Sp_Bg/Btn_Close", kNo, "关闭"},
      {"WndMessageBoxPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Cancel", kNo, "取消"},
      // 106.
      {"WndMessageBoxPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Ok", kOk, "确定"},
  };
  // Handed out by reference, so callers read the one shared list without copying its rows.
  return rows;
}

}  // namespace

// Takes no draws from rng, so its tables are identical on every run and the random sequence seen
// by other generators does not shift.
void GenFeatureTables(TableSet& t, Rng& rng) {
  (void)rng;
  using namespace content;
  // OpenType is "1" in every row, so the condition alone sets the features apart.
  Table& open = NewTable(t, "Excel_OpenFunc", "id", true);
  int id = 1;
  for (const OpenFunc& f : kOpenFuncs)
    AddRow(open, {{"id", N(id++)}, {"ControlName", f.control}, {"Name", f.name}, {"OpenCondition", f.condition},
                  {"OpenType", "1"}});

  Table& audio = NewTable(t, "Excel_Audio", "Id", true);
  // Starts again at 1 because the two tables have independent ids.
  id = 1;
  for (const Sound& s : Sounds()) {
    // The std::string makes this a comparison of text; == on the two pointers could be false even
    // for equal words.
    const bool music = std::string(s.url) == kBack;
    // Music gets Times "0" and everything else "1". Row 4, the tower's music, gets "0", while row
    // 5, its explore sound on the same panel, gets "1".
    AddRow(audio, {{"Id", N(id++)}, {"Panel", s.panel}, {"PanelURL", s.url}, {"Audio", s.audio},
                   {"Times", music ? "0" : "1"}, {"Details", s.note}});
  }
}

// Works only from the finished tables, so it must run after GenFeatureTables has filled them.
// Problems are gathered in v and the checks carry on, so one run can report several.
void CheckFeatureTables(const TableSet& t, Violations& v) {
  using namespace content;
  Checker c(t, v);
  if (const Table* open = c.Expect("Excel_OpenFunc", "id", true)) {
    std::vector<int64_t> keys;
    // Lists the ids 1 to 15, one for each entry of kOpenFuncs; adding a feature means raising this
    // limit and the range test below.
    for (int i = 1; i <= 15; ++i) keys.push_back(i);
    c.ExpectKeys(*open, keys);
    for (const Row& r : open->rows) {
      // Starts at 0, which is outside the valid ids, so an id that leaves it untouched is skipped
      // below.
      int64_t id = 0;
      ParseInt(CellOr(r, "id"), id);
      // Keeps the index into kOpenFuncs within its 15 entries. A stray id is left to the key test
      // above and is not compared with anything.
      if (id < 1 || id > 15) continue;
      // Found through the row's id and not its position, so the right entry is compared even if
      // rows are out of order. Id 1 maps to element 0.
      const OpenFunc& f = kOpenFuncs[id - 1];
      c.Is(*open, r, "ControlName", f.control);
      c.Is(*open, r, "Name", f.name);
      c.Is(*open, r, "OpenCondition", f.condition);
      c.Is(*open, r, "OpenType", "1");
      // Features open from the start have no stage to test. For the others, such as "513" for PVP,
      // the condition must pass the stage test.
      if (std::string(f.condition) != "0") c.Stage(Checker::Where(*open, r), f.condition);
    }
  }
  if (const Table* audio = c.Expect("Excel_Audio", "Id", true)) {
    std::vector<int64_t> keys;
    // One id for each entry of Sounds(). The number is written out here, so it must grow along
    // with the list.
    for (int i = 1; i <= 106; ++i) keys.push_back(i);
    c.ExpectKeys(*audio, keys);
    // Targets met so far, each stored as panel and path joined by a bar.
    std::set<std::string> seen;
    for (const Row& r : audio->rows) {
      const std::string where = Checker::Where(*audio, r);
      // Both are needed several times below, as the target key and to tell music from clicks.
      const std::string panel = CellOr(r, "Panel"), url = CellOr(r, "PanelURL");
      if (!IsPanelName(panel)) c.Fail(where, "Panel \"" + panel + "\" names no panel");
      if (url.empty()) c.Fail(where, "PanelURL empty");
      // Recomputes the rule used by the generator from the path alone, so a music row marked "1"
      // or a click row marked "0" is reported.
      c.Is(*audio, r, "Times", url == "BackAudio" ? "0" : "1");
      // The cell may hold several clips, so it is split first and must yield at least one.
      if (Split(CellOr(r, "Audio")).empty()) c.Fail(where, "no clip");
      // LoginPanel may appear three times because its music and two buttons have different paths;
      // a second music row for it would be reported here.
      if (!seen.insert(panel + "|" + url).second) c.Fail(where, "second row for the same panel object");
    }
    // The rows other modules rely on.
    const Row* r4 = FindRow(*audio, "4");
    // Only one cell of each tower row is pinned: the clip of row 4 and the path of row 5. A
    // missing row counts as changed, and the null tests come first so that no absent row is read.
    const Row* r5 = FindRow(*audio, "5");
    if (!r4 || CellOr(*r4, "Audio") != "BGM_TC" || !r5 || CellOr(*r5, "PanelURL") != "Sound_explore")
      c.Fail("Excel_Audio", "tower rows 4 and 5 changed");
    // Counts the tower's rows across the whole table. With ids 4 and 5 pinned above, a total of
    // two also means that no later row adds a sound to this panel.
    int tower = 0;
    // The comparison yields 0 or 1, so the sum is the number of matching rows.
    for (const Row& r : audio->rows) tower += CellOr(r, "Panel") == "TowerMainPanel";
    // Even a valid new button sound for TowerMainPanel fails here until the expected total is
    // raised with it.
    if (tower != 2) c.Fail("Excel_Audio", "the tower screen must carry exactly its music and explore sound");
  }
}

}  // namespace tablegen
