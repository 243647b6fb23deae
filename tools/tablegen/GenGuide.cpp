// The novice guide: every step of the twenty lessons and of the exit lesson
// shown after a lost stage-boss fight, and the rules of each lesson (the stage
// it waits for, the request that reports it, its analytics name).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/tablegen/ContentRows.h"
#include "tools/tablegen/Generators.h"

namespace tablegen {
namespace {

using content::N;

// One step of a lesson script. A dialog step has no button; a button step
// names the button (or its container with grid > 0) under its panel, or an
// absolute path for the shared bar, which lives outside every screen.
struct Step {
  // The screen the step appears on, written to UsePanel; the panels listed in noGuide are rejected
  // by CheckGuideTables. A Step copies its pointers and owns none of them, so they have to point
  // to string literals, which outlive the vector that Script returns.
  const char* panel;
  const char* button;  // nullptr: dialog step
  const char* abs;     // nullptr: "null"
  // 0 means the button itself. A higher value makes button a container and picks an entry inside
  // it; CheckGuideTables accepts 0 to 50.
  int grid;
  const char* words;   // dialog text; button steps carry "null"
  const char* head;    // portrait of a dialog step
  int arrow;           // degrees of the pointing arrow; -1 hides it
  const char* box;     // fixed box position "x;y" or nullptr
  const char* size;    // fixed box size "w;h" or nullptr
  // Text that goes to DelayTime as it stands. It must not be empty, so a step without a delay says
  // "0".
  const char* delay;
  // The default lets builders that list ten values leave this out; Frame is the one that passes
  // the eleventh.
  const char* show = nullptr;  // a dialog's framed and lifted object, or nullptr
};

// What follows "MI_" has to be a key of Excel_role, here 10148; CheckGuideTables looks it up for
// the dialog steps.
constexpr const char* kGuideHead = "MI_10148";  // the little fox spirit who teaches the player

// The null button is what makes GenGuideTables treat the step as a dialog and write "null" into
// Button. Lines spoken by the player pass "Me" as head in place of the default portrait.
Step D(const char* panel, const char* words, const char* head = kGuideHead) {
  return {panel, nullptr, nullptr, 0, words, head, -1, nullptr, nullptr, "0"};
}
// delay comes before grid, so a step with a grid has to spell out its delay even when it is "0",
// as the second pick in lesson 1700 does. words and head are the text "null" and not null
// pointers, because they go into the row without a test.
Step B(const char* panel, const char* button, int arrow, const char* delay = "0", int grid = 0) {
  return {panel, button, nullptr, grid, "null", "null", arrow, nullptr, nullptr, delay};
}
// A button of the shared bottom bar, found by its absolute path.
Step Bar(const char* panel, const char* button) {
  // The path fills both button and abs. Button is then not "null", so the row counts as a button
  // step, and GuideShow takes the absolute path. panel is the screen the player is still on: in
  // lesson 100 the tap belongs to MainPanel and the step after it to GameIdlePanel.
  return {panel, button, button, 0, "null", "null", 270, nullptr, nullptr, "0.3"};
}
// A dialog that frames one object of the screen and lifts it above the mask.
Step Frame(const char* panel, const char* words, const char* show) {
  // The object is given by its path, so no box coordinates are needed. Unlike the other dialog
  // builders this one keeps the arrow, at 90 degrees. The button stays null: the step only points
  // at the object and does not ask for a tap on it.
  return {panel, nullptr, nullptr, 0, words, kGuideHead, 90, nullptr, nullptr, "0", show};
}
// A dialog that frames part of the screen with a fixed box.
Step Show(const char* panel, const char* words, const char* box, const char* size) {
  // box and size are two integers each, joined by a semicolon, in the form that IsPair accepts:
  // "-180;-40" with "520;260" is a box of 520 by 260 at a negative offset. The arrow is hidden,
  // since the box itself marks the place.
  return {panel, nullptr, nullptr, 0, words, kGuideHead, -1, box, size, "0"};
}

constexpr const char* kMain = "MainPanel";
constexpr const char* kIdle = "GameIdlePanel";

// The steps run in vector order. A group number may appear in one Lesson only, because
// CheckGuideTables reports a group whose steps are not consecutive.
struct Lesson {
  int group;
  std::vector<Step> steps;
};

// The order here is part of the data, since GenGuideTables numbers the steps by counting through
// it, 1 to 275. Adding or removing a step shifts the ids after it, and CheckGuideTables ties rules
// to ids: 1 to 6 open lesson 100, 27 to 35 are the first nine steps of lesson 400, 51 and 52 the
// first two of lesson 600, and 275 ends the exit lesson. Those numbers have to move along with the
// script.
std::vector<Lesson> Script() {
  const char* kBarMain = "UIRoot/PublicPanel/Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_MainCity";
  const char* kBarIdle = "UIRoot/PublicPanel/Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_Adventure";
  const char* kBarTower = "UIRoot/PublicPanel/Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_Tower";
  const char* kBarPvp = "UIRoot/PublicPanel/Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_PVP";
  const char* kBarSummon = "UIRoot/PublicPanel/Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_Summon";
  const char* kBarMonster = "UIRoot/PublicPanel/Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/FC_Monster";
  (void)kBarMain;
  // The squads are arranged from the monster hub (the idle screen has no squad button).
  const char* kSquadButton = "Anchor_Center/Panel/Grid_MonsterFunc/Btn_BattleSquad";
  // The formation screen clones its squad's slots into one grid; a slot's
  // second face is the empty place, whose tap opens the picker.
  const char* kSquadSlot2 = "Anchor_Center/Panel/ScrollView_Monster/Grid_Monster/Sp_MonsterIcon_2";
  // Lesson 600 fills slot 2 and lesson 800 slot 3, so the second formation lesson does not point
  // at the place the first one has already filled.
  const char* kSquadSlot3 = "Anchor_Center/Panel/ScrollView_Monster/Grid_Monster/Sp_MonsterIcon_3";
  // Passed as grid, which makes the slot itself the container and its second entry the target of
  // the tap.
  constexpr int kEmptySlotFace = 2;
  const char* kSquadBack = "Anchor_Center/Panel/Btn_Back";
  // The picker's and the firing list are built of rows of icons; the first row.
  const char* kPickerFirstRow = "Anchor_Center/Panel/ScrollView_Monster/Grid_Monster/Grid_MonsterIconListObj_1";
  // The growth screen is reached from the idle screen; its rows follow the
  // squad, the leader first. A tap on the monster list only selects.
  const char* kIdleStrengthen = "Anchor_Left/Panel/Btn_Strengthen";
  // Three lessons share this path: levelling in 400, the player's own strengthening in 1500 and
  // the class-up in 1600. What the tap does depends on the state of the screen, so lesson 1500
  // first switches the tab with Tab_Strengthen.
  const char* kFirstStrengthenRow =
      "Anchor_Center/Panel/ScrollView_Strengthen/Grid_Strengthen/Sp_MonsterStreChild_1/Btn_Up_1";
  // A tap that opens or closes a window changes the panel of the steps after it. In lesson 200 the
  // boss button sits on GameIdlePanel, its confirm on WndBattleTipsPanel, and the next dialog is
  // on GameIdlePanel again. Some dialogs also mention progress that kRules sets: lesson 1000 ends
  // by announcing something after chapter 3 stage 2, and lesson 1100 waits for stage 312. Text and
  // condition have to change together.
  return {
      {100,
       {D(kMain, "哎呀，你终于醒过来了！这里是妖怪们居住的[f42525]百鬼之城[-]。"),
        D(kMain, "我……这是哪里？我只记得被一道光卷了进来。", "Me"),
        D(kMain, "别怕别怕，我是守护这座城的小狐妖，大家都叫我阿狐。"),
        D(kMain, "最近妖界大乱，只有与妖怪缔结契约的人才能平息这场风波。"),
        D(kMain, "看样子我身上确实有种奇怪的力量……好吧，我试试看！", "Me"),
        D(kMain, "太好了！先跟我去冒险，收服你的第一批妖怪伙伴吧。"),
        Bar(kMain, kBarIdle), D(kIdle, "这里是冒险之地，妖怪伙伴们会自动和路过的敌人战斗。"),
        Show(kIdle, "即使你不在，挂机战斗也会持续进行，为你积累经验和金币。", "0;120", "600;300"),
        D(kIdle, "打倒足够多的小怪之后，就可以挑战本关的首领啦！")}},
      {200,
       {D(kIdle, "看，首领已经出现了！击败它才能前往下一关。"), B(kIdle, "Anchor_Right/Panel/Btn_StartBattle", 0),
        // The boss button opens the boss tips; their confirm starts the fight.
        B("WndBattleTipsPanel", "Anchor_Center/Panel/Sp_BattleTipsBg/Btn_Ture", 270),
        D(kIdle, "战斗是自动进行的，妖怪们会按照速度依次出手，技能也会自动释放，留意它们的配合哦。"),
        D(kIdle, "赢了！首领掉落的宝物已经放进你的背包。", "Me"),
        D(kIdle, "每击败一个首领，就能解锁新的关卡。"),
        D(kIdle, "新关卡的敌人更强，掉落也更丰厚。"), D(kIdle, "我们去新的关卡挂机吧！")}},
      {300,
       {D(kIdle, "想要切换挂机的关卡，就点这里的章节按钮。"), B(kIdle, "Anchor_Right/Panel/Btn_SelLevel", 0),
        D("SelLevelPanel", "这里列出了已经开放的所有关卡，选好章节之后，就能在地图上挑选关卡挂机。"),
        B("SelLevelPanel", "Anchor_Center/Panel/ScrollView_SelLevel/Grid_SelLevel", 90, "0.5", 1),
        // A chapter is farmed once its limit is passed: the window asks for it.
        B("WndBreakChapterPanel", "Anchor_Center/Panel/Sp_Bg/Btn_GotoNextChapter", 270, "0.3"),
        D(kIdle, "点这里，妖怪们就会前往刚刚打开的下一关挂机，挂机的关卡越靠后，收益越高。"),
        // Moving on to the stage the boss opened changes the idle stage.
        B(kIdle, "Anchor_Right/Panel/Btn_NextSection", 0, "0.3"),
        D(kIdle, "不过也要注意妖怪们的实力，打不过可是没有收益的。")}},
      {400,
       {D(kIdle, "你的妖怪伙伴们就站在这里，它们会随着战斗一起成长。"),
        Show(kIdle, "这是你的出战阵容，每只妖怪都有自己的等级和品阶。", "-180;-40", "520;260"),
        D(kIdle, "经验足够的时候，就可以给妖怪升级。"),
        D(kIdle, "升级之后，妖怪的生命、攻击和防御都会提高。"), D(kIdle, "我们先来提升队长的等级吧。"),
        // The squad on the idle map takes no tap: the step frames it instead.
        Show(kIdle, "队长就站在队伍里，和伙伴们一起挂机。", "-180;-40", "520;260"),
        D(kIdle, "点开妖怪就能看到它的详细信息。"),
        D(kIdle, "接下来我们去培养界面。"), B(kIdle, kIdleStrengthen, 180),
        D("StrengthenPanel", "这里可以花费经验为妖怪升级。"),
        B("StrengthenPanel", kFirstStrengthenRow, 270, "0.5"),
        D("StrengthenPanel", "升级成功！妖怪变得更强了。", "Me"),
        D("StrengthenPanel", "等级达到上限之后，还需要升阶才能继续成长。"),
        B("StrengthenPanel", "Anchor_TopLeft/Panel/Btn_Back", 180)}},
      {500,
       {D(kIdle, "第一章的最后一关到了，这里的首领可不简单。"),
        D(kIdle, "出发之前，先看看妖怪们的状态是否良好，准备好了就去挑战首领吧！"),
        B(kIdle, "Anchor_Right/Panel/Btn_StartBattle", 0),
        B("WndBattleTipsPanel", "Anchor_Center/Panel/Sp_BattleTipsBg/Btn_Ture", 270),
        D(kIdle, "首领战开始了！打赢它，第二章的大门就会打开。"),
        D(kIdle, "新的章节里会遇到更多种类的妖怪。"), D(kIdle, "有些妖怪被击败后会成为你的伙伴。"),
        D(kIdle, "阵容越强大，冒险就越顺利。", "Me"), D(kIdle, "接下来，我教你怎么安排阵容。"),
        D(kIdle, "不同位置的妖怪承担着不同的职责。")}},
      {600,
       {Show(kIdle, "看这里，前排的妖怪会先承受敌人的攻击。", "-180;-40", "520;260"),
        D(kIdle, "后排的妖怪则更安全，适合擅长输出的伙伴。"), Bar(kIdle, kBarMonster),
        B("MonsterPanel", kSquadButton, 90),
        D("BattleSquadPanel", "这是布阵界面，可以调整每个位置上的妖怪。"),
        B("BattleSquadPanel", kSquadSlot2, 90, "0.5", kEmptySlotFace),
        D("SelMonsterPanel", "选一只妖怪放到这个位置上。"),
        B("SelMonsterPanel", kPickerFirstRow, 270, "0.3", 1),
        D("BattleSquadPanel", "很好！阵容调整之后会自动保存，随着进度推进，可以上阵的妖怪会越来越多。"),
        B("BattleSquadPanel", kSquadBack, 180)}},
      {700,
       {D(kIdle, "冒险中会得到各种道具，它们都放在背包里。"), B(kIdle, "Anchor_Left/Panel/Btn_Package", 180),
        D("WndPackagePanel", "这里是挂机背包，经验书和金币书都在这里。"),
        B("WndPackagePanel", "Anchor_Center/Panel/Sp_Bg/ScrollView_IdlePackage/Grid_IdlePackage", 90, "0.5", 1),
        D("WndPackagePanel", "经验书使用后可以获得大量经验。"),
        B("WndPackagePanel", "Anchor_Center/Panel/Sp_Bg/Btn_Use", 270),
        D("WndPackagePanel", "使用成功！经验已经到账。", "Me"),
        D("WndPackagePanel", "背包的格子有限，满了之后就拿不到新的道具了。"),
        D("WndPackagePanel", "记得经常整理背包哦。"), D("WndPackagePanel", "格子不够时可以花费钻石扩充。"),
        B("WndPackagePanel", "Anchor_Center/Panel/Sp_Bg/Btn_Close", 0),
        D(kIdle, "有了经验，就可以让妖怪们继续成长了。")}},
      {800,
       {D(kIdle, "又有新的妖怪加入了队伍！我们把它安排进阵容里吧。"), Bar(kIdle, kBarMonster),
        B("MonsterPanel", kSquadButton, 90),
        B("BattleSquadPanel", kSquadSlot3, 90, "0.5", kEmptySlotFace),
        D("SelMonsterPanel", "这个位置还空着，正好让新伙伴补上。"),
        B("SelMonsterPanel", kPickerFirstRow, 270, "0.3", 1),
        D("BattleSquadPanel", "同一种妖怪上阵的数量是有限制的。"),
        D("BattleSquadPanel", "多收集不同的妖怪，阵容才会更灵活。"),
        D("BattleSquadPanel", "阵容安排好了，我们回去继续冒险。", "Me"),
        B("BattleSquadPanel", kSquadBack, 180)}},
      {900,
       {D(kIdle, "背包里又攒了不少好东西。"), D(kIdle, "这次我们试试金币书。"),
        B(kIdle, "Anchor_Left/Panel/Btn_Package", 180),
        B("WndPackagePanel", "Anchor_Center/Panel/Sp_Bg/ScrollView_IdlePackage/Grid_IdlePackage", 90, "0.5", 2),
        D("WndPackagePanel", "金币书使用后可以获得金币。"),
        B("WndPackagePanel", "Anchor_Center/Panel/Sp_Bg/Btn_Use", 270),
        D("WndPackagePanel", "使用成功！金币已经到账。", "Me"),
        D("WndPackagePanel", "每使用一次，就会消耗一本金币书。"),
        D("WndPackagePanel", "用不完的金币书会一直留在背包里。"),
        D("WndPackagePanel", "金币是升阶和合成都离不开的资源。"),
        D("WndPackagePanel", "要好好规划金币的用途哦。", "Me"),
        B("WndPackagePanel", "Anchor_Center/Panel/Sp_Bg/Btn_Close", 0)}},
      {1000,
       {D(kIdle, "挂机了这么久，一定掉落了不少宝物。"),
        Show(kIdle, "这里显示着挂机期间积攒的掉落数量。", "-240;260", "220;90"),
        D(kIdle, "掉落会先存放在这里，需要手动领取。"), B(kIdle, "Anchor_Left/Panel/Sp_DropBg", 180),
        D("WndExploreResultPanel", "这些就是挂机得到的全部奖励。"),
        B("WndExploreResultPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Ok", 270),
        D(kIdle, "存放的掉落有上限，满了就不会再增加。"), D(kIdle, "所以记得经常回来领取哦。"),
        D(kIdle, "离线的时候，挂机也在继续。"), D(kIdle, "上线之后第一件事就是领取奖励！", "Me"),
        D(kIdle, "第二章的冒险还在继续，加油吧。"), D(kIdle, "通关第三章第二关后，会有新的惊喜等着你。")}},
      {1100,
       {D(kIdle, "召唤阵已经开放了！"), D(kIdle, "在召唤阵里可以召唤出新的妖怪伙伴。"),
        Bar(kIdle, kBarSummon), D("SummonPanel", "这里就是召唤阵。"),
        D("SummonPanel", "金币召唤很便宜，钻石召唤更容易出现稀有妖怪。"),
        D("SummonPanel", "第一次召唤，我请客！", "MI_10148"), B("SummonPanel", "Anchor_Center/Panel/Sp_DiamondSummon", 90),
        D("WndDiamondSummonPanel", "选择召唤一次。"),
        B("WndDiamondSummonPanel", "Anchor_Center/Panel/Sp_Bg/Btn_OneSummon", 270, "0.3"),
        D("WndDiamondSummonPanel", "光芒闪耀……出现了！"),
        D("WndDiamondSummonPanel", "哇，好可爱的妖怪！", "Me"),
        D("WndDiamondSummonPanel", "召唤出的妖怪会自动加入你的妖怪列表。"),
        D("WndDiamondSummonPanel", "召唤卷轴也可以在这里使用。"),
        D("WndDiamondSummonPanel", "卷轴上画着的妖怪，一定会被召唤出来。"),
        D("WndDiamondSummonPanel", "以后攒够了钻石，记得常来看看。"),
        B("WndDiamondSummonPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Close", 0)}},
      {1200,
       {D("SummonPanel", "召唤结束啦。"), D("SummonPanel", "新伙伴需要上阵才能参加战斗。"),
        D("SummonPanel", "我们先回去冒险吧。"), Bar("SummonPanel", kBarIdle),
        D(kIdle, "欢迎回来！"), D(kIdle, "别忘了把新伙伴放进阵容。", "Me")}},
      {1300,
       {D(kIdle, "你的体内沉睡着一股强大的力量。"), D(kIdle, "这股力量可以化为宝具，在战斗中助你一臂之力。"),
        Bar(kIdle, kBarMonster), D("MonsterPanel", "这里是妖怪之家，妖怪相关的功能都在这里。"),
        B("MonsterPanel", "Anchor_Center/Panel/Grid_MonsterFunc/Btn_LeaderSkill", 90),
        D("LeaderSkillPanel", "这些就是你可以装备的宝具。"),
        D("LeaderSkillPanel", "每件宝具都有不同的效果。"),
        B("LeaderSkillPanel", "Anchor_Center/Panel/Grid_SelSkill", 90, "0.5", 1),
        D("LeaderSkillPanel", "选中宝具后点击装备。"), B("LeaderSkillPanel", "Anchor_Center/Panel/Sp_HuaBg", 270),
        D("LeaderSkillPanel", "装备成功！战斗中宝具会自动发动。", "Me"),
        D("LeaderSkillPanel", "还没获得的宝具，可以通过成就和活动得到。"),
        D("LeaderSkillPanel", "收集更多宝具，战斗会更轻松。"),
        B("LeaderSkillPanel", "Anchor_TopLeft/Panel/Btn_Back", 180)}},
      {1400,
       {D(kIdle, "恭喜你通关了第四章第三关！"), D(kIdle, "传说中的妖塔已经向你敞开了大门。"),
        D(kIdle, "妖塔里住着许多强大的恶魔。"), D(kIdle, "在塔里探索可以获得强化石和魔晶。"),
        D(kIdle, "探索需要消耗体力。"), D(kIdle, "体力会随着时间慢慢恢复。"),
        D(kIdle, "每层探索到一定进度，守关的妖王就会出现。"), D(kIdle, "击败妖王才能登上更高的楼层。"),
        D(kIdle, "探索途中还可能遇到恶魔。"), D(kIdle, "有的恶魔会向你挑战，有的会和你签订契约。"),
        D(kIdle, "用灵魂石就能换来恶魔守护的妖怪。"), D(kIdle, "塔里还有魔魂幻影，击败它们能获得珍贵的魔晶。"),
        D(kIdle, "另外，塔中可以开采宝石。"), D(kIdle, "开采需要一些时间，可以用摄魂妖加速。"),
        D(kIdle, "听起来好刺激！", "Me"), D(kIdle, "那我们出发吧！"), D(kIdle, "点这里进入妖塔。"),
        Bar(kIdle, kBarTower)}},
      {1500,
       {D(kIdle, "你的力量越来越强了。"), D(kIdle, "主角也可以强化，强化后宝具的威力会提升。"),
        B(kIdle, kIdleStrengthen, 180), D("StrengthenPanel", "这里是培养界面，强化在另一页。"),
        B("StrengthenPanel", "Anchor_Top/Panel/Tab_Strengthen", 270, "0.5"), D("StrengthenPanel", "选中你自己。"),
        B("StrengthenPanel", kFirstStrengthenRow, 270, "0.5"),
        D("WndLeaderStrengthenPanel", "主角强化需要消耗特殊的材料。"),
        B("WndLeaderStrengthenPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Strengthen", 270),
        D("WndLeaderStrengthenPanel", "强化成功！力量涌上来了！", "Me"),
        D("WndLeaderStrengthenPanel", "强化等级越高，需要的材料越多。"),
        D("WndLeaderStrengthenPanel", "材料可以在妖塔和活动中获得。"),
        B("WndLeaderStrengthenPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Close", 0),
        D("StrengthenPanel", "以后也要记得强化哦。")}},
      {1600,
       {D(kIdle, "有的妖怪已经达到了等级上限。"), D(kIdle, "升阶之后，妖怪就能突破极限。"),
        D(kIdle, "去培养界面看看吧。"), B(kIdle, kIdleStrengthen, 180),
        D("StrengthenPanel", "到了等级上限的妖怪，升级按钮会变成升阶。"),
        D("StrengthenPanel", "这里可以为妖怪升阶。"), B("StrengthenPanel", kFirstStrengthenRow, 270, "0.5"),
        D("WndClassUpPanel", "升阶需要金币和魔晶。"), B("WndClassUpPanel", "Anchor_Center/Panel/Sp_Bg/Btn_ClassUp", 270),
        // A class-up that succeeds closes its window: the lesson goes on over the growth screen.
        D("StrengthenPanel", "升阶成功！妖怪的外观也发生了变化。"),
        D("StrengthenPanel", "好帅！", "Me"), D("StrengthenPanel", "升阶后等级会从头开始，但成长更高。"),
        D("StrengthenPanel", "魔晶可以在妖塔里获得。"), B("StrengthenPanel", "Anchor_TopLeft/Panel/Btn_Back", 180)}},
      {1700,
       {D(kIdle, "妖怪越来越多，有些已经用不上了。"), D(kIdle, "献祭不需要的妖怪，可以换来灵魂石。"),
        Bar(kIdle, kBarMonster), D("MonsterPanel", "献祭的入口在这里。"),
        B("MonsterPanel", "Anchor_Center/Panel/Grid_MonsterFunc/Btn_SoulSacrifice", 90), D("MonsterFiredPanel", "选择想要献祭的妖怪。"),
        B("MonsterFiredPanel", kPickerFirstRow, 90, "0.5", 1),
        D("MonsterFiredPanel", "可以一次选择好几只。"),
        B("MonsterFiredPanel", kPickerFirstRow, 90, "0", 2),
        D("MonsterFiredPanel", "确认之后，就可以献祭了。"), B("MonsterFiredPanel", "Anchor_Center/Panel/Btn_FiredCount", 270),
        B("MonsterFiredPanel", "Anchor_Center/Panel/Pnl_FireCount/Btn_Ok", 270, "0.3"),
        D("MonsterFiredPanel", "得到灵魂石了！", "Me"), D("MonsterFiredPanel", "灵魂石可以用来合成和签订恶魔契约。"),
        D("MonsterFiredPanel", "献祭的妖怪不会回来，选择时要小心哦。"),
        B("MonsterFiredPanel", "Anchor_Center/Panel/Btn_Back", 180)}},
      {1800,
       {D(kIdle, "竞技场已经开放了！"), D(kIdle, "在这里可以和其他契约者一较高下。"),
        Bar(kIdle, kBarPvp), D("PvpMainPanel", "竞技分为排名赛和竞技场两种。"),
        D("PvpMainPanel", "先来试试竞技场吧。"), B("PvpMainPanel", "Anchor_Center/Panel/Btn_ArenaPvp", 90),
        D("ArenaPvpPanel", "这里会为你匹配实力相近的对手。"),
        D("ArenaPvpPanel", "挑战次数会随时间恢复。"),
        // An opponent's row takes no tap (its challenge button starts a fight):
        // the step frames the first one instead.
        Frame("ArenaPvpPanel", "这是为你匹配的第一位对手，点挑战就能和他一决高下。",
              "Anchor_Center/Panel/Go_List/ScrollView_ArenaPvp/Grid_ArenaPvp/Sp_ArenaPlayerInfo_1"),
        D("ArenaPvpPanel", "连续获胜可以打开连胜宝箱。"), D("ArenaPvpPanel", "宝箱里有钻石、灵魂石和竞技勋章。"),
        D("ArenaPvpPanel", "竞技勋章可以在勋章商店兑换稀有道具。"),
        B("ArenaPvpPanel", "Anchor_Bottom/Panel/Btn_ExChangeAward", 270),
        D("WndExchangeAwardPanel", "这里就是勋章商店。"), D("WndExchangeAwardPanel", "里面有不少好东西呢！", "Me"),
        D("WndExchangeAwardPanel", "排名赛会在通关第六章第五关后开放。"),
        D("WndExchangeAwardPanel", "排名越高，每天的勋章奖励越多。"),
        B("WndExchangeAwardPanel", "Anchor_Center/Panel/Sp_Bg/Btn_Close", 0)}},
      {1900,
       {D(kIdle, "你已经收集了很多妖怪了。"), D(kIdle, "把两只妖怪合在一起，可以得到更强大的妖怪。"),
        Bar(kIdle, kBarSummon), D("SummonPanel", "合成的入口也在召唤阵里。"),
        B("SummonPanel", "Anchor_Center/Panel/Sp_SacrificeSummon", 90), D("CompoundPanel", "这里是合成界面。"),
        D("CompoundPanel", "合成需要一只主怪和一只副怪。"), B("CompoundPanel", "Anchor_Center/Panel/Btn_AddMainMonster", 90, "0.5"),
        B("SelMonsterPanel", kPickerFirstRow, 90, "0.5", 1),
        D("CompoundPanel", "接着选择副怪。"), B("CompoundPanel", "Anchor_Center/Panel/Btn_AddViceMonster", 90),
        B("SelMonsterPanel", kPickerFirstRow, 90, "0.5", 1),
        D("CompoundPanel", "合成还需要消耗灵魂石。"), B("CompoundPanel", "Anchor_Center/Panel/Btn_Compount", 270),
        // The fusion button shows the outcome first; its confirm fuses.
        B("WndComPreviewPanel", "Anchor_Center/Panel/Btn_Ture", 270),
        // The fusion plays for about five seconds and ends on the new monster's card.
        B("MonsterDetailsPanel", "Anchor_Center/Panel/Btn_Back", 180, "6"), D("CompoundPanel", "成功了！新的妖怪诞生了！"),
        D("CompoundPanel", "不同的组合会合成出不同的妖怪，配方可以在图鉴里查看。"),
        B("CompoundPanel", "Anchor_Center/Panel/Btn_Recipe", 0), D("WndCompoundRecipePanel", "这里记录着已知的合成配方。"),
        D("WndCompoundRecipePanel", "多多尝试，说不定能合成出传说中的妖怪。"),
        B("WndCompoundRecipePanel", "Anchor_Center/Panel/BtnBack", 0)}},
      {2000,
       {D(kMain, "你已经成长为一名出色的契约者了！"), D(kMain, "最后，我带你看看主城里的其他地方。"),
        Show(kMain, "主城里有签到、商店、黑市和各种活动。", "0;0", "900;300"),
        D(kMain, "每天都可以签到领取奖励，中午和傍晚还能再签一次。"),
        D(kMain, "商店里可以用钻石购买各种道具。"), D(kMain, "黑市里可以用材料交换稀有的妖怪和道具。"),
        D(kMain, "黑市的货物每天都会更换。"), D(kMain, "活动里有很多目标，完成就能领取奖励。"),
        D(kMain, "成就记录着你的冒险历程。"), D(kMain, "月卡每天都能领取钻石，非常划算。"),
        D(kMain, "遇到不明白的地方，可以看看公告。"), D(kMain, "设置里可以调节音乐和音效。"),
        D(kMain, "我全都记住了！", "Me"), D(kMain, "妖界的未来就拜托你了。"),
        D(kMain, "记得经常回来看看我哦。"), D(kMain, "还有，妖塔的顶层据说住着魔塔之主。"),
        D(kMain, "只有最强的契约者才能见到它。"), D(kMain, "我一定会登上塔顶的！", "Me"),
        D(kMain, "嘻嘻，我相信你。"), D(kMain, "那么，新手指引到这里就结束了。"),
        D(kMain, "去吧，开始属于你自己的冒险！"), D(kMain, "出发！", "Me"),
        Bar(kMain, kBarIdle), D(kIdle, "祝你好运，契约者！")}},
      {10000,
       {D(kIdle, "哎呀，首领太强了，我们输掉了……"), D(kIdle, "别灰心，失败是成长的开始。"),
        D(kIdle, "先让妖怪们升级，变得更强吧。"), D(kIdle, "调整阵容也能让战斗更顺利。"),
        D(kIdle, "挂机一段时间，积攒经验和金币。"), D(kIdle, "等变强了，再来挑战首领！"),
        D(kIdle, "下次一定能赢！", "Me")}},
  };
}

// One row of Excel_GuideSendNetMsg, kept as text and written unchanged. In kRules a condType of
// "0" goes with a cond of "0", for a lesson that waits for no stage, and "1" goes with a stage id
// such as "111".
struct Lesson2 {
  const char* group;
  const char* msg;
  const char* condType;
  const char* cond;
  const char* remark;
};
// One entry for each group from 100 to 2000 in steps of 100. The order matters twice:
// CheckGuideTables demands these keys and compares row i with entry i. The exit group 10000 has
// steps in Script but no entry here, so a new ordinary lesson needs both a Lesson and a rule,
// while the exit lesson needs only its steps. Several lessons share one message, so msg does not
// identify a lesson.
constexpr Lesson2 kRules[20] = {
    {"100", "SetLP", "0", "0", "新手引导协议"},      {"200", "oneFight", "0", "0", "挂机战斗"},
    {"300", "ChangeTimer", "1", "111", "切换挂机章节"}, {"400", "CharLevelUp", "0", "0", "角色升级"},
    {"500", "SetLP", "1", "115", "新手引导协议"},    {"600", "Formation", "0", "0", "布阵"},
    {"700", "SetLP", "1", "211", "使用道具"},        {"800", "Formation", "0", "0", "布阵"},
    {"900", "SetLP", "1", "214", "使用道具"},        {"1000", "GetTimerResult", "1", "215", "领取挂机奖励"},
    {"1100", "GetToyEgg", "1", "312", "抽扭蛋"},     {"1200", "SetLP", "0", "0", "关闭抽奖界面"},
    {"1300", "MajorSkill", "1", "313", "设置主角技能"}, {"1400", "TowerExplore", "1", "413", "爬塔教学"},
    {"1500", "MajorStrong", "1", "414", "主角强化教学"}, {"1600", "SetLP", "1", "415", "升阶教学"},
    {"1700", "SetLP", "1", "511", "解雇教学"},       {"1800", "SetLP", "1", "513", "PVP引导"},
    {"1900", "SetLP", "1", "515", "合成教学"},       {"2000", "SetLP", "1", "715", "新手引导协议"},
};

// Accepts exactly two integers joined by one semicolon: "0;120" passes, while "0", "0;1;2" and
// "0;x" do not.
bool IsPair(const std::string& s) {
  auto parts = Split(s);
  // The search for a doubled separator rejects "0;;120" whatever Split makes of the empty piece
  // between the two.
  if (parts.size() != 2 || s.find(";;") != std::string::npos) return false;
  for (const auto& p : parts) {
    int64_t n = 0;
    if (!ParseInt(p, n)) return false;
  }
  return true;
}

}  // namespace

// Writes one row for each step of Script, then one for each entry of kRules. Nothing is drawn, so
// rng is left where it was and the tables after this one are not affected by changes to the
// lessons.
void GenGuideTables(TableSet& t, Rng& rng) {
  (void)rng;
  using namespace content;
  Table& guide = NewTable(t, "Excel_Guide", "id", true);
  // Runs on across the lessons and does not restart: lesson 100 has ten steps, so lesson 200
  // begins at id 11.
  int64_t id = 1;
  for (const Lesson& l : Script()) {
    for (const Step& s : l.steps) {
      // The null button alone decides the kind. Every column for which a step has no value still
      // gets the text "null", and CheckGuideTables recognises a dialog by that text in Button.
      const bool dialog = s.button == nullptr;
      // A button step frames its own button; a dialog step frames nothing
      // unless it shows a fixed box.
      const std::string show = dialog ? (s.show ? s.show : "null") : (s.abs ? s.abs : s.button);
      // For a step on the shared bar, Button, ButtonAbsPath and GuideShow all hold the absolute
      // path. Another button step has its path below the panel in Button and GuideShow, and "null"
      // in ButtonAbsPath. A dialog made by Frame has "null" in Button and the framed object in
      // GuideShow.
      AddRow(guide, {{"id", N(id++)}, {"Guide", N(l.group)}, {"UsePanel", s.panel},
                     {"Button", dialog ? "null" : s.button}, {"ButtonAbsPath", s.abs ? s.abs : "null"},
                     {"Grid", N(s.grid)}, {"DelayTime", s.delay}, {"GuideShow", show},
                     {"GuideBoxPos", s.box ? s.box : "null"}, {"GuideBoxSize", s.size ? s.size : "null"},
                     {"EffectDirection", N(s.arrow)}, {"GuideWords", s.words}, {"Head", s.head},
                     {"IsSpecialGuide", "0"}});
    }
  }

  Table& rules = NewTable(t, "Excel_GuideSendNetMsg", "Guide", true);
  for (const Lesson2& r : kRules)
    AddRow(rules, {{"Guide", r.group}, {"NetMsg", r.msg}, {"ConditionType", r.condType}, {"Condition", r.cond},
                   {"Remark", r.remark}});
}

// Tests the rules against kRules, then walks the steps once, checking each row by itself and
// recording the id range of its group in span. The loops at the end use span to find missing
// groups and groups out of order, so they depend on the walk having finished.
void CheckGuideTables(const TableSet& t, Violations& v) {
  using namespace content;
  Checker c(t, v);
  if (const Table* rules = c.Expect("Excel_GuideSendNetMsg", "Guide", true)) {
    std::vector<int64_t> keys;
    for (int64_t g = 100; g <= 2000; g += 100) keys.push_back(g);
    c.ExpectKeys(*rules, keys);
    // The limit of 20 keeps the index inside kRules when the table has more rows than expected;
    // extra rows are a matter for ExpectKeys above.
    for (size_t i = 0; i < rules->rows.size() && i < 20; ++i) {
      const Row& r = rules->rows[i];
      c.Is(*rules, r, "NetMsg", kRules[i].msg);
      c.Is(*rules, r, "ConditionType", kRules[i].condType);
      c.Is(*rules, r, "Condition", kRules[i].cond);
      c.Is(*rules, r, "Remark", kRules[i].remark);
      // "0" stands for no stage and is skipped; the other conditions have to name a stage.
      if (CellOr(r, "Condition") != "0") c.Stage(Checker::Where(*rules, r), CellOr(r, "Condition"));
    }
  }
  const Table* guide = c.Expect("Excel_Guide", "id", true);
  if (!guide) return;
  std::vector<int64_t> keys;
  // 275 is the number of steps in Script, the exit lesson included. It has to follow each change
  // in the number of steps.
  for (int64_t i = 1; i <= 275; ++i) keys.push_back(i);
  c.ExpectKeys(*guide, keys);
  // Panels that may not carry a step. BattlePanel is among them, so the lines about a running
  // fight, such as those of lesson 200, are set on GameIdlePanel.
  const std::set<std::string> noGuide = {"RegisterPanel", "LoginPanel", "SelServerPanel", "NoticePanel",
                                         "BattlePanel"};
  std::map<int64_t, std::pair<int64_t, int64_t>> span;  // group -> first and last step
  int64_t prevGroup = -1;
  for (const Row& r : guide->rows) {
    const std::string where = Checker::Where(*guide, r);
    int64_t id = 0, group = 0;
    ParseInt(CellOr(r, "id"), id);
    // A row with an unreadable or unknown group is reported and skipped whole: it enters neither
    // span nor prevGroup, so it does not make the rows around it look split.
    if (!ParseInt(CellOr(r, "Guide"), group) ||
        !((group >= 100 && group <= 2000 && group % 100 == 0) || group == 10000)) {
      c.Fail(where, "Guide is no guide group");
      continue;
    }
    // The steps of one group are consecutive: a group never comes back.
    if (group != prevGroup && span.count(group)) c.Fail(where, "group " + N(group) + " split");
    // The first row of a group sets both ends of its range and later rows move only the second
    // end. For lesson 100 the range grows from 1, 1 to 1, 10. This has to come after the split
    // test above, which relies on the group being absent from span until its first row.
    if (!span.count(group)) span[group] = {id, id};
    span[group].second = id;
    prevGroup = group;

    const std::string panel = CellOr(r, "UsePanel");
    if (!IsPanelName(panel) || noGuide.count(panel)) c.Fail(where, "UsePanel \"" + panel + "\" can show no step");
    // Works on the written cell and not on Script, so it relies on the generator putting "null"
    // there for dialogs and a path for buttons.
    const bool dialog = CellOr(r, "Button") == "null";
    c.Int(*guide, r, "Grid", 0, 50);
    // -1 is the value for a hidden arrow; 360 is refused because it would be a second way to write
    // 0.
    c.Int(*guide, r, "EffectDirection", -1, 359);
    if (CellOr(r, "DelayTime").empty()) c.Fail(where, "DelayTime empty");
    for (const char* col : {"GuideBoxPos", "GuideBoxSize"})
      if (CellOr(r, col) != "null" && !IsPair(CellOr(r, col))) c.Fail(where, std::string(col) + " is no pair");
    c.Is(*guide, r, "IsSpecialGuide", "0");
    // Only dialogs need text and a portrait; button steps carry "null" in both columns.
    if (dialog) {
      c.Text(*guide, r, "GuideWords");
      // rfind with position 0 tests for a prefix. It is evaluated before substr(3), so the cut
      // happens only on a string that has at least those three characters. "MI_10148" leads to a
      // lookup of 10148 in Excel_role.
      const std::string head = CellOr(r, "Head");
      if (head != "Me" && (head.rfind("MI_", 0) != 0 || !HasKey(t, "Excel_role", head.substr(3))))
        c.Fail(where, "Head \"" + head + "\" is neither Me nor an icon of a monster");
    }
    // The idle screen lifts its models above the overlay in these steps.
    if (((id >= 27 && id <= 35) || (id >= 51 && id <= 52)) && panel != "GameIdlePanel")
      c.Fail(where, "step must be on the idle screen");
    // Ids 1 to 6 are the six dialogs that open lesson 100 on the main screen. They must be plain
    // dialogs with no button, box, arrow or delay; the first button step of the lesson is id 7.
    if (id <= 6) {
      c.Is(*guide, r, "Guide", "100");
      c.Is(*guide, r, "UsePanel", "MainPanel");
      for (const char* col : {"Button", "ButtonAbsPath", "GuideShow", "GuideBoxPos", "GuideBoxSize"})
        c.Is(*guide, r, col, "null");
      c.Is(*guide, r, "Grid", "0");
      c.Is(*guide, r, "DelayTime", "0");
      c.Is(*guide, r, "EffectDirection", "-1");
    }
    // The last row has to be a dialog of the exit lesson on the idle screen, which also shows that
    // nothing was appended behind that lesson.
    if (id == 275) {
      c.Is(*guide, r, "Guide", "10000");
      c.Is(*guide, r, "UsePanel", "GameIdlePanel");
      c.Is(*guide, r, "Button", "null");
    }
  }
  // Covers what the walk cannot see: a lesson without a single row leaves no entry in span.
  for (int64_t g = 100; g <= 2000; g += 100)
    if (!span.count(g)) c.Fail("Excel_Guide", "group " + N(g) + " has no step");
  if (!span.count(10000)) c.Fail("Excel_Guide", "exit group has no step");
  // Groups follow each other in number order, the exit group last.
  int64_t last = 0;
  // span is a std::map, so the groups come in ascending number with 10000 last. Each must begin
  // after the end of the one before: lesson 100 ends at id 10 and lesson 200 begins at 11. last
  // starts at 0, so id 1 passes as the first.
  for (const auto& [g, s] : span) {
    if (s.first <= last) c.Fail("Excel_Guide", "group " + N(g) + " out of order");
    last = s.second;
  }
}

}  // namespace tablegen
