// Chapters and stages: 50 chapters of one to three difficulties of five stages,
// 660 stages in chapter, difficulty and stage order.
#include <cmath>

#include "tools/tablegen/GenUtil.h"
#include "tools/tablegen/StageCurve.h"

namespace tablegen {

using namespace gen;

namespace {

// The two word lists give 20 * 20 = 400 place names, well above the 50 distinct names
// GenStageTables needs. Its retry loop depends on that margin, so shortening either list makes
// repeated draws more frequent, and fewer than 50 pairs would never let it finish.
const std::vector<std::string> kPlaceA = {"迷雾", "幽冥", "赤焰", "寒霜", "枯骨", "血月", "雷鸣", "落日", "深渊", "荒芜",
                                          "苍穹", "鬼哭", "沉睡", "腐朽", "星陨", "碧落", "黄泉", "紫竹", "断魂", "无尽"};
const std::vector<std::string> kPlaceB = {"森林", "古寺", "山谷", "荒原", "沼泽", "城堡", "峡谷", "湖畔", "废墟", "洞窟",
                                          "雪原", "神殿", "墓地", "高塔", "海岸", "竹林", "火山", "冰川", "石林", "渡口"};
const std::vector<std::string> kDescribe = {"传说这里曾是妖怪们的乐园，如今只剩下无尽的低语。",
                                            "浓雾终年不散，迷路的旅人再也没有回来。",
                                            "大地被烈火灼烧，空气里弥漫着硫磺的气味。",
                                            "夜幕降临时，亡者会从地底爬出游荡。",
                                            "古老的封印正在松动，强大的妖怪即将苏醒。",
                                            "这里的每一块石头都浸透了战士的鲜血。",
                                            "据说魔王曾在此地与众妖立下契约。",
                                            "寒风刺骨，连妖怪都不愿久留。"};
// One label per ten chapters, indexed by (c - 1) / 10: chapters 1 to 10 take the first, 41 to 50
// the fifth. More chapters would need more labels.
const std::vector<std::string> kReel = {"（初探）", "（试炼）", "（征伐）", "（险境）", "（炼狱）"};
const std::vector<std::string> kStrength = {"攻击凶猛", "防御坚固", "速度极快", "暴击致命", "生命顽强", "擅长群攻",
                                            "会施放诅咒", "能吸取生命"};
const std::vector<std::string> kWeakness = {"惧怕火焰", "畏惧光明", "行动迟缓", "防御薄弱", "不耐持久战", "害怕雷电",
                                            "容易被沉默", "生命较低"};
const std::vector<std::string> kArea = {"入口", "小径", "深处", "祭坛", "巢穴"};

struct Stage {
  int chapter, diff, stage;
  // Packs the position into decimal digits, so chapter 50, difficulty 3, stage 5 becomes 5035.
  // This works because difficulty and stage each stay in one digit; CheckStageTables takes the
  // code apart again with / 100, / 10 % 10 and % 10.
  int64_t code() const { return chapter * 100 + diff * 10 + stage; }
};

// The curve over the monster table: its weakest leader and weakest monster.
StageCurve CurveOf(const TableSet& t) {
  // Zero stands for "none found yet". It cannot clash with a real minimum because rows with HP of
  // zero or less are skipped below, and it is what StageCurve receives when a kind has no usable
  // row.
  double leader = 0, monster = 0;
  auto it = t.find("Excel_role");
  if (it != t.end())
    for (const Row& r : it->second.rows) {
      const std::string* hp = r.Get("HP");
      const std::string* isLeader = r.Get("Leader");
      int64_t v = 0;
      if (!hp || !ParseInt(*hp, v) || v <= 0) continue;
      // Binds to whichever minimum this row belongs to, so one comparison serves both. A row
      // without a Leader value counts as an ordinary monster.
      double& low = isLeader && *isLeader == "1" ? leader : monster;
      if (low == 0 || static_cast<double>(v) < low) low = static_cast<double>(v);
    }
  return StageCurve(leader, monster);
}

// The order of this list is a contract: a stage's index gives its key, 10001 + index, and its
// place on the reward curves. CheckStageTables rebuilds the same order from the chapter rows and
// compares it row by row.
std::vector<Stage> AllStages() {
  std::vector<Stage> s;
  for (int c = 1; c <= 50; ++c)
    for (int d = 1; d <= DiffNumOf(c); ++d)
      for (int k = 1; k <= 5; ++k) s.push_back({c, d, k});
  return s;
}

}  // namespace

// Excel_role has to be filled before this runs, because the boss curve is measured from it. All
// random choices come from the one rng, so adding, removing or moving a draw changes the values
// that later draws produce.
void GenStageTables(TableSet& t, Rng& rng) {
  // These references stay in use while further tables are created and rows are added, so TableSet
  // must not move its tables when it grows.
  Table& chapter = NewTable(t, "Excel_Chapter", "ChapterId", true);
  Table& battle = NewTable(t, "Excel_battle", "ChapterId", true);
  Table& embattle = NewTable(t, "Excel_Embattle", "ID", true);
  Table& unlock = NewTable(t, "Excel_Stage_Unlock", "Stage", false);

  // Roaming monsters: the species in quality order, a window that moves with the chapter.
  std::vector<Species> species = SpeciesOf(t);
  // The stable sort keeps species of equal quality in their incoming order, so the windows cut
  // from this list do not depend on how the library sorts ties.
  std::stable_sort(species.begin(), species.end(), [](const Species& a, const Species& b) { return a.quality < b.quality; });
  // Sized 51 so that a chapter number indexes it directly; slot 0 stays empty.
  std::vector<std::vector<int64_t>> roam(51);
  std::set<std::string> names;
  for (int c = 1; c <= 50; ++c) {
    size_t n = species.size();
    std::vector<int64_t>& list = roam[static_cast<size_t>(c)];
    if (n) {
      // Slides an eight-wide window from the weakest species to the strongest. With 100 species,
      // chapter 1 starts at 0, chapter 25 at 92 * 24 / 49 = 45 and chapter 50 at 92, so the last
      // window ends on the last species. Multiplying before dividing keeps the integer steps even.
      // With eight species or fewer the start stays 0.
      size_t start = (n - std::min<size_t>(n, 8)) * static_cast<size_t>(c - 1) / 49;
      int want = 4 + static_cast<int>(rng.Range(0, 2));
      // Repeated ids are drawn again until the list is long enough. The second condition ends the
      // loop when there are fewer species than wanted; without it a table of three species would
      // spin forever.
      while (static_cast<int>(list.size()) < want && list.size() < n) {
        // The clamp matters with fewer than eight species, where the window reaches past the end
        // and the surplus offsets fall on the last one.
        int64_t id = species[std::min(n - 1, start + static_cast<size_t>(rng.Range(0, 7)))].id;
        if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
      }
    }
    std::string name;
    // insert reports false for a name already used, which sends the loop back for a new pair, so
    // no two chapters share a name.
    do {
      name = Pick(rng, kPlaceA) + Pick(rng, kPlaceB);
    } while (!names.insert(name).second);
    // Eight scenes in rotation, with chapter 9 back at scene 1. The battle rows below repeat this
    // formula, so a stage is fought in its chapter's scene; change both together.
    int scene = 1 + static_cast<int>((c - 1) % 8);
    // MinBattlePower and the UnlockHp of the unlock row come from the same kUnlockHp entry, and
    // CheckStageTables holds both to it.
    Add(chapter, {{"ChapterId", N(c)},
                  {"ChapterName", name},
                  {"Describe", Pick(rng, kDescribe)},
                  {"Reel", kReel[static_cast<size_t>((c - 1) / 10)]},
                  {"DiffNum", N(DiffNumOf(c))},
                  {"MinBattlePower", N(kUnlockHp[c - 1])},
                  {"MonsterList", Join(list)},
                  {"IdleLineType", "1"},
                  {"BtnBg", "GameIdle_Icon_00" + N(1 + (c - 1) % 5)},
                  {"IdleSceneName", "scene_" + N(scene)},
                  {"IdleSkyName", c % 3 == 0 ? "Night" : "Day"},
                  {"BattleBG", "BTBG_0" + N(scene)}});
    Add(unlock, {{"Stage", N(c)}, {"UnlockHp", N(kUnlockHp[c - 1])}});
  }

  std::vector<Stage> stages = AllStages();
  // The index of the last stage, as a double so that f below runs from exactly 0 to exactly 1
  // without integer division.
  const double last = static_cast<double>(stages.size() - 1);
  const StageCurve curve = CurveOf(t);
  int64_t prevExp = 0, prevGold = 0;
  std::map<int64_t, std::string> nameOf;
  for (const Species& s : species) nameOf[s.id] = s.name;
  for (size_t i = 0; i < stages.size(); ++i) {
    const Stage& s = stages[i];
    double f = static_cast<double>(i) / last;
    int64_t key = 10001 + static_cast<int64_t>(i);
    // Geometric growth: Exp goes from 4 to 4 * 6000 = 24000 and Gold from 2 to 2 * 5000 = 10000.
    // The first row must stay at 4 and 2, which the check pins for stage 111. Taking the maximum
    // with the previous row keeps both columns from ever falling.
    int64_t exp = std::max(prevExp, static_cast<int64_t>(std::llround(4.0 * std::pow(6000.0, f))));
    int64_t gold = std::max(prevGold, static_cast<int64_t>(std::llround(2.0 * std::pow(5000.0, f))));
    prevExp = exp;
    prevGold = gold;
    // The two strings are parallel lists, type against amount: 200 pairs with gold and 100 with
    // exp. Stage 111 gives 2 * 60 * 1 and 4 * 60 * 1, written "120;240". Anything added to one
    // list must be added to the other at the same place.
    std::string rewardType = "200;100", rewardNum = N(gold * 60 * s.stage) + ";" + N(exp * 60 * s.stage);
    // A chapter's fifth stage also grants a scroll and some of item 300. The scroll changes at
    // chapters 10, 25 and 40; in GenSummons.cpp these ids draw from library 3, then 4, then a mix
    // of 3, 4 and 5, then 5.
    if (s.stage == 5) {
      int scroll = s.chapter < 10 ? 3041 : s.chapter < 25 ? 3042 : s.chapter < 40 ? 3045 : 3043;
      rewardType += ";" + N(scroll) + ";300";
      rewardNum += ";1;" + N(10 * s.diff);
    }
    // Replaces both lists, including the scroll just appended, so it has to come after the block
    // above. CheckStageTables expects these exact strings.
    if (s.code() == 115) {
      rewardType = "200;100;3078;300";
      rewardNum = "2000;8000;1;10";
    }
    const std::vector<int64_t>& list = roam[static_cast<size_t>(s.chapter)];
    // Each roaming monster gets an even chance until three are chosen, after which no further
    // draws are made. If none is picked the first one is used, so a chapter with roaming monsters
    // never has a stage without a drop.
    std::vector<int64_t> drop;
    for (int64_t id : list)
      if (drop.size() < 3 && rng.Range(0, 1) == 1) drop.push_back(id);
    if (drop.empty() && !list.empty()) drop.push_back(list.front());
    // Chapter 1 runs on 2, or 3 for stage 115, which the check pins. From chapter 2 the value
    // grows by 4 a chapter, from 68 to 260 at chapter 50.
    int64_t ftime = s.chapter == 1 ? (s.code() == 115 ? 3 : 2) : 60 + 4 * s.chapter;
    // Falls by 8 a chapter after the fifth, reaching 1440 at chapter 50. The start, the step and
    // the floor are all multiples of 4, which CheckStageTables demands of ItemFreq.
    int64_t freq = s.chapter <= 5 ? 1800 : std::max<int64_t>(1200, 1800 - 8 * (s.chapter - 5));
    int scene = 1 + (s.chapter - 1) % 8;
    // Bosstime climbs from 30 to 30 + 1318 / 3 = 469. Difficult adds 0 for stage 1, 1 for stages 2
    // to 4 and 2 for stage 5, so difficulty 3 ends at 5. The Stage text looks up the chapter's
    // name by row position, which relies on the chapter rows having been added in chapter order.
    Add(battle, {{"ChapterId", N(key)},
                 {"ChapterName", N(s.code())},
                 {"Exp", N(exp)},
                 {"Gold", N(gold)},
                 {"Bosstime", N(30 + 2 * static_cast<int64_t>(i) / 3)},
                 {"ftime", N(ftime)},
                 {"ItemFreq", N(freq)},
                 {"Rewardtype", rewardType},
                 {"RewardNum", rewardNum},
                 {"Difficult", N(std::min(5, s.diff + (s.stage + 1) / 3))},
                 {"Strength", Pick(rng, kStrength)},
                 {"Weekness", Pick(rng, kWeakness)},
                 {"BestDropType", N(s.stage)},
                 {"MonsterDrop", Join(drop)},
                 {"ItemLb", N(s.chapter * 10 + 1) + ";" + N(s.chapter * 10 + 2) + ";" + N(s.chapter * 10 + 3)},
                 {"ItemWT", "60;30;10"},
                 {"ChapterIcon", N(s.chapter) + "-" + N(s.stage)},
                 {"Stage", *chapter.rows[static_cast<size_t>(s.chapter - 1)].Get("ChapterName") + kArea[static_cast<size_t>(s.stage - 1)]},
                 {"scene", "scene_" + N(scene)}});
    std::vector<int64_t> pos;
    if (!list.empty()) {
      // The lead enemy rotates with the stage: with four roaming monsters, stage 5 returns to the
      // first. The two to four others are free draws and may repeat it or one another. The front
      // entry also supplies the boss name below.
      pos.push_back(list[static_cast<size_t>(s.stage - 1) % list.size()]);
      int more = 2 + static_cast<int>(rng.Range(0, 2));
      for (int k = 0; k < more; ++k) pos.push_back(Pick(rng, list));
    }
    std::string boss = pos.empty() ? "妖怪" : nameOf[pos.front()];
    // The numbers come from the curve alone, not from the monsters chosen above, which lets the
    // check recompute them without knowing the random draws.
    const BossStats b = curve.Boss(s.chapter, s.diff, s.stage);
    Add(embattle, {{"ID", N(key)},
                   {"Chapter", N(s.code())},
                   {"Name", boss},
                   {"HP", N(b.hp)},
                   {"Position", Join(pos)},
                   {"Skill", N(kBossSkill)},
                   {"Atk", N(b.atk)},
                   {"Def", N(b.def)},
                   {"Crt", N(b.crt)},
                   {"Spd", N(b.spd)}});
  }
}

// Fixed columns are compared with their rules, random ones are tested for properties such as range
// and existing ids. Each block is skipped when its table is null, so one absent table does not
// stop the others from being checked.
void CheckStageTables(const TableSet& t, Violations& v) {
  Check c(t, v);
  const Table* chapter = c.Tab("Excel_Chapter");
  const Table* battle = c.Tab("Excel_battle");
  const Table* embattle = c.Tab("Excel_Embattle");
  const Table* unlock = c.Tab("Excel_Stage_Unlock");

  if (unlock)
    for (size_t i = 0; i < unlock->rows.size() && i < 50; ++i) {
      c.Columns(*unlock, unlock->rows[i], {"Stage", "UnlockHp"});
      c.Is(*unlock, unlock->rows[i], "UnlockHp", N(kUnlockHp[i]));
    }

  // The stage list the chapters describe.
  std::vector<int64_t> codes;
  if (chapter) {
    // Pairs of chapter and required DiffNum. Other chapters are held to 1 to 3 here and, together,
    // to the total of 660 stages, which means 132 difficulties.
    const int64_t fixedDiff[6][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {50, 3}};
    for (const Row& r : chapter->rows) {
      c.Columns(*chapter, r, {"ChapterId", "ChapterName", "Describe", "Reel", "DiffNum", "MinBattlePower", "MonsterList",
                              "IdleLineType", "BtnBg", "IdleSceneName", "IdleSkyName", "BattleBG"});
      int64_t id = 0, diff = 0, power = 0;
      // This has to come first: id indexes kUnlockHp below and diff bounds the loop that lists
      // stages. A row failing either test adds no stage codes.
      if (!c.Int(*chapter, r, "ChapterId", 1, 50, &id) || !c.Int(*chapter, r, "DiffNum", 1, 3, &diff)) continue;
      for (const auto& fd : fixedDiff)
        if (fd[0] == id && diff != fd[1]) c.Fail(Check::Where(*chapter, r), "DiffNum should be " + N(fd[1]));
      if (c.Int(*chapter, r, "MinBattlePower", 0, int64_t{1} << 40, &power) && power != kUnlockHp[id - 1])
        c.Fail(Check::Where(*chapter, r), "MinBattlePower differs from the chapter's unlock threshold " + N(kUnlockHp[id - 1]));
      c.Is(*chapter, r, "IdleLineType", "1");
      c.Text(*chapter, r, "ChapterName");
      std::string sky = c.Get(r, "IdleSkyName");
      if (sky != "Day" && sky != "Night") c.Fail(Check::Where(*chapter, r), "IdleSkyName is neither Day nor Night");
      std::vector<int64_t> ids;
      if (c.Nums(*chapter, r, "MonsterList", ids)) {
        if (ids.empty()) c.Fail(Check::Where(*chapter, r), "no roaming monsters");
        for (int64_t m : ids) c.Monster(Check::Where(*chapter, r), m);
      }
      for (int d = 1; d <= diff; ++d)
        for (int s = 1; s <= 5; ++s) codes.push_back(id * 100 + d * 10 + s);
    }
    if (codes.size() != 660) c.Fail("Excel_Chapter", "difficulties give " + N(static_cast<int64_t>(codes.size())) + " stages, expected 660");
  }

  // Walks keys and codes in step with the rebuilt list and stops at the first mismatch, since one
  // lost or extra row would shift all that follow and repeat the same report. Without the chapter
  // table there are no codes to compare, so just the keys are tested.
  auto checkStages = [&](const Table* tab, const std::string& keyCol, const std::string& codeCol) {
    if (!tab) return;
    for (size_t i = 0; i < tab->rows.size(); ++i) {
      const Row& r = tab->rows[i];
      if (c.Get(r, keyCol) != N(10001 + static_cast<int64_t>(i))) {
        c.Fail(Check::Where(*tab, r), "stage keys are not 10001 upward in row order");
        return;
      }
      if (chapter && i < codes.size() && c.Get(r, codeCol) != N(codes[i])) {
        c.Fail(Check::Where(*tab, r), codeCol + " \"" + c.Get(r, codeCol) + "\" out of order, expected stage code " + N(codes[i]));
        return;
      }
    }
    if (chapter && tab->rows.size() != codes.size()) c.Fail(tab->name, "row count differs from the chapters' stages");
  };
  checkStages(battle, "ChapterId", "ChapterName");
  checkStages(embattle, "ID", "Chapter");

  if (battle) {
    for (const Row& r : battle->rows) {
      std::string w = Check::Where(*battle, r);
      c.Columns(*battle, r, {"ChapterId", "ChapterName", "Exp", "Gold", "Bosstime", "ftime", "ItemFreq", "Rewardtype",
                             "RewardNum", "Difficult", "Strength", "Weekness", "BestDropType", "MonsterDrop", "ItemLb",
                             "ItemWT", "ChapterIcon", "Stage", "scene"});
      for (const char* col : {"Exp", "Gold", "Bosstime", "ftime", "ItemFreq"}) c.Int(*battle, r, col, 1, int64_t{1} << 40);
      int64_t freq = 0;
      if (c.Int(*battle, r, "ItemFreq", 4, 1000000, &freq) && freq % 4 != 0) c.Fail(w, "ItemFreq not a multiple of 4");
      c.Int(*battle, r, "Difficult", 1, 5);
      c.Int(*battle, r, "BestDropType", 1, 5);
      std::vector<int64_t> ids, nums;
      if (c.Pair(*battle, r, "Rewardtype", "RewardNum", ids, nums))
        for (int64_t id : ids) c.Item(w, id);
      std::vector<int64_t> lb, wt;
      c.Pair(*battle, r, "ItemLb", "ItemWT", lb, wt);
      if (c.Nums(*battle, r, "MonsterDrop", ids))
        for (int64_t m : ids) c.Monster(w, m);
      int64_t code = 0;
      // Drops the difficulty digit: code 235 must show the icon text "2-5".
      if (ParseInt(c.Get(r, "ChapterName"), code))
        c.Is(*battle, r, "ChapterIcon", N(code / 100) + "-" + N(code % 10));
    }
    // These point into the table's own rows, which holds because the table is const and does not
    // change during the check.
    const Row* s111 = nullptr;
    const Row* s115 = nullptr;
    for (const Row& r : battle->rows) {
      if (c.Get(r, "ChapterName") == "111") s111 = &r;
      if (c.Get(r, "ChapterName") == "115") s115 = &r;
    }
    if (s111) {
      c.Is(*battle, *s111, "Exp", "4");
      c.Is(*battle, *s111, "Gold", "2");
    }
    if (s115) {
      c.Is(*battle, *s115, "ftime", "3");
      c.Is(*battle, *s115, "Rewardtype", "200;100;3078;300");
      c.Is(*battle, *s115, "RewardNum", "2000;8000;1;10");
    } else {
      c.Fail("Excel_battle", "stage 115 missing");
    }
  }

  if (embattle) {
    // Each difficulty's bosses rise stage by stage within a chapter and, from
    // last boss to last boss, chapter by chapter, and follow the curve. A
    // chapter's first boss may stand below the last one before it, and the
    // normal and hard bosses of a chapter stand above the next chapter's
    // first easy ones, so the table order is not one rise.
    const StageCurve curve = CurveOf(t);
    std::map<int64_t, int64_t> lastOfTrack;  // difficulty -> HP of its latest stage
    std::map<int64_t, int64_t> lastOfChapter;  // difficulty -> HP of its latest chapter's last stage
    for (const Row& r : embattle->rows) {
      std::string w = Check::Where(*embattle, r);
      c.Columns(*embattle, r, {"ID", "Chapter", "Name", "HP", "Position", "Skill", "Atk", "Def", "Crt", "Spd"});
      int64_t hp = 0, code = 0;
      if (ParseInt(c.Get(r, "Chapter"), code) && c.Int(*embattle, r, "HP", 1, int64_t{1} << 40, &hp)) {
        const int chap = static_cast<int>(code / 100), diff = static_cast<int>(code / 10 % 10),
                  stage = static_cast<int>(code % 10);
        // A difficulty seen for the first time starts at 0. Stage 1 is not compared, as a new
        // chapter may open lower than the last one closed. The value is stored even after a
        // failure, so the next row is measured against its real neighbour.
        int64_t& prev = lastOfTrack[diff];
        if (stage > 1 && hp <= prev) c.Fail(w, "boss power does not rise along its chapter");
        prev = hp;
        if (stage == 5) {
          // Compares chapter ends, such as 215 against 115. When a chapter lacks this difficulty
          // the older value stays, so the comparison reaches back to the latest chapter that has
          // it.
          int64_t& prevLast = lastOfChapter[diff];
          if (hp <= prevLast) c.Fail(w, "last boss power does not rise along its difficulty");
          prevLast = hp;
        }
        // Rebuilt from the current Excel_role, so changing monster HP after the stages were
        // generated can show up here as boss mismatches.
        const BossStats b = curve.Boss(chap, diff, stage);
        c.Is(*embattle, r, "HP", N(b.hp));
        c.Is(*embattle, r, "Atk", N(b.atk));
        c.Is(*embattle, r, "Def", N(b.def));
        c.Is(*embattle, r, "Spd", N(b.spd));
        c.Is(*embattle, r, "Crt", N(b.crt));
      }
      std::vector<int64_t> ids;
      if (c.Nums(*embattle, r, "Position", ids)) {
        if (ids.empty()) c.Fail(w, "empty enemy formation");
        for (int64_t m : ids) c.Monster(w, m);
      }
      c.Text(*embattle, r, "Name");
      int64_t sk = 0;
      if (c.Int(*embattle, r, "Skill", 1, 6999, &sk) && !c.HasOrAbsent("Excel_skill", N(sk))) c.Fail(w, "skill " + N(sk) + " not in Excel_skill");
    }
    // The two ends of the table are pinned to constants as well as to the curve. The guard is
    // needed because front and back are undefined on an empty vector.
    if (!embattle->rows.empty()) {
      c.Is(*embattle, embattle->rows.front(), "HP", N(kFirstBossHp));
      c.Is(*embattle, embattle->rows.back(), "HP", N(kLastBossHp));
    }
  }
}

}  // namespace tablegen
