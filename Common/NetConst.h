/*
 * Pairs the functions a client calls with the ids that open their replies, and looks the pairs up.
 * Given a function name, ReplyIdOf scans kMessages and returns the id to expect; given an id that
 * has arrived, the two predicates tell whether a handler that serves several ids accepts it.
 * kMessages is the only link between the two sets of constants, so a new request needs an id, a
 * function name and a row there, and a fight needs an entry in kBattleReplyIds too. The views
 * point at string literals, so results stay valid for the whole run.
 */
#pragma once
#include <array>
#include <string_view>

// Everything that crosses the wire by name: the message id that opens each reply,
// the server function each request calls, and the two result texts that the
// client compares. Ids are texts and are compared as texts ("07" is not "7").
namespace game::NetConst {

// Reply message ids.
inline constexpr std::string_view ADD_USER = "1";
inline constexpr std::string_view ONE_FIGHT = "2";
inline constexpr std::string_view CHANGE_TIMER = "3";
inline constexpr std::string_view LOGIN = "4";
// The constant's name and the function's text are unrelated: "5" answers "SectionRegister". The
// pairing comes from the row in kMessages, so it can't be worked out from the spelling.
inline constexpr std::string_view RIGESTER = "5";
inline constexpr std::string_view CHKCHAPTER = "6";  // never sent nor received
inline constexpr std::string_view ENTER_SECTION = "7";
// IsCheckHpReplyId accepts "8" besides CHECK_HP, so a handler that relies on that test must be
// ready for a formation reply as well. Giving FORMATION another id moves both uses together,
// because the test names the constant.
inline constexpr std::string_view FORMATION = "8";
inline constexpr std::string_view STRONG = "9";
// From here on the ids have two characters. "10" begins with the text of ADD_USER, "1", so an id
// has to be compared whole; a prefix test would take this reply for the other. Text order also
// differs from number order, since "10" sorts before "2".
inline constexpr std::string_view CHAR_CLASS_UP = "10";
inline constexpr std::string_view BREAK_UP = "11";
inline constexpr std::string_view CHAR_LEVEL_UP = "12";
inline constexpr std::string_view WAKE_UP = "13";
inline constexpr std::string_view TRANSFER = "14";
inline constexpr std::string_view GET_TIMER_RESULT = "15";
inline constexpr std::string_view MERGE = "16";
inline constexpr std::string_view INPVP1 = "17";
inline constexpr std::string_view PVP_FIGHT = "18";
inline constexpr std::string_view PVP_RANK = "19";
inline constexpr std::string_view BUY_SHOP = "20";
inline constexpr std::string_view GET_GIFT = "21";
inline constexpr std::string_view USE_PROP = "22";
inline constexpr std::string_view IN_CHAPTER = "23";  // never sent
inline constexpr std::string_view GET_EGG = "24";
inline constexpr std::string_view CDKEY = "25";
inline constexpr std::string_view FIRE = "26";
inline constexpr std::string_view UP_BACKPACK_SIZE = "27";
inline constexpr std::string_view SIGN_IN = "28";
inline constexpr std::string_view GET_ACTIVITY_GIFT = "29";
inline constexpr std::string_view TOWERIN = "30";
inline constexpr std::string_view TOWEREXPORE = "31";
inline constexpr std::string_view TOWER_BOSS_FIGHT = "32";
inline constexpr std::string_view TOWER_FIEND_FIGHT = "33";
inline constexpr std::string_view TOWER_EVENT_FIGHT = "34";
inline constexpr std::string_view TOWER_EVENT = "35";
inline constexpr std::string_view TOWER_MINE = "36";
inline constexpr std::string_view TOWER_GET_SOUL = "37";
inline constexpr std::string_view TOWER_EVENT_BUY = "38";
inline constexpr std::string_view TOWER_RESET = "39";
inline constexpr std::string_view GET_ACITVITY_INFO = "40";
inline constexpr std::string_view MAJOR_SKILL = "41";
inline constexpr std::string_view SET_LP = "42";
inline constexpr std::string_view MAJOR_STRONG = "43";
inline constexpr std::string_view GET_ORDER = "44";
inline constexpr std::string_view REFUND = "45";
inline constexpr std::string_view MONTH_CARD = "46";
inline constexpr std::string_view ACHIEVE_IN = "47";
inline constexpr std::string_view ACHIEVE = "48";
inline constexpr std::string_view IN_PVP_WAR = "49";
inline constexpr std::string_view PVP_WAR_FIGHT = "50";
inline constexpr std::string_view PVP_REF = "51";
inline constexpr std::string_view TOWER_DIG = "52";
inline constexpr std::string_view EXCHG_IN = "53";
inline constexpr std::string_view EXCHG = "54";
inline constexpr std::string_view ACTIVITY_CHARGE = "55";
// Up to "55" the id n stands at index n - 1 of kMessages. That ends here: "70" is at index 55 and
// "81" at index 56, so a row has to be found by comparing and not by turning the id into an index.
inline constexpr std::string_view STOP_SERVICE = "70";  // sent by the server alone
inline constexpr std::string_view CHECK_HP = "81";

// Server function names.
inline constexpr std::string_view Server_FunName_AddUser = "addUser";
// "oneFight", like "addUser", starts with a small letter, while the other function names start
// with a capital. ReplyIdOf compares byte for byte, so "OneFight" finds no row and gives "".
inline constexpr std::string_view Server_FunName_OneFight = "oneFight";
inline constexpr std::string_view Server_FunName_ChangeTimer = "ChangeTimer";
inline constexpr std::string_view Server_FunName_Login = "Login";
inline constexpr std::string_view Server_FunName_SectionRegister = "SectionRegister";
inline constexpr std::string_view Server_FunName_EnterSection = "EnterSection";
inline constexpr std::string_view Server_FunName_Formation = "Formation";
inline constexpr std::string_view Server_FunName_Strong = "Strong";
inline constexpr std::string_view Server_FunName_CharClassUp = "CharClassUp";
inline constexpr std::string_view Server_FunName_BreakUp = "BreakUp";
inline constexpr std::string_view Server_FunName_CharLevelUp = "CharLevelUp";
inline constexpr std::string_view Server_FunName_WakeUp = "WakeUp";
inline constexpr std::string_view Server_FunName_Transfer = "Transfer";
inline constexpr std::string_view Server_FunName_GetTimerResult = "GetTimerResult";
inline constexpr std::string_view Server_FunName_Merge = "Merge";
inline constexpr std::string_view Server_FunName_InPVP1 = "InPVP1";
inline constexpr std::string_view Server_FunName_PVPfight = "PVPfight";
inline constexpr std::string_view Server_FunName_PVPRank = "PVPRank";
inline constexpr std::string_view Server_FunName_BuyShop = "BuyShop";
inline constexpr std::string_view Server_FunName_Mail = "Mail";
inline constexpr std::string_view Server_FunName_UseProp = "UseProp";
inline constexpr std::string_view Server_FunName_InChapter = "InChapter";
inline constexpr std::string_view Server_FunName_GetToyEgg = "GetToyEgg";
inline constexpr std::string_view Server_FunName_CDKEY = "CDKEY";
inline constexpr std::string_view Server_FunName_Fire = "Fire";
inline constexpr std::string_view Server_FunName_UpBackPack = "UpBackPack";
// The text ends in the digit 1, not in "In" as the constant's name does. The text is what counts:
// ReplyIdOf("Sign1") returns "28" and ReplyIdOf("SignIn") returns "".
inline constexpr std::string_view Server_FunName_SignIn = "Sign1";
// "Activity" is also the start of "ActivityIn" and "ActivityCharge". Because the whole name is
// compared, the three keep their own ids "29", "40" and "55".
inline constexpr std::string_view Server_FunName_GetActivityGift = "Activity";
inline constexpr std::string_view Server_FunName_TowerIn = "TowerIn";
inline constexpr std::string_view Server_FunName_TowerExplore = "TowerExplore";
inline constexpr std::string_view Server_FunName_TowerBossFight = "TowerBossFight";
inline constexpr std::string_view Server_FunName_TowerFiendFight = "TowerFiendFight";
inline constexpr std::string_view Server_FunName_TowerEventFight = "TowerEventFight";
inline constexpr std::string_view Server_FunName_TowerEvent = "TowerEvent";
inline constexpr std::string_view Server_FunName_TowerMine = "TowerMine";
inline constexpr std::string_view Server_FunName_TowerGetSoul = "TowerGetSoul";
inline constexpr std::string_view Server_FunName_TowerEventBuy = "TowerEventBuy";
inline constexpr std::string_view Server_FunName_TowerReset = "TowerReset";
inline constexpr std::string_view Server_FunName_GetActivityInfo = "ActivityIn";
inline constexpr std::string_view Server_FunName_MajorSkill = "MajorSkill";
inline constexpr std::string_view Server_FunName_SetLP = "SetLP";
inline constexpr std::string_view Server_FunName_MajorStrong = "MajorStrong";
inline constexpr std::string_view Server_FunName_GetOrder = "GetOrder";
inline constexpr std::string_view Server_FunName_Refund = "Refund";
inline constexpr std::string_view Server_FunName_GetMonthCard = "GetMonthCard";
inline constexpr std::string_view Server_FunName_AchieveIn = "AchieveIn";
inline constexpr std::string_view Server_FunName_Achieve = "Achieve";
inline constexpr std::string_view Server_FunName_InPVPWar = "InPVPWar";
inline constexpr std::string_view Server_FunName_PVPwar = "PVPwar";
inline constexpr std::string_view Server_FunName_PVPref = "PVPref";
inline constexpr std::string_view Server_FunName_TowerDig = "TowerDig";
inline constexpr std::string_view Server_FunName_ExchgIn = "ExchgIn";
inline constexpr std::string_view Server_FunName_Exchg = "Exchg";
inline constexpr std::string_view Server_FunName_ActivityCharge = "ActivityCharge";
inline constexpr std::string_view Server_FunName_CheckHP = "CheckHP";

// Texts compared with a reply's "result".
inline constexpr std::string_view SERVER_SUCC = "200";
// This stays a text, unlike REPEAT_BATTLE_ERROR next to it, so a numeric result has to be turned
// into text before the comparison. The value 860 lies in the gap that
// StrDefin::MsgCode::IsServerCode leaves between 851 and 861, so a version change isn't counted as
// a message code.
inline constexpr std::string_view VERSION_CHANGE = "860";
// The arena's repeated-challenge result, read as a number (the message code
// of the same name).
inline constexpr int REPEAT_BATTLE_ERROR = 861;

// The whole catalogue, in id order: the reply id and the function whose reply
// carries it ("" where no function belongs to the id).
struct Message {
  std::string_view id;
  // Empty in two rows, "6" and "70". The other names occur once each, which lets ReplyIdOf stop at
  // the first match; a function entered twice would give the id of the upper row.
  std::string_view function;
};

// The size is written out by hand. With one row too many the array doesn't compile; with one too
// few the last element silently becomes two empty views, a row that ReplyIdOf can't reach because
// it turns empty names away first.
inline constexpr std::array<Message, 57> kMessages = {{
    {ADD_USER, Server_FunName_AddUser},
    {ONE_FIGHT, Server_FunName_OneFight},
    {CHANGE_TIMER, Server_FunName_ChangeTimer},
    {LOGIN, Server_FunName_Login},
    {RIGESTER, Server_FunName_SectionRegister},
    {CHKCHAPTER, ""},
    {ENTER_SECTION, Server_FunName_EnterSection},
    {FORMATION, Server_FunName_Formation},
    {STRONG, Server_FunName_Strong},
    {CHAR_CLASS_UP, Server_FunName_CharClassUp},
    {BREAK_UP, Server_FunName_BreakUp},
    {CHAR_LEVEL_UP, Server_FunName_CharLevelUp},
    {WAKE_UP, Server_FunName_WakeUp},
    {TRANSFER, Server_FunName_Transfer},
    {GET_TIMER_RESULT, Server_FunName_GetTimerResult},
    {MERGE, Server_FunName_Merge},
    {INPVP1, Server_FunName_InPVP1},
    {PVP_FIGHT, Server_FunName_PVPfight},
    {PVP_RANK, Server_FunName_PVPRank},
    {BUY_SHOP, Server_FunName_BuyShop},
    {GET_GIFT, Server_FunName_Mail},
    {USE_PROP, Server_FunName_UseProp},
    {IN_CHAPTER, Server_FunName_InChapter},
    {GET_EGG, Server_FunName_GetToyEgg},
    {CDKEY, Server_FunName_CDKEY},
    {FIRE, Server_FunName_Fire},
    {UP_BACKPACK_SIZE, Server_FunName_UpBackPack},
    {SIGN_IN, Server_FunName_SignIn},
    {GET_ACTIVITY_GIFT, Server_FunName_GetActivityGift},
    {TOWERIN, Server_FunName_TowerIn},
    {TOWEREXPORE, Server_FunName_TowerExplore},
    {TOWER_BOSS_FIGHT, Server_FunName_TowerBossFight},
    {TOWER_FIEND_FIGHT, Server_FunName_TowerFiendFight},
    {TOWER_EVENT_FIGHT, Server_FunName_TowerEventFight},
    {TOWER_EVENT, Server_FunName_TowerEvent},
    {TOWER_MINE, Server_FunName_TowerMine},
    {TOWER_GET_SOUL, Server_FunName_TowerGetSoul},
    {TOWER_EVENT_BUY, Server_FunName_TowerEventBuy},
    {TOWER_RESET, Server_FunName_TowerReset},
    {GET_ACITVITY_INFO, Server_FunName_GetActivityInfo},
    {MAJOR_SKILL, Server_FunName_MajorSkill},
    {SET_LP, Server_FunName_SetLP},
    {MAJOR_STRONG, Server_FunName_MajorStrong},
    {GET_ORDER, Server_FunName_GetOrder},
    {REFUND, Server_FunName_Refund},
    {MONTH_CARD, Server_FunName_GetMonthCard},
    {ACHIEVE_IN, Server_FunName_AchieveIn},
    {ACHIEVE, Server_FunName_Achieve},
    {IN_PVP_WAR, Server_FunName_InPVPWar},
    {PVP_WAR_FIGHT, Server_FunName_PVPwar},
    {PVP_REF, Server_FunName_PVPref},
    {TOWER_DIG, Server_FunName_TowerDig},
    {EXCHG_IN, Server_FunName_ExchgIn},
    {EXCHG, Server_FunName_Exchg},
    {ACTIVITY_CHARGE, Server_FunName_ActivityCharge},
    {STOP_SERVICE, ""},
    {CHECK_HP, Server_FunName_CheckHP},
}};

// The reply id of a server function, "" for a name that is not in the catalogue.
constexpr std::string_view ReplyIdOf(std::string_view function) {
  // Without this test an empty name would equal the empty function of the CHKCHAPTER row and
  // return "6" as if it were a real answer.
  if (function.empty()) return {};
  for (const auto& m : kMessages)
    if (m.function == function) return m.id;
  // An empty result must be ruled out before it is compared with a reply's id: GetNetMsg gives ""
  // for a reply that is empty or starts with "|", and the two would be equal.
  return {};
}

// The six fight requests share one reply callback.
inline constexpr std::array<std::string_view, 6> kBattleReplyIds = {
    ONE_FIGHT, PVP_FIGHT, TOWER_BOSS_FIGHT, TOWER_FIEND_FIGHT, TOWER_EVENT_FIGHT, PVP_WAR_FIGHT};

// True for "2", "18", "32", "33", "34" and "50". TOWER_EVENT, "35", isn't among them although
// TOWER_EVENT_FIGHT, "34", is.
constexpr bool IsBattleReplyId(std::string_view id) {
  for (auto b : kBattleReplyIds)
    if (b == id) return true;
  return false;
}

// The chapter-limit check accepts its own id and also the formation reply's.
constexpr bool IsCheckHpReplyId(std::string_view id) { return id == CHECK_HP || id == FORMATION; }

}  // namespace game::NetConst
