/*
 * Names the numeric message codes and the fixed Chinese texts of the interface, with tests and
 * lookups for both. A code can be sorted by IsServerCode and IsClientCode and turned into its
 * constant's name by NameOf, which reads kAll. The constants, the rows of kAll and the bounds in
 * the two tests are written separately, so a new code may need a change in all three, or they
 * disagree. Texts are used directly, or through TabText when they form a list that is numbered
 * from 1.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// Fixed interface texts and the numeric message codes. A code's own text is the
// row of the same number in the message table; a code without a row shows nothing.
namespace game::StrDefin {

// Message codes, compared as numbers. 800-851 and 861-866 come from the server,
// 10001-10029 are notices the client raises itself.
namespace MsgCode {

// One row of kAll. NameOf compares the code and returns the name, which is the identifier of the
// constant and not a text for the player.
struct Code {
  int code;
  std::string_view name;
};

// First of an unbroken run that ends with SYSTEM_ERROR, 851. IsServerCode tests only the ends of
// this run, so a number in between counts as a server code whether it has a constant or not.
inline constexpr int FAILURE = 800;
inline constexpr int INVALID_INPUT = 801;
inline constexpr int SESSION_TIMEOUT = 802;
inline constexpr int NO_TEAM_FOUND = 803;
inline constexpr int NICK_NAME_EXIST = 804;
inline constexpr int JSON_ERROR = 805;
inline constexpr int LOGIN_PASSWORD_ERROR = 806;
inline constexpr int NO_SUCH_USER = 807;
inline constexpr int USER_ADD_FAILURE = 808;
inline constexpr int SECTION_LOGIN_FAIL = 809;
inline constexpr int STONE_NOT_ENOUGH = 810;
inline constexpr int DIAMOND_NOT_ENOUGH = 811;
inline constexpr int STRONG_FAIL = 812;
inline constexpr int MAXIMUM_LEVEL_REACH = 813;
inline constexpr int GOLD_NOT_ENOUGH = 814;
inline constexpr int CHAR_CLASS_NOT_REACHED = 815;
inline constexpr int EXP_NOT_ENOUGH = 816;
inline constexpr int STRONG_LEVEL_NOT_LIMIT = 817;
inline constexpr int WAR_NOT_OPEN = 818;
inline constexpr int BOSSTIME_NOT_REACH = 819;
inline constexpr int GUAJI_TIME_NOT_REACH = 820;
inline constexpr int SOUL_NOT_ENOUGH = 821;
inline constexpr int PVP_TIME_NOT_ENOUGH = 822;
inline constexpr int BACK_PACK_FULL = 823;
inline constexpr int PVP_POINT_NOT_ENOUGH = 824;
inline constexpr int HERO_LIMIT_REACHED = 825;
// CDKEY_FAIL_n has the number 825 + n, up to 832 for CDKEY_FAIL_7. HERO_NOT_EXIST follows at 833,
// so an eighth one couldn't continue the series.
inline constexpr int CDKEY_FAIL_1 = 826;
inline constexpr int CDKEY_FAIL_2 = 827;
inline constexpr int CDKEY_FAIL_3 = 828;
inline constexpr int CDKEY_FAIL_4 = 829;
inline constexpr int CDKEY_FAIL_5 = 830;
inline constexpr int CDKEY_FAIL_6 = 831;
inline constexpr int CDKEY_FAIL_7 = 832;
inline constexpr int HERO_NOT_EXIST = 833;
inline constexpr int SIGN_FAIL_1 = 834;
inline constexpr int SIGN_FAIL_2 = 835;
inline constexpr int ACTIVITY_GOT = 836;
inline constexpr int ACTIVITY_OVER = 837;
inline constexpr int TOWER_STONE_INPROGRESS = 838;
inline constexpr int TOWER_VIT_NOT_ENOUGH = 839;
inline constexpr int CLIENT_VERIFY_ERROR = 840;
inline constexpr int USER_EXISTED = 841;
inline constexpr int USER_LOCKED = 842;
inline constexpr int SHORT_BAOJU = 843;
inline constexpr int REFUND_FAIL1 = 844;
inline constexpr int REFUND_FAIL2 = 845;
inline constexpr int REFUND_FAIL3 = 846;
inline constexpr int REFUND_FAIL4 = 847;
inline constexpr int REFUND_FAIL5 = 848;
inline constexpr int ACHIEVE_GOT = 849;
inline constexpr int DB_ERROR = 850;
// Last code of the first server block. The numbers 852 to 860 belong to neither block and NameOf
// returns "" for them; 860 is the result that NetConst::VERSION_CHANGE holds as a text.
inline constexpr int SYSTEM_ERROR = 851;
// NetConst has its own constant of the same name and number. Neither is defined through the other,
// so a change of one has to be made in both.
inline constexpr int REPEAT_BATTLE_ERROR = 861;
inline constexpr int CLIMB_SPEEDER_NOT_ENOUGH = 862;
inline constexpr int DIG_NOT_FINISHED = 863;
inline constexpr int PROP_NOT_ENOUGH = 864;
inline constexpr int NO_SECTION_DATA = 865;
inline constexpr int HP_NOT_ENOUGH = 866;
// IsClientCode starts with this number. The distance from the server's codes lets the number alone
// tell its origin, without a flag beside it.
inline constexpr int USERNAME_NO_NULL = 10001;
inline constexpr int PWD_NO_NULL = 10002;
inline constexpr int USERNAME_LENGTH = 10003;
inline constexpr int PWD_LENGTH = 10004;
inline constexpr int ONE_MONSTER_EMBATTLE = 10005;
inline constexpr int C_ITEM_NOT_ENOUGH = 10006;
inline constexpr int NEED_SELECT_MAINANDVICE = 10007;
inline constexpr int CUR_NO_COMPOUND = 10008;
inline constexpr int DEKARON_IN_CD = 10009;
inline constexpr int SELECT_NEED_FIRED_MONSTER = 10010;
inline constexpr int SOULSPEEDER_NOT_ENOUGH = 10011;
// The client's block holds confirmations as well as refusals, such as this one or
// RECHARGE_SUCCESS, so IsClientCode tells where a code comes from, not that something went wrong.
inline constexpr int SHOP_BUY_OK = 10012;
inline constexpr int PLEASE_SELECT_MONSTER = 10013;
inline constexpr int TRANSFER_BATTLEPOWER_OK = 10014;
inline constexpr int CUR_TREASURE_NO_GET = 10015;
inline constexpr int CUR_EQUIPMENT_OK = 10016;
inline constexpr int IS_MAX_CLASS_AND_LEVEL = 10017;
inline constexpr int GUAJI_BAG_IS_LESS_THAN_FIVE = 10018;
inline constexpr int MONSTER_POWER_WAKEUP_OK = 10019;
inline constexpr int STREBGTHEN_OK = 10020;
inline constexpr int STR_CURFUNCTION_IS_LEVEL_OPEN = 10021;
inline constexpr int STR_NOT_MONTHUSER_2CD_BREAK = 10022;
inline constexpr int ACHIEVE_GOT_SUCCESS = 10023;
inline constexpr int NO_FIXED_RECIPE = 10024;
inline constexpr int ERROR_NICKNAME = 10025;
inline constexpr int NICK_NAME_NO_NULL = 10026;
inline constexpr int MONTH_CARD_RECEIVE_OK = 10027;
inline constexpr int RECHARGE_SUCCESS = 10028;
// This is the upper bound of IsClientCode. A code 10030 would be rejected by that test until its
// limit is raised, even with a row in kAll.
inline constexpr int ROLE_EMBATTLE_LIMIT = 10029;

// The numbers are typed again here instead of using the constants, so the compiler can't notice a
// constant that was renumbered without its row. The 87 rows are 52 codes from 800 to 851, 6 from
// 861 to 866 and 29 from 10001 to 10029; the size has to grow with them.
inline constexpr std::array<Code, 87> kAll = {{
    {800, "FAILURE"},
    {801, "INVALID_INPUT"},
    {802, "SESSION_TIMEOUT"},
    {803, "NO_TEAM_FOUND"},
    {804, "NICK_NAME_EXIST"},
    {805, "JSON_ERROR"},
    {806, "LOGIN_PASSWORD_ERROR"},
    {807, "NO_SUCH_USER"},
    {808, "USER_ADD_FAILURE"},
    {809, "SECTION_LOGIN_FAIL"},
    {810, "STONE_NOT_ENOUGH"},
    {811, "DIAMOND_NOT_ENOUGH"},
    {812, "STRONG_FAIL"},
    {813, "MAXIMUM_LEVEL_REACH"},
    {814, "GOLD_NOT_ENOUGH"},
    {815, "CHAR_CLASS_NOT_REACHED"},
    {816, "EXP_NOT_ENOUGH"},
    {817, "STRONG_LEVEL_NOT_LIMIT"},
    {818, "WAR_NOT_OPEN"},
    {819, "BOSSTIME_NOT_REACH"},
    {820, "GUAJI_TIME_NOT_REACH"},
    {821, "SOUL_NOT_ENOUGH"},
    {822, "PVP_TIME_NOT_ENOUGH"},
    {823, "BACK_PACK_FULL"},
    {824, "PVP_POINT_NOT_ENOUGH"},
    {825, "HERO_LIMIT_REACHED"},
    {826, "CDKEY_FAIL_1"},
    {827, "CDKEY_FAIL_2"},
    {828, "CDKEY_FAIL_3"},
    {829, "CDKEY_FAIL_4"},
    {830, "CDKEY_FAIL_5"},
    {831, "CDKEY_FAIL_6"},
    {832, "CDKEY_FAIL_7"},
    {833, "HERO_NOT_EXIST"},
    {834, "SIGN_FAIL_1"},
    {835, "SIGN_FAIL_2"},
    {836, "ACTIVITY_GOT"},
    {837, "ACTIVITY_OVER"},
    {838, "TOWER_STONE_INPROGRESS"},
    {839, "TOWER_VIT_NOT_ENOUGH"},
    {840, "CLIENT_VERIFY_ERROR"},
    {841, "USER_EXISTED"},
    {842, "USER_LOCKED"},
    {843, "SHORT_BAOJU"},
    {844, "REFUND_FAIL1"},
    {845, "REFUND_FAIL2"},
    {846, "REFUND_FAIL3"},
    {847, "REFUND_FAIL4"},
    {848, "REFUND_FAIL5"},
    {849, "ACHIEVE_GOT"},
    {850, "DB_ERROR"},
    {851, "SYSTEM_ERROR"},
    {861, "REPEAT_BATTLE_ERROR"},
    {862, "CLIMB_SPEEDER_NOT_ENOUGH"},
    {863, "DIG_NOT_FINISHED"},
    {864, "PROP_NOT_ENOUGH"},
    {865, "NO_SECTION_DATA"},
    {866, "HP_NOT_ENOUGH"},
    {10001, "USERNAME_NO_NULL"},
    {10002, "PWD_NO_NULL"},
    {10003, "USERNAME_LENGTH"},
    {10004, "PWD_LENGTH"},
    {10005, "ONE_MONSTER_EMBATTLE"},
    {10006, "C_ITEM_NOT_ENOUGH"},
    {10007, "NEED_SELECT_MAINANDVICE"},
    {10008, "CUR_NO_COMPOUND"},
    {10009, "DEKARON_IN_CD"},
    {10010, "SELECT_NEED_FIRED_MONSTER"},
    {10011, "SOULSPEEDER_NOT_ENOUGH"},
    {10012, "SHOP_BUY_OK"},
    {10013, "PLEASE_SELECT_MONSTER"},
    {10014, "TRANSFER_BATTLEPOWER_OK"},
    {10015, "CUR_TREASURE_NO_GET"},
    {10016, "CUR_EQUIPMENT_OK"},
    {10017, "IS_MAX_CLASS_AND_LEVEL"},
    {10018, "GUAJI_BAG_IS_LESS_THAN_FIVE"},
    {10019, "MONSTER_POWER_WAKEUP_OK"},
    {10020, "STREBGTHEN_OK"},
    {10021, "STR_CURFUNCTION_IS_LEVEL_OPEN"},
    {10022, "STR_NOT_MONTHUSER_2CD_BREAK"},
    {10023, "ACHIEVE_GOT_SUCCESS"},
    {10024, "NO_FIXED_RECIPE"},
    {10025, "ERROR_NICKNAME"},
    {10026, "NICK_NAME_NO_NULL"},
    {10027, "MONTH_CARD_RECEIVE_OK"},
    {10028, "RECHARGE_SUCCESS"},
    {10029, "ROLE_EMBATTLE_LIMIT"},
}};

// The 64-bit parameter keeps a large number from being cut down to a valid code: 4294968096 would
// become 800 in 32 bits, but here it is compared in full and refused.
constexpr bool IsServerCode(int64_t c) { return (c >= 800 && c <= 851) || (c >= 861 && c <= 866); }
constexpr bool IsClientCode(int64_t c) { return c >= 10001 && c <= 10029; }

// The constant's name of a code, "" for an unknown code.
constexpr std::string_view NameOf(int64_t c) {
  for (const auto& e : kAll)
    if (e.code == c) return e.name;
  // Also reached by negative numbers and by the numbers between the blocks, so a caller that
  // prints the name has to allow for an empty text.
  return {};
}

}  // namespace MsgCode

// The codes are reachable under their names here too (StrDefin::GOLD_NOT_ENOUGH).
using namespace MsgCode;

// Interface texts. "%s" marks where a caller formats a value in (FormatText),
// bracketed colour tags and "[-]" are label markup.
inline constexpr std::string_view NORMAL_ATTACK = "普通攻击";
inline constexpr std::string_view CLICK_EXIT = "点击屏幕退出";
inline constexpr std::string_view STR_THETITLE = "冠名";
inline constexpr std::string_view STR_NO = "无";
inline constexpr std::string_view STR_SECTION = "区";
inline constexpr std::string_view NO_WEAPON = "无宿命武器";
inline constexpr std::string_view NO_LEADER_SKILL = "你现在没有一技之长...";
inline constexpr std::string_view NO_WAKEUP = "未觉醒";
inline constexpr std::string_view YES_WAKEUP = "已觉醒";
inline constexpr std::string_view NO_LAUNCH = "未发动";
inline constexpr std::string_view YES_LAUNCH = "已发动";
inline constexpr std::string_view EMBATTLE_ORDER = "阵型排列";
inline constexpr std::string_view DOWN_EMBATTLE = "下阵";
inline constexpr std::string_view YES_EMBATTLE = "已上阵";
inline constexpr std::string_view NO_EMBATTLE = "未上阵";
inline constexpr std::string_view NO_SUMMON = "未召唤";
// With "12" filled in, the text reads 攻克, a line break, then 第12关. The break is the two characters
// \n\r, in that order, so code that splits the text into rows has to expect both.
inline constexpr std::string_view STR_CAPTURE_CHAPTER = "攻克\n\r第%s关";
inline constexpr std::string_view STR_LEVELUP = "升级";
inline constexpr std::string_view STR_STREBGTHEN = "强化";
inline constexpr std::string_view STR_CLASSUP = "进阶";
inline constexpr std::string_view STR_BREAKUP = "突破";
inline constexpr std::string_view STR_BREAKUP_OVER = "突破圆满";
// TabText counts from 1: 1 gives 简单, 2 gives 普通 and 3 gives 困难. Max_DiffNum in Common/define.h is
// 3 as well; a fourth difficulty needs a fourth text, or TabText returns "" for it.
inline constexpr std::array<std::string_view, 3> STR_DIFF_TAB = {"简单", "普通", "困难"};
inline constexpr std::string_view STR_PACKAGE_NONE = "你的背包空无一物";
inline constexpr std::string_view STR_RANKING_NAME = "第%s名";
inline constexpr std::string_view STR_RANKING_LAST = "最后一";
inline constexpr std::string_view STR_ALL = "全部";
inline constexpr std::string_view STR_CHANGE_EVENT_TITLE = "事件更换";
inline constexpr std::string_view STR_CHANGE_EVENT_INFO = "发现[ff5500]%s[-],完成后有几率得到以下奖励。是否将原有事件更换为新事件内容([ff5500]原有事件将消失[-])";
inline constexpr std::string_view STR_GERSOUL_TITLE = "魂魄采集";
// Takes two values in this order: what is gathered, then the expected minutes. Both are marked
// "%s", so swapped arguments go unnoticed and give a wrong sentence.
inline constexpr std::string_view STR_GERSOUL_DEC = "点击确定进行[ff5500]%s[-]采集,预计耗时[ff5500]%s[-]分钟。采集途中将无法进此界面其他任何操作。";
inline constexpr std::string_view STR_ADDSPEED_GERSOUL_TITLE = "加速采集";
inline constexpr std::string_view STR_ADDSPEED_GERSOUL_DEC = "点击确定使用[ff5500]%s[-]个招魂幡进行加速采集,加速后可以立即获取该灵魂。";
inline constexpr std::string_view STR_FIENDLV_TITLE = "魔王幻影Lv%s";
inline constexpr std::string_view STR_FIENDLV_DEC = "点击确认开始挑战当前等级魔王幻影。";
inline constexpr std::string_view STR_TOWER_BATTLE_BOSS = "楼层挑战";
inline constexpr std::string_view STR_TOWER_EXPLORE = "探索";
inline constexpr std::string_view STR_GOTO_NEWFLOOR_TITLE = "楼层通关";
inline constexpr std::string_view STR_GOTO_NEWFLOOR_DEC = "当前楼层通关成功！请选择是否进入下一层。";
inline constexpr std::string_view STR_RESET_TOWER_TITLE = "重置魔塔";
// The consequences are written out in the text, souls cleared to zero and the floor back to 1, so
// it has to be reworded if the reset ever does something else.
inline constexpr std::string_view STR_RESET_TOWER_DEC = "点击确认进行重置魔塔，重置后魔王幻影及所有魂晶都将清零，并且楼层将会重置至1层。";
// The position carries the meaning: 1 is 灵力, 2 is 强化, 3 is 品阶, 4 is 觉醒 and 5 is 突破. Code that
// shows values beside these labels must keep this order.
inline constexpr std::array<std::string_view, 5> STR_TRANSFER_ATTR_NAME_TAB = {"灵力", "强化", "品阶", "觉醒", "突破"};
inline constexpr std::string_view STR_TRANSFER_BATTLEPOWER_TITLE = "灵力转移";
inline constexpr std::string_view STR_TRANSFER_BATTLEPOWER_DEC = "灵力转移可以将一只妖怪的经验、宝具等转移到另一只妖怪身上";
inline constexpr std::string_view STR_TRANSFER_COSTINFO = "转移花费";
inline constexpr std::string_view STR_NO_GET = "未获得";
inline constexpr std::string_view STR_CLICK_EQUIPMENT = "点击装备";
inline constexpr std::string_view STR_YES_EQUIPMENT = "已装备";
inline constexpr std::string_view STR_LACK_BAOJU = "缺少宝具";
inline constexpr std::string_view STR_STREBGTHEN_FULL = "强化已满";
inline constexpr std::string_view STR_QUALITY = "品质";
inline constexpr std::string_view STR_NUMLIMIT_UP_TITLE = "额外收获";
inline constexpr std::string_view STR_NUMLIMIT_UP_DESC = "可上阵伙伴数量提升至[ff0000]%s[-]";
inline constexpr std::string_view STR_SESSION_TIMEOUT_TITLE = "会话超时";
inline constexpr std::string_view STR_SESSION_TIMEOUT_DESC = "魔王大人，你的网络不给力唷~~~是否尝试重新登录";
inline constexpr std::string_view STR_VERSION_CHANGE_TITLE = "系统提示";
inline constexpr std::string_view STR_VERSION_CHANGE_DESC = "游戏版本已更新,请重新启动游戏！";
inline constexpr std::string_view STR_DIAMONDS_INFO = "钻石";
inline constexpr std::string_view STR_GIVE_DIAMONDS_INFO = "首次购买赠送钻石%s个";
// Lacks the 首次 (first time) that opens the text above, so the two promise different things and
// can't stand in for each other.
inline constexpr std::string_view STR_GIVE_DIAMONDS_INFO2 = "购买赠送钻石%s个";
inline constexpr std::string_view STR_ADVENTURE_MONTHCARD_INFO = "冒险月卡";
inline constexpr std::string_view STR_REFRESH_OPPONENT_TITLE = "刷新对手";
inline constexpr std::string_view STR_REFRESH_OPPONENT_DESC = "可使用钻石马上刷新竞技场名单";
inline constexpr std::string_view STR_REFRESH_COST = "刷新消耗";
inline constexpr std::string_view STR_GETREWARD_GIFTBOX = "获得奖励啦！请到礼物箱领取哦~";
inline constexpr std::string_view STR_WINNING_STREAK_RULE_TITLE = "连胜奖励";
// The numbers 1, 4 and 9 are part of the text and not placeholders. If the wins needed for a draw
// change, this sentence has to change with them.
inline constexpr std::string_view STR_WINNING_STREAK_RULE_DESC = "刷新时间内，累计战胜[ff0000]1名、4名、9名[-]玩家时将有一次抽取奖励的机会。";
inline constexpr std::string_view STR_ROLE_HAD_CHOSED = "这个妖怪已经选择过了";
inline constexpr std::string_view STR_DONT_SELECT_ROLE = "没有选择妖怪,请选择对应的妖怪！";
inline constexpr std::string_view STR_UP_BATTLEPOWER_GOTO_CHAPTER = "升战力，打破章节限制！";
inline constexpr std::string_view STR_BUY = "购买";
inline constexpr std::string_view STR_NOT_BUY = "还未购买";
inline constexpr std::string_view STR_RECEIVE = "领取";
inline constexpr std::string_view STR_RECEIVE_OK = "已领取";
inline constexpr std::string_view STR_MONTHCARD30_DAY = "冒险月卡( 30天 )";
inline constexpr std::string_view STR_CONSUMEVIT = "消耗体力";
inline constexpr std::string_view STR_SYSTEM_TTRY_AGAIN_LATER = "系统忙,请稍后再试!";
inline constexpr std::string_view STR_CURFLOOR_COMPLETE = "本层探索完成（点击楼层按钮切换）";
inline constexpr std::string_view STR_FUNCTION_NO_OPEN = "此功能暂未开放";
inline constexpr std::string_view STR_RECHARGE_TO_GET_THE_REWARD = "充值以获得超值奖励";
inline constexpr std::string_view STR_YES_EMBATTLE_NOSHOW = "已上阵妖怪不显示";

// Entry n (counted from 1) of a list constant such as STR_DIFF_TAB; "" outside it.
template <size_t N>
constexpr std::string_view TabText(const std::array<std::string_view, N>& tab, int64_t n) {
  // The range test comes before the subtraction, because n - 1 for n = 0 would turn into a huge
  // unsigned index. With five entries, 5 reads index 4 and 6 returns "".
  return n >= 1 && n <= static_cast<int64_t>(N) ? tab[static_cast<size_t>(n - 1)] : std::string_view{};
}

}  // namespace game::StrDefin

namespace game {
namespace MsgCode = StrDefin::MsgCode;
}  // namespace game
