/*
 * Supplies constants that the program refers to by name, and constexpr tests that sort a numeric
 * id into its kind. A record type has one constant for each key and an array, kFields or kAll,
 * that repeats those constants in order, so code can reach a single field or walk through them
 * all. Item ids and skill ids overlap in number, so a caller has to know which sort it holds
 * before it picks a test. Short names such as Shop or Login recur in another namespace with a
 * different type and value, so they need their qualifier.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The shared vocabulary: the text keys under which records, player-state
// attributes and screens are stored, small numeric enumerations, item and
// skill id ranges, prices, limits, colour tags and widget anchor paths.
// Everything here is a constant.
namespace game {

// Screen names; each value equals its name. "LoadRes" has no controller.
// Names beginning with "Wnd" are windows.
namespace CtrlName {
inline constexpr std::string_view Achievement = "Achievement";
inline constexpr std::string_view Active = "Active";
inline constexpr std::string_view ArenaPvp = "ArenaPvp";
inline constexpr std::string_view Battle = "Battle";
inline constexpr std::string_view BattleSquad = "BattleSquad";
inline constexpr std::string_view BlackShop = "BlackShop";
inline constexpr std::string_view BuyDiamonds = "BuyDiamonds";
inline constexpr std::string_view Compound = "Compound";
inline constexpr std::string_view GameIdle = "GameIdle";
inline constexpr std::string_view Guide = "Guide";
inline constexpr std::string_view LeaderSkill = "LeaderSkill";
// Code that walks kAll to create or look up controllers meets this name too and has to skip it.
inline constexpr std::string_view LoadRes = "LoadRes";
inline constexpr std::string_view Loading = "Loading";
inline constexpr std::string_view Login = "Login";
inline constexpr std::string_view Main = "Main";
inline constexpr std::string_view Monster = "Monster";
inline constexpr std::string_view MonsterDetails = "MonsterDetails";
inline constexpr std::string_view MonsterFired = "MonsterFired";
inline constexpr std::string_view MonsterGallery = "MonsterGallery";
inline constexpr std::string_view MonsterList = "MonsterList";
inline constexpr std::string_view MonsterTransfer = "MonsterTransfer";
inline constexpr std::string_view Notice = "Notice";
inline constexpr std::string_view Public = "Public";
inline constexpr std::string_view PvpMain = "PvpMain";
inline constexpr std::string_view RankingPvp = "RankingPvp";
inline constexpr std::string_view RegNickName = "RegNickName";
inline constexpr std::string_view Register = "Register";
inline constexpr std::string_view SelFloor = "SelFloor";
inline constexpr std::string_view SelLevel = "SelLevel";
inline constexpr std::string_view SelMonster = "SelMonster";
inline constexpr std::string_view SelServer = "SelServer";
inline constexpr std::string_view Shop = "Shop";
inline constexpr std::string_view Strengthen = "Strengthen";
inline constexpr std::string_view Summon = "Summon";
inline constexpr std::string_view TowerMain = "TowerMain";
// First of the 34 window names, which stand after the other 35 both here and in kAll. IsWindow
// goes by the prefix and not by this position, so a window whose name lacks "Wnd" is treated as an
// ordinary screen.
inline constexpr std::string_view WndBatchBuy = "WndBatchBuy";
inline constexpr std::string_view WndBatchUse = "WndBatchUse";
inline constexpr std::string_view WndBattleTips = "WndBattleTips";
inline constexpr std::string_view WndBestDrop = "WndBestDrop";
inline constexpr std::string_view WndBreakChapter = "WndBreakChapter";
inline constexpr std::string_view WndBreakUp = "WndBreakUp";
inline constexpr std::string_view WndClassUp = "WndClassUp";
inline constexpr std::string_view WndComPreview = "WndComPreview";
inline constexpr std::string_view WndCompoundRecipe = "WndCompoundRecipe";
inline constexpr std::string_view WndDiamondSummon = "WndDiamondSummon";
inline constexpr std::string_view WndExchangeAward = "WndExchangeAward";
inline constexpr std::string_view WndExpend = "WndExpend";
inline constexpr std::string_view WndExploreResult = "WndExploreResult";
inline constexpr std::string_view WndFirstCharge = "WndFirstCharge";
inline constexpr std::string_view WndGetReward = "WndGetReward";
inline constexpr std::string_view WndGiftBox = "WndGiftBox";
inline constexpr std::string_view WndGoldSummon = "WndGoldSummon";
inline constexpr std::string_view WndLeaderStrengthen = "WndLeaderStrengthen";
inline constexpr std::string_view WndMessageBox = "WndMessageBox";
inline constexpr std::string_view WndMonsterFilter = "WndMonsterFilter";
inline constexpr std::string_view WndMonthCard = "WndMonthCard";
inline constexpr std::string_view WndPackage = "WndPackage";
inline constexpr std::string_view WndPackageExpand = "WndPackageExpand";
inline constexpr std::string_view WndRankingPvpRule = "WndRankingPvpRule";
inline constexpr std::string_view WndSetting = "WndSetting";
inline constexpr std::string_view WndSignIn = "WndSignIn";
inline constexpr std::string_view WndStrengthen = "WndStrengthen";
inline constexpr std::string_view WndSummonList = "WndSummonList";
inline constexpr std::string_view WndTowerAudio = "WndTowerAudio";
inline constexpr std::string_view WndTowerEvent = "WndTowerEvent";
inline constexpr std::string_view WndTowerExplore = "WndTowerExplore";
inline constexpr std::string_view WndTowerPackage = "WndTowerPackage";
inline constexpr std::string_view WndWinningStreak = "WndWinningStreak";
inline constexpr std::string_view WndWorldRanking = "WndWorldRanking";

// The count must equal the number of names. A larger one leaves empty views at the end, which
// IsWindow classes as no window; a smaller one doesn't compile. A new screen needs its constant
// and its place here, or loops over kAll pass it by.
inline constexpr std::array<std::string_view, 69> kAll = {
    Achievement, Active, ArenaPvp, Battle,
    BattleSquad, BlackShop, BuyDiamonds, Compound,
    GameIdle, Guide, LeaderSkill, LoadRes,
    Loading, Login, Main, Monster,
    MonsterDetails, MonsterFired, MonsterGallery, MonsterList,
    MonsterTransfer, Notice, Public, PvpMain,
    RankingPvp, RegNickName, Register, SelFloor,
    SelLevel, SelMonster, SelServer, Shop,
    Strengthen, Summon, TowerMain, WndBatchBuy,
    WndBatchUse, WndBattleTips, WndBestDrop, WndBreakChapter,
    WndBreakUp, WndClassUp, WndComPreview, WndCompoundRecipe,
    WndDiamondSummon, WndExchangeAward, WndExpend, WndExploreResult,
    WndFirstCharge, WndGetReward, WndGiftBox, WndGoldSummon,
    WndLeaderStrengthen, WndMessageBox, WndMonsterFilter, WndMonthCard,
    WndPackage, WndPackageExpand, WndRankingPvpRule, WndSetting,
    WndSignIn, WndStrengthen, WndSummonList, WndTowerAudio,
    WndTowerEvent, WndTowerExplore, WndTowerPackage, WndWinningStreak,
    WndWorldRanking,
};

// substr shortens instead of throwing when the name has fewer than three characters, so "" and
// "Wn" simply give false. The comparison is case-sensitive, and "wndShop" gives false too.
constexpr bool IsWindow(std::string_view name) { return name.substr(0, 3) == "Wnd"; }
}  // namespace CtrlName

// Keys of the player-state attribute map. Four stored keys differ from their
// names: UserID "uid", Section "section", Session "session", LstNotice "Notice".
namespace GameAttributeName {
inline constexpr std::string_view Audio = "Audio";
inline constexpr std::string_view ChapterInfo = "ChapterInfo";
inline constexpr std::string_view CurIdlePonit = "CurIdlePonit";
inline constexpr std::string_view DicUserAllMonster = "DicUserAllMonster";
inline constexpr std::string_view EmbattleInfo = "EmbattleInfo";
inline constexpr std::string_view Gallery = "Gallery";
inline constexpr std::string_view ItemExpBook = "ItemExpBook";
inline constexpr std::string_view ItemGoldBook = "ItemGoldBook";
inline constexpr std::string_view ItemMagicBox = "ItemMagicBox";
inline constexpr std::string_view ItemProp = "ItemProp";
inline constexpr std::string_view ItemReel = "ItemReel";
inline constexpr std::string_view ItemStone = "ItemStone";
inline constexpr std::string_view LeaderSkillList = "LeaderSkillList";
// The stored key "Notice" is also the text of CtrlName::Notice. One names an attribute and the
// other a screen, and their being equal means nothing, so neither constant should be used for the
// other.
inline constexpr std::string_view LstNotice = "Notice";
inline constexpr std::string_view LstUserAllMonster = "LstUserAllMonster";
inline constexpr std::string_view Section = "section";
inline constexpr std::string_view SelectServer = "SelectServer";
inline constexpr std::string_view Session = "session";
inline constexpr std::string_view UserGameData = "UserGameData";
inline constexpr std::string_view UserID = "uid";
inline constexpr std::string_view UserName = "UserName";
inline constexpr std::string_view chgConfID = "chgConfID";
inline constexpr std::string_view orderID = "orderID";
inline constexpr std::string_view roleCTime = "roleCTime";

// Lists the stored keys, so a walk over it meets "uid" and "session", not "UserID" and "Session".
inline constexpr std::array<std::string_view, 24> kAll = {
    Audio, ChapterInfo, CurIdlePonit, DicUserAllMonster, EmbattleInfo, Gallery, ItemExpBook, ItemGoldBook,
    ItemMagicBox, ItemProp, ItemReel, ItemStone, LeaderSkillList, LstNotice, LstUserAllMonster, Section,
    SelectServer, Session, UserGameData, UserID, UserName, chgConfID, orderID, roleCTime,
};
}  // namespace GameAttributeName

// Fields of the player record, in record order.
namespace GameDataType {
inline constexpr std::string_view NickName = "NickName";
inline constexpr std::string_view ContinousLogin = "ContinousLogin";
inline constexpr std::string_view Gold = "Gold";
inline constexpr std::string_view Diamond = "Diamond";
inline constexpr std::string_view Experience = "Experience";
inline constexpr std::string_view Vit = "Vit";
inline constexpr std::string_view SoulNum = "SoulNum";
// This is the exponent of the gold summon price: at 0 a summon costs 3000, at 1 it costs 6000 and
// at 3 it costs 24000, with Init_Gold_Summon_Price as the base.
inline constexpr std::string_view GetEggByGoldNum = "GetEggByGoldNum";
inline constexpr std::string_view LearningPhase = "LearningPhase";
inline constexpr std::string_view IsVip = "IsVip";
inline constexpr std::string_view TotalRefund = "TotalRefund";
inline constexpr std::string_view BackPackLimit = "BackPackLimit";
inline constexpr std::string_view GuaJiLimit = "GuaJiLimit";
inline constexpr std::string_view HeroOnCallLimit = "HeroOnCallLimit";
inline constexpr std::string_view HeroLimit = "HeroLimit";
inline constexpr std::string_view VitLimit = "VitLimit";
inline constexpr std::string_view DiamondCost = "DiamondCost";
inline constexpr std::string_view RiceRoll = "RiceRoll";
inline constexpr std::string_view PvpPoint = "PvpPoint";
inline constexpr std::string_view DiscountInfo = "DiscountInfo";

// The order is part of the meaning, since it is the record's own: Gold is at index 2 and Diamond
// at index 3. A field put in the middle moves the later ones and has to match the record.
inline constexpr std::array<std::string_view, 20> kFields = {
    NickName, ContinousLogin, Gold,     Diamond,   Experience, Vit,     SoulNum,     GetEggByGoldNum, LearningPhase, IsVip,
    TotalRefund, BackPackLimit, GuaJiLimit, HeroOnCallLimit, HeroLimit, VitLimit, DiamondCost, RiceRoll, PvpPoint, DiscountInfo,
};
}  // namespace GameDataType

// Fields of the tower record, in record order.
namespace TowerStruct {
inline constexpr std::string_view userID = "userID";
inline constexpr std::string_view fiendLv = "fiendLv";
inline constexpr std::string_view fiendNum = "fiendNum";
inline constexpr std::string_view maxFloor = "maxFloor";
inline constexpr std::string_view currentFloor = "currentFloor";
inline constexpr std::string_view achieveFloor = "achieveFloor";
inline constexpr std::string_view progress = "progress";
inline constexpr std::string_view redSoul = "redSoul";
inline constexpr std::string_view purpleSoul = "purpleSoul";
inline constexpr std::string_view greenSoul = "greenSoul";
inline constexpr std::string_view yellowSoul = "yellowSoul";
inline constexpr std::string_view diamondSoul = "diamondSoul";
inline constexpr std::string_view titanSoul = "titanSoul";
inline constexpr std::string_view collectSoul = "collectSoul";
inline constexpr std::string_view collectStart = "collectStart";
inline constexpr std::string_view eventID = "eventID";
inline constexpr std::string_view eventTimeStart = "eventTimeStart";
inline constexpr std::string_view soulSpeeder = "soulSpeeder";
// Starts with a capital while the other tower keys start with small letters. Keys are texts, so
// "climbTowerVoucher" would be a different key.
inline constexpr std::string_view ClimbTowerVoucher = "ClimbTowerVoucher";

// The six fields from redSoul to titanSoul stand together at indices 7 to 12, so a loop over them
// has to end before collectSoul at 13.
inline constexpr std::array<std::string_view, 19> kFields = {
    userID,     fiendLv,     fiendNum,    maxFloor,     currentFloor, achieveFloor,   progress,
    redSoul,    purpleSoul,  greenSoul,   yellowSoul,   diamondSoul,  titanSoul,      collectSoul,
    collectStart, eventID,   eventTimeStart, soulSpeeder, ClimbTowerVoucher,
};
}  // namespace TowerStruct

// Fields of an owned monster, in record order.
namespace UserMonsterType {
inline constexpr std::string_view UCID = "UCID";
inline constexpr std::string_view MonsterID = "MonsterID";
inline constexpr std::string_view MonsterLevel = "MonsterLevel";
inline constexpr std::string_view MonsterClass = "MonsterClass";
inline constexpr std::string_view WakeUpLevel = "WakeUpLevel";
inline constexpr std::string_view BreakUp = "BreakUp";
inline constexpr std::string_view StrongLevel = "StrongLevel";
inline constexpr std::string_view IsLeader = "IsLeader";
inline constexpr std::string_view LeaderSkillID = "LeaderSkillID";
inline constexpr std::string_view Attack = "Attack";
inline constexpr std::string_view Defend = "Defend";
inline constexpr std::string_view Speed = "Speed";
// The key text has the same spelling as the constant, so a lookup under "Critical" would ask for a
// different key.
inline constexpr std::string_view Critcal = "Critcal";

inline constexpr std::array<std::string_view, 13> kFields = {
    UCID, MonsterID, MonsterLevel, MonsterClass, WakeUpLevel, BreakUp, StrongLevel,
    IsLeader, LeaderSkillID, Attack, Defend, Speed, Critcal,
};
}  // namespace UserMonsterType

// Fields of a game section, in record order.
namespace SectionType {
inline constexpr std::string_view SectionID = "SectionID";
inline constexpr std::string_view SectionName = "SectionName";
inline constexpr std::string_view SectionStatus = "SectionStatus";
inline constexpr std::string_view ChatServer = "ChatServer";
inline constexpr std::string_view AppServer = "AppServer";
inline constexpr std::string_view SectionDate = "SectionDate";
inline constexpr std::string_view IsRegSec = "IsRegSec";

inline constexpr std::array<std::string_view, 7> kFields = {
    SectionID, SectionName, SectionStatus, ChatServer, AppServer, SectionDate, IsRegSec,
};
}  // namespace SectionType

// Keys of a login notice, also its keys in the login reply.
namespace NoticeType {
// These texts are tied to the login reply, where a notice carries the same keys, so renaming one
// here stops it from being found there.
inline constexpr std::string_view content = "content";
inline constexpr std::string_view enddate = "enddate";
inline constexpr std::string_view noticeId = "noticeId";
inline constexpr std::string_view startdate = "startdate";
inline constexpr std::string_view stat = "stat";
inline constexpr std::string_view title = "title";

inline constexpr std::array<std::string_view, 6> kFields = {content, enddate, noticeId, startdate, stat, title};
}  // namespace NoticeType

// Fields of the idle point.
namespace WarType {
inline constexpr std::string_view Chapter = "Chapter";
inline constexpr std::string_view WarID = "WarID";
inline constexpr std::string_view CurTime = "CurTime";
inline constexpr std::string_view IsFirst = "IsFirst";
inline constexpr std::string_view IdleRun = "IdleRun";
inline constexpr std::string_view RewardRun = "RewardRun";

inline constexpr std::array<std::string_view, 6> kFields = {Chapter, WarID, CurTime, IsFirst, IdleRun, RewardRun};
}  // namespace WarType

// Fields of one chapter-progress entry.
namespace ChapterInfoType {
inline constexpr std::string_view Chapter = "Chapter";
inline constexpr std::string_view Easy = "Easy";
inline constexpr std::string_view NormalAndHard = "NormalAndHard";

inline constexpr std::array<std::string_view, 3> kFields = {Chapter, Easy, NormalAndHard};
}  // namespace ChapterInfoType

// Keys of the squads record: "default" names the active squad.
// ("default" is a C++ keyword, so its constant is spelled Default.)
namespace EmbattleType {
// Its value is a reference and not a squad: reading the active squad takes two steps, first
// "default" and then the entry it names.
inline constexpr std::string_view Default = "default";
inline constexpr std::string_view s1 = "s1";
inline constexpr std::string_view s2 = "s2";
inline constexpr std::string_view s3 = "s3";

inline constexpr std::array<std::string_view, 4> kFields = {Default, s1, s2, s3};
// Leaves out Default, so a loop over the squads doesn't take the name of the active one for a
// fourth squad.
inline constexpr std::array<std::string_view, 3> kSquads = {s1, s2, s3};
}  // namespace EmbattleType

// Battle kinds.
namespace BattleStateType {
inline constexpr int OneFight = 1;
inline constexpr int PvpFight = 2;
inline constexpr int TowerBossFight = 3;
inline constexpr int TowerFiendFight = 4;
inline constexpr int TowerEventFight = 5;
inline constexpr int ArenaPvpFight = 6;
}  // namespace BattleStateType

// Values of the item table's group column.
namespace ItemGroupType {
inline constexpr int IdlePackage = 1;
inline constexpr int ResPackage = 2;
inline constexpr int TowerPackage = 3;
inline constexpr int LeaderPackage = 4;
}  // namespace ItemGroupType

// The "type" parameter of the shop purchase request.
namespace BuyShopType {
// These numbers go to the server as they stand, so they are part of the protocol and can't be
// reordered on this side alone.
inline constexpr int RmbShop = 1;
inline constexpr int PvpShop = 2;
inline constexpr int OtherShop = 3;
}  // namespace BuyShopType

// Row ids of the feature-unlock table.
namespace OpenFuncType {
// These are ids and not positions: the first one is 7, so they can't index a zero-based list
// directly. They must keep step with the rows of the unlock table.
inline constexpr int GetIdleReward = 7;
inline constexpr int LeaderSkill = 8;
inline constexpr int Strengthen = 9;
inline constexpr int ClassUp = 10;
inline constexpr int Compound = 11;
inline constexpr int RankingPvp = 12;
inline constexpr int SignIn = 13;
inline constexpr int Shop = 14;
inline constexpr int BlackShop = 15;
}  // namespace OpenFuncType

// Scene of the channel role report.
namespace ASceneValueType {
// Here 0 is a real value, unlike in the battle and shop kinds, which start at 1, so a number left
// at zero would be reported as a login.
inline constexpr int Login = 0;
inline constexpr int CreateRole = 1;
inline constexpr int RoleUp = 2;
inline constexpr int ExitGame = 3;
}  // namespace ASceneValueType

// Summon prices. A gold summon costs Init_Gold_Summon_Price * 2^GetEggByGoldNum.
inline constexpr int Diamond_One_Summon_Price = 60;
// Ten at once cost 40 less than ten single summons, 560 against 10 * 60 = 600, so this price can't
// be derived from the single one.
inline constexpr int Diamond_Ten_Summon_Price = 560;
// Doubling reaches the limit of a 32-bit int quickly: 3000 * 2^19 is 1572864000 and fits, 3000 *
// 2^20 is 3145728000 and doesn't. A caller that can meet a count of 20 has to compute in 64 bits.
inline constexpr int Init_Gold_Summon_Price = 3000;

// Limits of monster growth and of the adventure map.
inline constexpr int Max_ClassLevel = 10;
inline constexpr int Max_BreakUp = 9;
inline constexpr int Max_StrongLevel = 30;
// Separate from Max_StrongLevel, 11 against 30, so a check for one can't use the other.
inline constexpr int Max_LeaderStrongLevel = 11;
inline constexpr int Max_ChapterNum = 50;
inline constexpr int Max_DiffNum = 3;
inline constexpr int Max_SectionNum = 5;
inline constexpr int Max_IdleDropNum = 10;
inline constexpr int Max_EmbattleNum = 20;
// This is a class level, so it is measured on the scale that ends at Max_ClassLevel, 10. It is not
// a break-up count, although it has Max_BreakUp close by.
inline constexpr int BreakUp_Need_ClassLevel = 5;

// Item and currency ids. Ids below 10000 are items, ids above 10000 monsters.
inline constexpr int Item_Experience = 100;
// The ids from 100 to 801 in this group lie outside the ranges declared below, so the item range
// tests are false for them and each has to be compared on its own.
inline constexpr int Item_Gold = 200;
inline constexpr int Item_Diamond = 300;
inline constexpr int Item_SoulStone = 400;
inline constexpr int RICEROLL_ID = 500;
inline constexpr int Item_VitPoint = 550;
inline constexpr int Item_SoulSpeeder = 650;
inline constexpr int VIT_LIMIT_ID = 660;
inline constexpr int GUAJI_LIMIT_ID = 670;
inline constexpr int BACKPACK_LIMIT_ID = 680;
inline constexpr int MONSTER_LIMIT_ID = 690;
inline constexpr int Item_PvpPoint = 700;
inline constexpr int Item_TowerVoucher = 801;
// This id also lies in the stone range: IsStoneId(4018) is true. Code that treats it specially has
// to test for it before the general stone case.
inline constexpr int Item_MagicCrystal = 4018;

// Item id ranges. Magic boxes and leader skills include both bounds; the other
// kinds exclude the lower bound and include the upper one.
inline constexpr int MAGICBOX_LOW = 600;
inline constexpr int MAGICBOX_HIGH = 605;
inline constexpr int EXPBOOK_LOW = 1000;
inline constexpr int EXPBOOK_HIGH = 2000;
// The same number as EXPBOOK_HIGH. Since the lower bound is excluded, 2000 is an exp book only and
// gold books start with 2001; 3000 and 4000 pass from one kind to the next in the same way.
inline constexpr int GOLDBOOK_LOW = 2000;
inline constexpr int GOLDBOOK_HIGH = 3000;
inline constexpr int REEL_LOW = 3000;
inline constexpr int REEL_HIGH = 4000;
inline constexpr int STONE_LOW = 4000;
inline constexpr int STONE_HIGH = 4020;
// SKILL_LEADER_MIN and SKILL_LEADER_MAX below have the same two values, but both pairs are typed
// separately, so moving one range leaves the other behind.
inline constexpr int LEADERSKILL_LOW = 4901;
inline constexpr int LEADERSKILL_HIGH = 4920;
inline constexpr int PROP_LOW = 5000;
inline constexpr int PROP_HIGH = 5050;

// Both ends count, so 600 and 605 are boxes, six ids in all. With the strict lower test that the
// books use, 600 would be lost.
constexpr bool IsMagicBoxId(int64_t id) { return id >= MAGICBOX_LOW && id <= MAGICBOX_HIGH; }
constexpr bool IsExpBookId(int64_t id) { return id > EXPBOOK_LOW && id <= EXPBOOK_HIGH; }
constexpr bool IsGoldBookId(int64_t id) { return id > GOLDBOOK_LOW && id <= GOLDBOOK_HIGH; }
constexpr bool IsReelId(int64_t id) { return id > REEL_LOW && id <= REEL_HIGH; }
// False for 4000, which IsReelId accepts, and true from 4001 to 4020.
constexpr bool IsStoneId(int64_t id) { return id > STONE_LOW && id <= STONE_HIGH; }
constexpr bool IsLeaderSkillId(int64_t id) { return id >= LEADERSKILL_LOW && id <= LEADERSKILL_HIGH; }
// True from 5001 to 5050. The same numbers also pass IsAwakenSkill, so the result means something
// only for an id that is known to be an item's.
constexpr bool IsPropId(int64_t id) { return id > PROP_LOW && id <= PROP_HIGH; }

// Skill id ranges, bounds included.
inline constexpr int SKILL_COMBO_MIN = 1;
inline constexpr int SKILL_COMBO_MAX = 999;
// The four ranges from 1000 to 4900 follow one another without a gap. IsNormalSkill relies on that
// and tests only the first and last bound, so a new kind placed between them would count as
// normal.
inline constexpr int SKILL_TEAM_MIN = 1000;
inline constexpr int SKILL_TEAM_MAX = 1999;
inline constexpr int SKILL_MONOMER_MIN = 2000;
inline constexpr int SKILL_MONOMER_MAX = 2999;
inline constexpr int SKILL_ADVANCED_MIN = 3000;
inline constexpr int SKILL_ADVANCED_MAX = 3999;
inline constexpr int SKILL_ENEMY_MIN = 4000;
inline constexpr int SKILL_ENEMY_MAX = 4900;
inline constexpr int SKILL_LEADER_MIN = 4901;
// From 4921 to 4999 no skill range applies, so the four skill tests are all false there, as they
// are for 0 and below.
inline constexpr int SKILL_LEADER_MAX = 4920;
inline constexpr int SKILL_AWAKEN_MIN = 5000;
inline constexpr int SKILL_AWAKEN_MAX = 6999;

constexpr bool IsComboSkill(int64_t id) { return id >= SKILL_COMBO_MIN && id <= SKILL_COMBO_MAX; }
// Team, monomer, advanced and enemy skills form one class on the monster screens.
constexpr bool IsNormalSkill(int64_t id) { return id >= SKILL_TEAM_MIN && id <= SKILL_ENEMY_MAX; }
constexpr bool IsLeaderSkill(int64_t id) { return id >= SKILL_LEADER_MIN && id <= SKILL_LEADER_MAX; }
// Takes in 5000, unlike IsPropId, whose lower bound is the same number but excluded.
constexpr bool IsAwakenSkill(int64_t id) { return id >= SKILL_AWAKEN_MIN && id <= SKILL_AWAKEN_MAX; }

// Complete opening colour tags; the next "[-]" closes them.
inline constexpr std::string_view COLOR_ITEM_GREEN = "[AFE32A]";
// Used as a prefix: this tag, the text "0/3" and "[-]" together give "[E83C1A]0/3[-]". A length
// counted on that string includes both tags.
inline constexpr std::string_view COLOR_ITEM_RED = "[E83C1A]";

// The first two levels of a panel's widget paths.
inline constexpr std::string_view Anchor_Top_Panel = "Anchor_Top/Panel";
// None of these paths ends in a slash, so one has to be put in before a child's name: this
// constant, "/" and "Title" give "Anchor_TopLeft/Panel/Title".
inline constexpr std::string_view Anchor_TopLeft_Panel = "Anchor_TopLeft/Panel";
inline constexpr std::string_view Anchor_TopRight_Panel = "Anchor_TopRight/Panel";
inline constexpr std::string_view Anchor_Center_Panel = "Anchor_Center/Panel";
inline constexpr std::string_view Anchor_Left_Panel = "Anchor_Left/Panel";
inline constexpr std::string_view Anchor_Right_Panel = "Anchor_Right/Panel";
inline constexpr std::string_view Anchor_Bottom_Panel = "Anchor_Bottom/Panel";
inline constexpr std::string_view Anchor_BottomLeft_Panel = "Anchor_BottomLeft/Panel";
// The text is spelled Rigth, as the constant is. A path is matched by its text, so one written by
// hand has to use the same spelling.
inline constexpr std::string_view Anchor_BottomRigth_Panel = "Anchor_BottomRigth/Panel";

}  // namespace game
