// Monsters, skills and buffs.
//
// Roster: 10001-10214 are the collectible species; a fixed set of them has a
// variant form at id + 1000; 12001-12012 are the protagonist forms. Every
// species carries a team skill, a combo or advanced skill, a special skill from
// quality 3 and an awakening skill from quality 2; skill ids follow the
// species number so that each skill belongs to one monster.
#include <cmath>

#include "tools/tablegen/GenUtil.h"

namespace tablegen {

using namespace gen;

namespace {

// Must equal the sum of kQualityCount: 14 + 58 + 48 + 46 + 30 + 18 = 214. The generator indexes
// the quality list once for each species.
constexpr int kSpecies = 214;
constexpr int kLeaders = 12;
// Species up to this number have a combo skill whose id is the species number; later ones have an
// advanced skill at 2000 + n instead.
constexpr int kCombos = 150;

// Quality counts of the 214 species (1 white … 6 flash gold).
constexpr int kQualityCount[6] = {14, 58, 48, 46, 30, 18};

// Every fourth species from 3 to 211 has a variant, which makes 53. Of the listed numbers, 1, 2,
// 82 and 136 come on top, for 57 variants in total.
bool HasVariant(int n) {
  return n == 1 || n == 2 || n == 67 || n == 82 || n == 136 || n == 187 || n == 207 || n % 4 == 3;
}

const std::vector<std::string> kPrefix = {"赤", "炎", "幽", "冥", "青", "玄", "霜", "雷", "影", "血", "金", "银", "苍",
                                          "紫", "夜", "月", "风", "云", "岩", "骨", "魇", "烛", "镜", "铃", "雾", "墨",
                                          "灰", "碧", "狂", "寂", "焚", "荒", "蚀", "孤", "朱", "白", "黑", "暗", "烬"};
// Indexed by category - 1, so the empty list for category 10 has to stay as a placeholder. Nothing
// may be picked from it; protagonist names come from a fixed list in GenMonsterTables.
const std::vector<std::vector<std::string>> kCore = {
    {"麒麟", "白泽", "凤凰", "朱雀", "玄武", "九婴", "穷奇", "饕餮"},  // 1 legend
    {"鸦", "鹰", "蝠", "雀", "天狗", "鸮", "隼", "鹫"},                 // 2 flying
    {"龙", "蛟", "螭", "虬", "龙蜥", "蛟鲛", "应龙", "角龙"},           // 3 dragon
    {"鬼", "魂", "魅", "灯鬼", "怨灵", "缢鬼", "伞鬼", "无面"},         // 4 ghost
    {"尸", "骨", "僵尸", "骷髅", "尸将", "骨兵", "枯骨", "腐尸"},       // 5 undead
    {"魔", "罗刹", "夜叉", "修罗", "魔将", "邪神", "恶魔", "魔童"},     // 6 demon
    {"灵", "精", "仙", "木魅", "花灵", "水精", "山魈", "石灵"},         // 7 spirit
    {"妖", "魇", "狐", "蛇妖", "蛛妖", "猫妖", "画皮", "狸"},           // 8 fiend
    {"狼", "虎", "熊", "犬", "猫", "豹", "獾", "猿"},                   // 9 beast
    {},                                                                 // 10 protagonist
    {"傀儡", "镜妖", "纸人", "铃铛", "琴魂", "面具", "书灵", "铜偶"},   // 11 other
};
// The empty entries let a name end at its core. Repeating them gives them more places in the list
// to be picked from.
const std::vector<std::string> kSuffix = {"", "", "", "子", "王", "姬", "丸", "童子", "大将", "法师", "武者", "公主", "君"};

const std::vector<std::string> kQuoteA = {"吾之獠牙", "这片黑暗", "月光之下", "魔王大人", "千年的沉睡", "一缕残魂",
                                          "燃尽的灰烬", "山林深处", "古老的契约", "风中的铃声"};
const std::vector<std::string> kQuoteB = {"只为魔王大人而战！", "终将吞噬一切。", "谁也逃不掉。", "请下令吧。",
                                          "让我再次苏醒。", "还记得当年的约定。", "会为你照亮前路。",
                                          "不容任何人践踏。", "正等待着猎物。", "从未向谁低头。"};
const std::vector<std::string> kLoreA = {"传说它诞生于", "据说它栖息在", "古书记载它来自", "人们常在",
                                         "最早的目击者称它出没于"};
const std::vector<std::string> kLoreB = {"荒废的古寺", "无人的山谷", "沉没的城池", "雷雨之夜的墓地", "迷雾笼罩的湖畔",
                                         "深不见底的洞窟", "燃烧的战场", "寂静的竹林", "结冰的河面", "倒塌的城楼"};
// Each clause opens with its own comma and ends with a full stop, because AddRole joins the three
// lore parts without adding anything between them.
const std::vector<std::string> kLoreC = {"，性情暴躁，见者无不退避。", "，平日安静，一旦发怒便天地变色。",
                                         "，喜欢收集闪亮的东西。", "，只听从强者的号令。", "，以吞食月光为生。",
                                         "，曾与魔王并肩作战。", "，守护着一件无人知晓的宝物。",
                                         "，每逢月圆之夜便会现身。"};

const std::vector<std::string> kSkillHead = {"烈焰", "冥火", "雷霆", "寒霜", "暗影", "血月", "狂风", "碎岩", "幽魂",
                                             "灵光", "毒牙", "怒涛", "星陨", "魔瞳", "骨刺", "鬼哭", "天火", "夜袭",
                                             "妖雾", "破军", "噬魂", "镜花", "铁壁", "疾风"};
const std::vector<std::string> kSkillTail = {"斩", "击", "爪", "咆哮", "之怒", "护盾", "结界", "连击", "冲锋", "之舞",
                                             "风暴", "裂地", "吞噬", "诅咒", "之息", "乱舞"};

// Draws again until the name is new to used. A category offers at most 39 prefixes x 8 cores x 11
// distinct suffixes = 3432 names, far above the 214 needed. A list too small for the demand would
// keep the loop from ending.
std::string MonsterNameFor(Rng& rng, int category, std::set<std::string>& used) {
  for (;;) {
    const auto& cores = kCore[static_cast<size_t>(category - 1)];
    std::string name = Pick(rng, kPrefix) + Pick(rng, cores) + Pick(rng, kSuffix);
    if (used.insert(name).second) return name;
  }
}

// Tries a short name first and a longer two-head form when that one is taken. The short form
// allows only 24 x 16 = 384 names, fewer than the skills that need one, so the long form is
// required for the loop to end.
std::string SkillNameFor(Rng& rng, std::set<std::string>& used) {
  for (;;) {
    std::string name = Pick(rng, kSkillHead) + Pick(rng, kSkillTail);
    if (used.insert(name).second) return name;
    name = Pick(rng, kSkillHead) + "·" + Pick(rng, kSkillHead) + Pick(rng, kSkillTail);
    if (used.insert(name).second) return name;
  }
}

// The sign of param tells a raise from a reduction in types 6 to 9. An icon of "null" is literal
// text for the cell, not a null pointer.
struct Buff {
  int id, type, param, turns;
  const char* icon;
};
constexpr Buff kBuffs[18] = {
    {1, 1, 0, 1, "Buff_102"},     {2, 2, 0, 1, "Buff_101"},     {3, 3, -5, 3, "Buff_103"},
    {4, 4, 10, 2, "null"},        {5, 5, 10, 2, "null"},        {6, 6, 10, 2, "Buff_206"},
    {7, 7, 100, 3, "Buff_207"},   {8, 8, -10, 2, "Buff_108"},   {9, 9, 10, 2, "Buff_209"},
    {10, 10, 5, 2, "Buff_210"},   {11, 11, -10, 3, "Buff_111"}, {12, 3, -10, 3, "Buff_103"},
    {13, 3, -20, 3, "Buff_103"},  {14, 7, -100, 1, "Buff_107"}, {15, 7, -300, 1, "Buff_107"},
    {16, 8, -200, 1, "Buff_108"}, {17, 1, 0, 10, "Buff_102"},   {18, 1, 0, 3, "Buff_102"},
};

// The name depends on the type and, for some types, on the parameter. Buffs 3, 12 and 13 share
// type 3, but only buff 13 with -20 reaches the stronger poison name. Type 11 is served by the
// default case.
std::string BuffName(const Buff& b) {
  switch (b.type) {
    case 1: return "缴械";
    case 2: return "沉默";
    case 3: return b.param <= -20 ? "剧毒" : "中毒";
    case 4: return "专注";
    case 5: return "缚足";
    case 6: return b.param >= 0 ? "攻击提升" : "攻击降低";
    case 7: return b.param >= 0 ? "防御提升" : "防御降低";
    case 8: return b.param >= 0 ? "速度提升" : "速度降低";
    case 9: return b.param >= 0 ? "暴击提升" : "暴击降低";
    case 10: return "再生";
    default: return "流血";
  }
}

// The amount is printed without its sign, since the wording already says whether the value rises
// or falls. Buff 15 with type 7, -300 and one turn reads as defence lowered by 300 points for 1
// turn.
std::string BuffText(const Buff& b) {
  std::string n = std::to_string(b.param < 0 ? -b.param : b.param), t = std::to_string(b.turns);
  switch (b.type) {
    case 1: return "目标的攻击只能造成1点伤害，持续" + t + "回合";
    case 2: return "目标无法释放技能，持续" + t + "回合";
    case 3: return "每回合开始时损失总生命的" + n + "%，持续" + t + "回合";
    case 4: return "命中提升" + n + "点，持续" + t + "回合";
    case 5: return "行动受阻，速度降低" + n + "点，持续" + t + "回合";
    case 6: return std::string(b.param >= 0 ? "攻击提升" : "攻击降低") + n + "点，持续" + t + "回合";
    case 7: return std::string(b.param >= 0 ? "防御提升" : "防御降低") + n + "点，持续" + t + "回合";
    case 8: return std::string(b.param >= 0 ? "速度提升" : "速度降低") + n + "点，持续" + t + "回合";
    case 9: return std::string(b.param >= 0 ? "暴击提升" : "暴击降低") + n + "点，持续" + t + "回合";
    case 10: return "每回合开始时恢复总生命的" + n + "%，持续" + t + "回合";
    default: return "每回合开始时流失总生命的" + n + "%，持续" + t + "回合";
  }
}

// Kinds of skill rows, by what they do on the squad screen.
enum class Kind { Combo, Team, Advanced, Special, Enemy, Tower, Relic, Awaken };

// One skill row still to be generated. A combo of "0" means that the skill has no partners. The
// position of kind in its enum plus 1 is written to skillstyle, so reordering the enum changes the
// table.
struct SkillSpec {
  int id;
  Kind kind;
  std::string combo = "0";
};

// Entry i belongs to skill 4901 + i, so the list needs one name for each id from 4901 to 4920. The
// item master takes these names over for the relic items.
const std::vector<std::string> kRelicNames = {
    "噬魂魔镜", "冥王权杖", "血玉指环", "幽冥灯笼", "雷鸣战鼓", "霜华古剑", "赤焰战旗", "玄铁护符", "月影之冠", "骨龙号角",
    "千魂宝珠", "黑曜法典", "风神羽扇", "碎星战锤", "妖狐面具", "鬼火香炉", "苍龙鳞甲", "紫金葫芦", "夜叉之角", "魔王之印"};

// Combo, relic and awakening skills state a condition, while the remaining kinds state their
// probability. The buff number is 1-based and 0 means none, hence the - 1 when kBuffs is indexed.
std::string SkillText(Rng& rng, Kind kind, int ap, int buff, int prob) {
  static const std::vector<std::string> target = {"敌方单体", "敌方全体", "敌方一列", "随机两名敌人", "敌方生命最低的目标"};
  std::string s;
  switch (kind) {
    case Kind::Combo: s = "与指定妖怪同时上阵时触发，对"; break;
    case Kind::Relic: s = "魔王装备后生效，对"; break;
    case Kind::Awaken: s = "妖力觉醒后解锁，对"; break;
    default: s = "有[f42525]" + std::to_string(prob) + "%[-]几率对"; break;
  }
  s += Pick(rng, target) + "造成[f42525]" + std::to_string(ap) + "%[-]的伤害";
  if (buff > 0) s += "，并附加[ffd700]" + BuffName(kBuffs[buff - 1]) + "[-]效果";
  return s + "。";
}

// Fills one skill row from its kind, its id and random draws. Conditional draws are skipped when
// their condition fails, so a change of kind or an added draw shifts the random values of the rows
// after it.
void GenSkillRow(Table& tab, Rng& rng, const SkillSpec& s, std::set<std::string>& names) {
  int id = s.id;
  bool support = s.kind == Kind::Team || s.kind == Kind::Relic;
  int ap = s.kind == Kind::Awaken ? static_cast<int>(rng.Range(200, 320)) : static_cast<int>(rng.Range(110, 240));
  // Skill 4 has a fixed strength that CheckMonsterTables demands. The value is replaced after the
  // draw, so the random sequence is the same as without the exception.
  if (id == 4) ap = 190;
  int prob = s.kind == Kind::Enemy || s.kind == Kind::Tower ? 30 : static_cast<int>(rng.Range(5, 35));
  // A buff is attached when a draw from 0 to 2 gives 0; otherwise the 0 stands for no buff.
  int buff = rng.Range(0, 2) == 0 ? static_cast<int>(rng.Range(1, 18)) : 0;
  // Upper end of the stat bonuses. The lower end is a third of it in whole numbers, so combo
  // skills draw from 20 to 60, awakening skills from 26 to 80 and relics from 33 to 100.
  int bonus = s.kind == Kind::Combo ? 60 : s.kind == Kind::Awaken ? 80 : s.kind == Kind::Relic ? 100 : 30;
  auto add = [&](bool on) { return on ? N(rng.Range(bonus / 3, bonus)) : std::string("0"); };
  // Combo, awakening and relic skills always get an attack bonus; the others get one on a coin
  // flip. When this is false, the four bonus cells are "0" and cause no draws.
  bool anyBonus = s.kind == Kind::Combo || s.kind == Kind::Awaken || s.kind == Kind::Relic || rng.Range(0, 1) == 1;
  // Relics take their fixed name and leave names untouched; other kinds draw one that no earlier
  // row has.
  std::string name = s.kind == Kind::Relic ? kRelicNames[static_cast<size_t>(id - 4901)] : SkillNameFor(rng, names);
  // Derived from the id, not drawn, so it stays put when the random sequence changes. Skill 1001
  // gives 7007 % 60 = 47 and thus JN_148. Relics use their own id instead.
  std::string icon = "JN_" + N(s.kind == Kind::Relic ? id : 101 + (id * 7) % 60);
  std::string fx = "tx_" + N(101 + (id * 11) % 60);
  // A braced list is evaluated from left to right, so the order of the cells is also the order of
  // the draws. Effect numbers stay in separate ranges: 101 to 160 attack, 161 to 200 damage, 201
  // to 220 RcrEffect and 301 to 318 buff.
  Row& r = Add(tab, {
                        {"skillid", N(id)},
                        {"skillname", name},
                        {"Skilldetel", SkillText(rng, s.kind, ap, buff, prob)},
                        {"SkillIcon", icon},
                        {"combo", s.combo},
                        {"addAT", add(anyBonus)},
                        {"addDEF", add(anyBonus && rng.Range(0, 1) == 1)},
                        {"addSP", add(anyBonus && rng.Range(0, 2) == 0)},
                        {"addCRI", add(anyBonus && rng.Range(0, 2) == 0)},
                        {"probability", N(prob)},
                        {"AtkEffect", fx},
                        {"DmgEffect", support && rng.Range(0, 3) == 0 ? "null" : "tx_" + N(161 + (id * 13) % 40)},
                        {"RcrEffect", rng.Range(0, 4) == 0 ? "tx_" + N(201 + id % 20) : "null"},
                        {"BGColor", N(s.kind == Kind::Awaken ? rng.Range(1, 4) : rng.Range(0, 3) == 0 ? rng.Range(1, 4) : 0)},
                        {"Chaos", rng.Range(0, 3) == 0 ? "1" : "0"},
                        {"addAp", N(ap)},
                        {"buff", N(buff)},
                        {"BuffEffect", buff ? "tx_" + N(300 + buff) : "null"},
                        {"actionlimit", N(rng.Range(0, 2))},
                        {"addHPtype", N(rng.Range(0, 2))},
                        {"addHp", N(rng.Range(0, 3) == 0 ? rng.Range(5, 30) : 0)},
                        {"condition", N(rng.Range(0, 3))},
                        {"conditionType", N(rng.Range(0, 2))},
                        {"skillstyle", N(static_cast<int>(s.kind) + 1)},
                        {"skilltype", N(rng.Range(1, 4))},
                    });
  // Remark is present on these rows alone, which is why the check passes it as an extra column.
  // Skill 4001 is the one enemy skill that gets it.
  if (s.kind == Kind::Relic || s.kind == Kind::Tower || id == 4001) r.Set("Remark", s.kind == Kind::Relic ? "宝具技能" : "敌方专用");
}

// Growth of one monster: class-1 base, base per class 2-10 and growth per class 1-10.
struct Growth {
  int64_t hp;
  // The arrays are indexed by class number, so the low entries stay unused; the class-1 base is
  // kept in hp.
  int64_t base[11];  // [2..10]
  int64_t grow[11];  // [1..10]
  int64_t up[10];    // [1..9]
};

// Scales the curve of the first species to another class-1 base. With hp 2600 the ratios give back
// 4484 for class 2, 807933 for class 10 and a class-1 growth of 29.
Growth MakeGrowth(Rng& rng, double hp) {
  // Ratios of the first species: class-2 base 4484 over 2600, class-10 base 807933.
  const double toClass2 = 4484.0 / 2600.0;
  // Eight equal steps lead from class 2 to class 10, so the factor is the eighth root of the total
  // ratio, about 1.91 per class.
  const double perClass = std::pow(807933.0 / 4484.0, 1.0 / 8.0);
  Growth g{};
  g.hp = static_cast<int64_t>(std::llround(hp));
  for (int c = 2; c <= 10; ++c) g.base[c] = std::llround(hp * toClass2 * std::pow(perClass, c - 2));
  double grow1 = hp * 29.0 / 2600.0;
  for (int c = 1; c <= 10; ++c) g.grow[c] = std::llround(grow1 * std::pow(perClass, c - 1));
  // The class-up value is 4, 5, 6 or 7 percent of the next class's base. For the first species,
  // class 1 to 2 gives between 179 and 314.
  for (int c = 1; c <= 9; ++c) g.up[c] = std::llround(static_cast<double>(g.base[c + 1]) * (0.04 + 0.01 * static_cast<double>(rng.Range(0, 3))));
  // Keep every column rising from class to class even after rounding.
  for (int c = 3; c <= 10; ++c) g.base[c] = std::max(g.base[c], g.base[c - 1] + 1);
  // Class 2 is compared with hp because base[1] is left at 0. CheckMonsterTables likewise treats
  // HP as the base of class 1.
  g.base[2] = std::max(g.base[2], g.hp + 1);
  for (int c = 2; c <= 10; ++c) g.grow[c] = std::max(g.grow[c], g.grow[c - 1] + 1);
  return g;
}

// The 50 columns a role row must have: 14 fixed ones, 9 bases, 10 growths, 9 class-ups and 8 for
// skills and stats. AddRole sets the same names, so a column has to be added or renamed in both
// places.
const std::vector<std::string> kRoleColumns = [] {
  std::vector<std::string> c = {"MonsterId", "MonsterName", "Number", "Quality", "Category", "Leader", "Limite",
                                "MonsterFlash", "Evolution", "MonsterIcon", "MonsterModel", "Quotes", "Recorded", "HP"};
  for (int k = 2; k <= 10; ++k) c.push_back("Lvl" + std::to_string(k) + "Base");
  for (int k = 1; k <= 10; ++k) c.push_back("Lvl" + std::to_string(k) + "Grow");
  for (int k = 1; k <= 9; ++k) c.push_back("Lvl" + std::to_string(k) + "Up");
  for (const char* s : {"Skill1", "Skill2", "Skill3", "Skill4", "Attack", "Defense", "Speed", "Critical"}) c.push_back(s);
  return c;
}();

// Filled by position in GenMonsterTables, so reordering the fields would silently move values
// between those of compatible type. A 0 in skill marks an empty slot.
struct RoleSpec {
  int64_t id;
  std::string name, number;
  int quality, category;
  bool leader, flash, evolved;
  Growth g;
  int64_t skill[4];
  int limite;
};

// Writes one monster row. Texts and battle stats are drawn here, so a variant gets its own quote,
// lore and stats even though its spec starts as a copy of the base form.
void AddRole(Table& tab, Rng& rng, const RoleSpec& s) {
  Row r;
  r.Set("MonsterId", N(s.id));
  r.Set("MonsterName", s.name);
  r.Set("Number", s.number);
  r.Set("Quality", N(s.quality));
  r.Set("Category", N(s.category));
  r.Set("Leader", s.leader ? "1" : "0");
  r.Set("Limite", N(s.limite));
  r.Set("MonsterFlash", s.flash ? "1" : "0");
  r.Set("Evolution", s.evolved ? "1" : "0");
  r.Set("MonsterIcon", "MI_" + N(s.id));
  r.Set("MonsterModel", "SP_" + N(s.id));
  r.Set("Quotes", "「" + Pick(rng, kQuoteA) + "，" + Pick(rng, kQuoteB) + "」");
  r.Set("Recorded", Pick(rng, kLoreA) + Pick(rng, kLoreB) + Pick(rng, kLoreC));
  r.Set("HP", N(s.g.hp));
  for (int c = 2; c <= 10; ++c) r.Set("Lvl" + N(c) + "Base", N(s.g.base[c]));
  for (int c = 1; c <= 10; ++c) r.Set("Lvl" + N(c) + "Grow", N(s.g.grow[c]));
  for (int c = 1; c <= 9; ++c) r.Set("Lvl" + N(c) + "Up", N(s.g.up[c]));
  for (int k = 0; k < 4; ++k) r.Set("Skill" + N(k + 1), N(s.skill[k]));
  double q = s.quality;
  // Attack is 12 percent of the class-1 HP plus a draw that weighs more with quality. Monster
  // 10001 gets 312 plus 5 to 15.
  r.Set("Attack", N(std::llround(static_cast<double>(s.g.hp) * 0.12 + q * static_cast<double>(rng.Range(5, 15)))));
  r.Set("Defense", N(std::llround(static_cast<double>(s.g.hp) * 0.08 + q * static_cast<double>(rng.Range(3, 10)))));
  // Quality lifts the whole range: quality 6 gives a speed of 110 to 150 and a critical value of
  // 17 to 27.
  r.Set("Speed", N(rng.Range(80, 120) + s.quality * 5));
  r.Set("Critical", N(rng.Range(5, 15) + s.quality * 2));
  tab.rows.push_back(std::move(r));
}

}  // namespace

// Builds the species one by one while collecting their variants and skills, then writes the
// variants and the protagonists. The skill rows come last, after sorting. Monsters and skills
// share one random sequence, so a draw added early changes what follows.
void GenMonsterTables(TableSet& t, Rng& rng) {
  Table& role = NewTable(t, "Excel_role", "MonsterId", true);
  Table& skill = NewTable(t, "Excel_skill", "skillid", true);
  Table& buff = NewTable(t, "Excel_buff", "buffid", true);

  // Qualities and categories of the species.
  std::vector<int> quality;
  for (int q = 1; q <= 6; ++q)
    for (int k = 0; k < kQualityCount[q - 1]; ++k) quality.push_back(q);
  Shuffle(rng, quality);
  // Swaps the first white entry found to the front. After that quality[0] is 1 and no further swap
  // happens, so the quality counts stay as given.
  for (size_t i = 1; i < quality.size(); ++i)
    if (quality[0] != 1 && quality[i] == 1) std::swap(quality[0], quality[i]);  // the first species is white
  std::vector<int> category(kSpecies + 1);
  for (int n = 1; n <= kSpecies; ++n) {
    int c = static_cast<int>(rng.Range(1, 10));
    // Category 10 is reserved for protagonist forms, so a draw of 10 becomes 11.
    category[static_cast<size_t>(n)] = c == 10 ? 11 : c;
  }
  // Legends are rare and high: a low legend becomes a beast.
  for (int n = 1; n <= kSpecies; ++n)
    if (category[static_cast<size_t>(n)] == 1 && quality[static_cast<size_t>(n - 1)] < 4) category[static_cast<size_t>(n)] = 9;

  std::vector<SkillSpec> skills;
  std::vector<RoleSpec> variants;
  std::set<std::string> names;
  // Class-1 HP by quality before variation. The draw below scales it by 0.90 to 1.10, so a white
  // species lands between 2340 and 2860 after rounding to tens.
  static const int kQualityHp[6] = {2600, 3300, 4300, 5600, 7400, 9800};
  for (int n = 1; n <= kSpecies; ++n) {
    int q = quality[static_cast<size_t>(n - 1)];
    int cat = category[static_cast<size_t>(n)];
    double hp = n == 1 ? 2600.0 : kQualityHp[q - 1] * (0.9 + 0.01 * static_cast<double>(rng.Range(0, 20)));
    hp = std::round(hp / 10.0) * 10.0;
    // The last value is Limite: 1 for quality 6, 2 for 5, 3 for 4 and 5 below that. A species
    // never has the evolved flag; that belongs to the variants.
    RoleSpec s{10000 + n, MonsterNameFor(rng, cat, names), Pad3(n), q, cat, false, q == 6, false,
               MakeGrowth(rng, hp), {}, q >= 6 ? 1 : q == 5 ? 2 : q == 4 ? 3 : 5};
    if (n == 1) {  // the anchor species
      // Sets the four figures CheckMonsterTables compares exactly, so they do not depend on how
      // the floating-point powers round.
      s.g.hp = 2600;
      s.g.grow[1] = 29;
      s.g.base[2] = 4484;
      s.g.base[10] = 807933;
    }
    // Skill ids are the species number plus an offset for the kind. Species 5 at quality 3 gets
    // 1005, 5, 3005 and 6005; species 200 at the same quality gets 1200, 2200, 3200 and 6200.
    s.skill[0] = 1000 + n;
    s.skill[1] = n <= kCombos ? n : 2000 + n;
    s.skill[2] = q >= 3 ? 3000 + n : 0;
    s.skill[3] = q >= 2 ? 6000 + n : 0;
    skills.push_back({1000 + n, Kind::Team});
    if (n <= kCombos) {
      std::string combo;
      // The combos of species 40 and 136 are fixed; the others are drawn below.
      if (n == 40) {
        combo = "10040,10086,10089";
      } else if (n == 136) {
        combo = "10136,10199";
      } else {
        // The list starts with the species itself, so the duplicate test also keeps it from
        // becoming its own partner. One or two others follow, and they may be species whose rows
        // are not written yet.
        std::vector<int64_t> partners = {10000 + n};
        int extra = static_cast<int>(rng.Range(1, 2));
        while (static_cast<int>(partners.size()) < 1 + extra) {
          int64_t p = 10000 + rng.Range(1, kSpecies);
          bool dup = false;
          for (int64_t x : partners) dup = dup || x == p;
          if (!dup) partners.push_back(p);
        }
        combo = Join(partners, ',');
      }
      skills.push_back({n, Kind::Combo, combo});
    } else {
      skills.push_back({2000 + n, Kind::Advanced});
    }
    if (q >= 3) skills.push_back({3000 + n, Kind::Special});
    if (q >= 2) skills.push_back({6000 + n, Kind::Awaken});
    AddRole(role, rng, s);
    if (HasVariant(n)) {
      // The variant copies the base form, including its skill ids, and so adds no skill rows of
      // its own. Quality rises by one up to 6, and the growth is made anew from 115 percent of the
      // HP: 2600 becomes 2990.
      RoleSpec v = s;
      v.id = 11000 + n;
      v.name = "真·" + s.name;
      v.number = N(2000 + n);
      v.quality = std::min(6, q + 1);
      v.flash = v.quality == 6;
      v.evolved = true;
      v.limite = v.quality >= 6 ? 1 : v.quality == 5 ? 2 : 3;
      v.g = MakeGrowth(rng, std::round(static_cast<double>(s.g.hp) * 1.15 / 10.0) * 10.0);
      // The variants of species 1 and 2 get awakening skills of their own, numbered just past
      // 6214, the last id the species scheme can reach. Species 1 is white and has none to pass
      // on.
      if (n == 1) v.skill[3] = 6215;
      if (n == 2) v.skill[3] = 6216;
      // Kept back until the species loop is done, so that the rows run through 10xxx, 11xxx and
      // 12xxx in ascending order.
      variants.push_back(v);
    }
  }
  skills.push_back({6215, Kind::Awaken});
  skills.push_back({6216, Kind::Awaken});
  for (const RoleSpec& v : variants) AddRole(role, rng, v);
  static const char* kLeaderNames[kLeaders] = {"魔王·赤焰", "魔王·幽月", "魔王·苍雷", "魔王·霜牙", "魔王·夜刃", "魔王·血瞳",
                                               "魔王·玄甲", "魔王·紫冥", "魔王·金翼", "魔王·烬骨", "魔王·镜心", "魔王·黑曜"};
  for (int k = 1; k <= kLeaders; ++k) {
    // Protagonists have quality 4, category 10 and a class-1 HP from 5100 to 6200. Only the team
    // and awakening slots are filled, with ids 1301 to 1312 and 5001 to 5012, clear of the species
    // skills.
    RoleSpec s{12000 + k, kLeaderNames[k - 1], N(1000 + k), 4, 10, true, false, false,
               MakeGrowth(rng, 5000.0 + 100.0 * k), {1300 + k, 0, 0, 5000 + k}, 1};
    skills.push_back({1300 + k, Kind::Team});
    skills.push_back({5000 + k, Kind::Awaken});
    AddRole(role, rng, s);
  }
  for (int id = 4001; id <= 4010; ++id) skills.push_back({id, Kind::Enemy});
  for (int id = 4501; id <= 4505; ++id) skills.push_back({id, Kind::Tower});
  for (int id = 4901; id <= 4920; ++id) skills.push_back({id, Kind::Relic});
  // Sorting must come before the rows are generated: it sets the row order and also which skill
  // receives which random draws. The ids are distinct, so the result does not hang on sort
  // stability.
  std::sort(skills.begin(), skills.end(), [](const SkillSpec& a, const SkillSpec& b) { return a.id < b.id; });
  // A set separate from the monster names, so a skill and a monster do not compete for the same
  // text.
  std::set<std::string> skillNames;
  for (const SkillSpec& s : skills) GenSkillRow(skill, rng, s, skillNames);

  for (const Buff& b : kBuffs)
    Add(buff, {{"buffid", N(b.id)},
               {"bufftype", N(b.type)},
               {"buffparameter", N(b.param)},
               {"turns", N(b.turns)},
               {"BuffIcon", b.icon},
               {"BuffName", BuffName(b)},
               {"Description", BuffText(b)}});
}

void CheckMonsterTables(const TableSet& t, Violations& v) {
  Check c(t, v);
  const Table* role = c.Tab("Excel_role");
  const Table* skill = c.Tab("Excel_skill");
  const Table* buff = c.Tab("Excel_buff");

  if (buff) {
    // Compares by position, so row i has to be buff i + 1. SkillText relies on the same order when
    // it looks up kBuffs. The two bounds keep the index inside both the table and the array.
    for (size_t i = 0; i < buff->rows.size() && i < 18; ++i) {
      const Row& r = buff->rows[i];
      const Buff& b = kBuffs[i];
      c.Columns(*buff, r, {"buffid", "bufftype", "buffparameter", "turns", "BuffIcon", "BuffName", "Description"});
      c.Is(*buff, r, "buffid", N(b.id));
      c.Is(*buff, r, "bufftype", N(b.type));
      c.Is(*buff, r, "buffparameter", N(b.param));
      c.Is(*buff, r, "turns", N(b.turns));
      c.Is(*buff, r, "BuffIcon", b.icon);
    }
  }

  if (skill) {
    const std::vector<std::string> cols = {"skillid", "skillname", "Skilldetel", "SkillIcon", "combo", "addAT", "addDEF",
                                           "addSP", "addCRI", "probability", "AtkEffect", "DmgEffect", "RcrEffect",
                                           "BGColor", "Chaos", "addAp", "buff", "BuffEffect", "actionlimit", "addHPtype",
                                           "addHp", "condition", "conditionType", "skillstyle", "skilltype"};
    for (const Row& r : skill->rows) {
      std::string w = Check::Where(*skill, r);
      c.Columns(*skill, r, cols, {"Remark"});
      int64_t id = 0;
      if (!c.Int(*skill, r, "skillid", 1, 6216, &id)) continue;
      // The gap lies between the last relic skill, 4920, and the protagonist awakening skills,
      // which start above 5000.
      if ((id > 4920 && id < 5000)) c.Fail(w, "skill id outside every skill range");
      c.Text(*skill, r, "skillname");
      c.Text(*skill, r, "Skilldetel");
      c.Int(*skill, r, "probability", 0, 100);
      c.Int(*skill, r, "BGColor", 0, 4);
      c.Int(*skill, r, "Chaos", 0, 1);
      for (const char* col : {"addAT", "addDEF", "addSP", "addCRI", "addAp"}) c.Int(*skill, r, col, 0, 1000000);
      int64_t b = 0;
      // A buff of 0 means none and needs no row. The lookup is also left out when Excel_buff
      // itself is not available.
      if (c.Int(*skill, r, "buff", 0, 18, &b) && b > 0 && buff && !c.Has("Excel_buff", N(b)))
        c.Fail(w, "buff " + N(b) + " not in Excel_buff");
      std::string combo = c.Get(r, "combo");
      if (combo != "0") {
        // Combo skills use the species number as their id, so partners on a higher id point to a
        // skill of another kind.
        if (id > 999) c.Fail(w, "combo partners on a skill outside the combo range");
        for (const auto& p : Split(combo, ',')) {
          int64_t m = 0;
          // Variants and protagonists cannot be combo partners: the id has to lie between 10001
          // and 10999 before the monster is looked up.
          if (!ParseInt(p, m) || m <= 10000 || m >= 11000) {
            c.Fail(w, "combo partner \"" + p + "\" is not a collectible monster id");
          } else {
            c.Monster(w, m);
          }
        }
      }
    }
    for (int64_t id : {int64_t{4}, int64_t{4001}, int64_t{6216}})
      if (!c.Has("Excel_skill", N(id))) c.Fail("Excel_skill", "skill " + N(id) + " missing");
    for (int64_t id = 4501; id <= 4505; ++id)
      if (!c.Has("Excel_skill", N(id))) c.Fail("Excel_skill", "tower skill " + N(id) + " missing");
    for (int64_t id = 4901; id <= 4920; ++id)
      if (!c.Has("Excel_skill", N(id))) c.Fail("Excel_skill", "relic skill " + N(id) + " missing");
    if (const Row* r = c.Find("Excel_skill", "4")) c.Is(*skill, *r, "addAp", "190");
  }

  if (role) {
    int leaders = 0, gallery = 0;
    for (const Row& r : role->rows) {
      std::string w = Check::Where(*role, r);
      c.Columns(*role, r, kRoleColumns);
      int64_t id = 0, q = 0, cat = 0;
      // A row without a usable id is skipped and counts neither as protagonist nor as gallery
      // monster.
      if (!c.Int(*role, r, "MonsterId", 10001, 12999, &id)) continue;
      c.Int(*role, r, "Quality", 1, 6, &q);
      c.Int(*role, r, "Category", 1, 11, &cat);
      c.Int(*role, r, "Limite", 1, 5);
      c.Int(*role, r, "MonsterFlash", 0, 1);
      c.Int(*role, r, "Evolution", 0, 1);
      c.Text(*role, r, "MonsterName");
      c.Is(*role, r, "MonsterIcon", "MI_" + N(id));
      c.Is(*role, r, "MonsterModel", "SP_" + N(id));
      bool leader = id > 12000;
      c.Is(*role, r, "Leader", leader ? "1" : "0");
      if (leader) {
        ++leaders;
        if (cat != 10) c.Fail(w, "protagonist form not of category 10");
        // Number is tied to the id by a different offset per group: 12012 gives 1012 here, and
        // variant 11001 gives 2001 below.
        c.Is(*role, r, "Number", N(id - 11000));
      } else {
        ++gallery;
        if (cat == 10) c.Fail(w, "category 10 on a monster that is no protagonist form");
        if (id > 11000 && id < 12000) {
          // A variant's base form sits exactly 1000 below it, so 11067 needs 10067.
          if (!c.Has("Excel_role", N(id - 1000))) c.Fail(w, "variant without its base form " + N(id - 1000));
          c.Is(*role, r, "Number", N(id - 9000));
        } else if (id < 11000) {
          c.Is(*role, r, "Number", Pad3(id - 10000));
        } else {
          c.Fail(w, "monster id outside 10xxx, 11xxx and 12xxx");
        }
      }
      // Growth rises from class to class.
      int64_t prevBase = 0, prevGrow = 0;
      // Class 1 has its base in the HP column. Starting from 0 lets class 1 pass with a value of
      // at least 1. An unreadable cell ends the loop, since later classes would have no valid
      // predecessor to compare with.
      for (int k = 1; k <= 10; ++k) {
        std::string bc = k == 1 ? "HP" : "Lvl" + N(k) + "Base";
        int64_t b = 0, g = 0;
        if (!c.Int(*role, r, bc, 1, int64_t{1} << 40, &b) || !c.Int(*role, r, "Lvl" + N(k) + "Grow", 1, int64_t{1} << 40, &g)) break;
        if (b <= prevBase || g <= prevGrow) c.Fail(w, "base or growth does not rise at class " + N(k));
        prevBase = b;
        prevGrow = g;
      }
      for (int k = 1; k <= 4; ++k) {
        int64_t s = 0;
        // A 0 is an empty slot, as with low-quality species, and needs neither a range nor a row.
        if (!c.Int(*role, r, "Skill" + N(k), 0, 6999, &s) || s == 0) continue;
        // The fourth slot takes awakening skills and the first three take the others. Relic
        // skills, 4901 to 4920, fit no slot because they belong to equipment and not to a monster.
        bool ok = k == 4 ? (s >= 5000 && s <= 6999) : (s >= 1 && s <= 4900);
        if (!ok) c.Fail(w, "Skill" + N(k) + " " + N(s) + " outside its slot's skill range");
        if (skill && !c.Has("Excel_skill", N(s))) c.Fail(w, "skill " + N(s) + " not in Excel_skill");
      }
    }
    // Lower bounds, not exact counts: the generator makes 12 protagonist forms and 214 + 57 = 271
    // gallery monsters.
    if (leaders < 3) c.Fail("Excel_role", "fewer than three protagonist forms");
    if (gallery < 200) c.Fail("Excel_role", "fewer than 200 gallery monsters");
    // The growth ratios in MakeGrowth are taken from this monster, so a change to its figures has
    // to be made there, in the generator's fixed values and here.
    if (const Row* r = c.Find("Excel_role", "10001")) {
      c.Is(*role, *r, "HP", "2600");
      c.Is(*role, *r, "Lvl1Grow", "29");
      c.Is(*role, *r, "Lvl2Base", "4484");
      c.Is(*role, *r, "Lvl10Base", "807933");
    } else {
      c.Fail("Excel_role", "monster 10001 missing");
    }
    if (const Row* r = c.Find("Excel_role", "12012")) {
      c.Is(*role, *r, "Leader", "1");
      c.Is(*role, *r, "Number", "1012");
    } else {
      c.Fail("Excel_role", "protagonist form 12012 missing");
    }
  }
}

}  // namespace tablegen
