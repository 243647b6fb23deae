// The message table: the text shown for every result code of the server and
// every notice code of the client. The texts are fixed byte for byte, faults
// included (804 repeats a word, 832 has a wrong character, 10018 says four
// slots while its check wants five): the server and the screens quote them.
#include <cstdint>
#include <string>

#include "tools/tablegen/ContentRows.h"
#include "tools/tablegen/Generators.h"

namespace tablegen {
namespace {

struct Msg {
  int64_t code;
  const char* text;
};

// Codes 800 to 851 without 849, 861 to 866, 10001 to 10029.
constexpr Msg kMessages[] = {
    {800, "通信失败"},  // FAILURE
    {801, "无效输入"},  // INVALID_INPUT
    {802, "会话超时"},  // SESSION_TIMEOUT
    {803, "无此队伍"},  // NO_TEAM_FOUND
    {804, "此昵称昵称已存在"},  // NICK_NAME_EXIST
    {805, "JSON错误"},  // JSON_ERROR
    {806, "登录密码错误"},  // LOGIN_PASSWORD_ERROR
    {807, "无此用户"},  // NO_SUCH_USER
    {808, "添加用户失败"},  // USER_ADD_FAILURE
    {809, "登录服务区失败"},  // SECTION_LOGIN_FAIL
    {810, "强化石不足"},  // STONE_NOT_ENOUGH
    {811, "钻石不足"},  // DIAMOND_NOT_ENOUGH
    {812, "强化失败"},  // STRONG_FAIL
    {813, "已达到最大级别"},  // MAXIMUM_LEVEL_REACH
    {814, "金币不足"},  // GOLD_NOT_ENOUGH
    {815, "角色品阶未达到要求"},  // CHAR_CLASS_NOT_REACHED
    {816, "经验不足"},  // EXP_NOT_ENOUGH
    {817, "强化等级不足"},  // STRONG_LEVEL_NOT_LIMIT
    {818, "当前副本未开放"},  // WAR_NOT_OPEN
    {819, "尚未到达Boss挑战时间"},  // BOSSTIME_NOT_REACH
    {820, "挂机时间未到,无产出"},  // GUAJI_TIME_NOT_REACH
    {821, "灵魂石不足"},  // SOUL_NOT_ENOUGH
    {822, "挑战次数不足"},  // PVP_TIME_NOT_ENOUGH
    {823, "背包可用空间不足"},  // BACK_PACK_FULL
    {824, "竞技勋章不足"},  // PVP_POINT_NOT_ENOUGH
    {825, "超过可拥有的佣兵上限"},  // HERO_LIMIT_REACHED
    {826, "cdkey不存在"},  // CDKEY_FAIL_1
    {827, "cdkey已经过期"},  // CDKEY_FAIL_2
    {828, "使用次数已满"},  // CDKEY_FAIL_3
    {829, "该服务区不能使用"},  // CDKEY_FAIL_4
    {830, "cdkey已经锁定"},  // CDKEY_FAIL_5
    {831, "cdkey具有互斥特性,本次不能使用"},  // CDKEY_FAIL_6
    {832, "cdkey在该屈服使用过,不能再次使用"},  // CDKEY_FAIL_7
    {833, "英雄不存在"},  // HERO_NOT_EXIST
    {834, "本时段已签到，下个时段签到可领取奖励！"},  // SIGN_FAIL_1
    {835, "已经签到"},  // SIGN_FAIL_2
    {836, "活动奖励已经领取"},  // ACTIVITY_GOT
    {837, "活动已经结束"},  // ACTIVITY_OVER
    {838, "宝石正在开采"},  // TOWER_STONE_INPROGRESS
    {839, "体力不足"},  // TOWER_VIT_NOT_ENOUGH
    {840, "客户端数据校验错误"},  // CLIENT_VERIFY_ERROR
    {841, "用户已存在！"},  // USER_EXISTED
    {842, "用户已经锁定,不能登录!"},  // USER_LOCKED
    {843, "缺少宝具！"},  // SHORT_BAOJU
    {844, "订单不存在"},  // REFUND_FAIL1
    {845, "订单正在处理"},  // REFUND_FAIL2
    {846, "订单已经成功处理"},  // REFUND_FAIL3
    {847, "无效的订单"},  // REFUND_FAIL4
    {848, "充值数和需求数不一致"},  // REFUND_FAIL5
    {850, "数据库错误"},  // DB_ERROR
    {851, "系统错误"},  // SYSTEM_ERROR
    {861, "竞技场重复挑战"},  // REPEAT_BATTLE_ERROR
    {862, "快速探索券数量不足"},  // CLIMB_SPEEDER_NOT_ENOUGH
    {863, "领取时间未到"},  // DIG_NOT_FINISHED
    {864, "道具不足"},  // PROP_NOT_ENOUGH
    {865, "没有区服信息，需要创建区服信息"},  // NO_SECTION_DATA
    {866, "血量不足，不能进入下章节"},  // HP_NOT_ENOUGH
    {10001, "用户名不能为空！"},  // USERNAME_NO_NULL
    {10002, "密码不能为空!"},  // PWD_NO_NULL
    {10003, "用户名必需为6~14位！"},  // USERNAME_LENGTH
    {10004, "密码必需为6~14位!"},  // PWD_LENGTH
    {10005, "至少上阵一名妖怪！"},  // ONE_MONSTER_EMBATTLE
    {10006, "%s数量不足！"},  // C_ITEM_NOT_ENOUGH
    {10007, "需要同时选择主怪副怪才能进行合成！"},  // NEED_SELECT_MAINANDVICE
    {10008, "此组合方式无法合成！"},  // CUR_NO_COMPOUND
    {10009, "挑战冷却中！"},  // DEKARON_IN_CD
    {10010, "请选择需要献祭的妖怪！"},  // SELECT_NEED_FIRED_MONSTER
    {10011, "摄魂妖数量不足!"},  // SOULSPEEDER_NOT_ENOUGH
    {10012, "购买成功！"},  // SHOP_BUY_OK
    {10013, "请选择妖怪！"},  // PLEASE_SELECT_MONSTER
    {10014, "灵力转移成功！"},  // TRANSFER_BATTLEPOWER_OK
    {10015, "该宝具未获取！"},  // CUR_TREASURE_NO_GET
    {10016, "装备成功！"},  // CUR_EQUIPMENT_OK
    {10017, "已升至满级！"},  // IS_MAX_CLASS_AND_LEVEL
    {10018, "挂机背包不足4格！"},  // GUAJI_BAG_IS_LESS_THAN_FIVE
    {10019, "妖力已觉醒！"},  // MONSTER_POWER_WAKEUP_OK
    {10020, "强化成功！"},  // STREBGTHEN_OK
    {10021, "此功能在攻克 %s 关开放"},  // STR_CURFUNCTION_IS_LEVEL_OPEN
    {10022, "非月卡用户2回合后才能跳过战斗"},  // STR_NOT_MONTHUSER_2CD_BREAK
    {10023, "成就奖励领取成功"},  // ACHIEVE_GOT_SUCCESS
    {10024, "暂无固定合成配方"},  // NO_FIXED_RECIPE
    {10025, "用户名不合法"},  // ERROR_NICKNAME
    {10026, "请输入昵称"},  // NICK_NAME_NO_NULL
    {10027, "月卡已领取"},  // MONTH_CARD_RECEIVE_OK
    {10028, "充值已到账"},  // RECHARGE_SUCCESS
    {10029, "该角色已达到上阵个数限制"},  // ROLE_EMBATTLE_LIMIT
};

int CountOf(const std::string& s, const std::string& part) {
  int n = 0;
  for (size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + part.size())) ++n;
  return n;
}

}  // namespace

void GenMessageTable(TableSet& t, Rng& rng) {
  (void)rng;
  using namespace content;
  Table& tab = NewTable(t, "Excel_MsgInfo", "MsgId", true);
  for (const Msg& m : kMessages) AddRow(tab, {{"MsgId", N(m.code)}, {"MsgInfo", m.text}});
}

void CheckMessageTable(const TableSet& t, Violations& v) {
  using namespace content;
  Checker c(t, v);
  const Table* tab = c.Expect("Excel_MsgInfo", "MsgId", true);
  if (!tab) return;
  std::vector<int64_t> keys;
  for (const Msg& m : kMessages) keys.push_back(m.code);
  c.ExpectKeys(*tab, keys);
  for (const Row& r : tab->rows) {
    const std::string key = CellOr(r, "MsgId");
    const std::string text = CellOr(r, "MsgInfo");
    const int want = (key == "10006" || key == "10021") ? 1 : 0;
    if (CountOf(text, "%") != want || CountOf(text, "%s") != want)
      c.Fail(Checker::Where(*tab, r), "placeholder count wrong");
    for (const Msg& m : kMessages)
      if (N(m.code) == key && text != m.text) c.Fail(Checker::Where(*tab, r), "text differs from the fixed text");
    if (r.cols.size() != 2) c.Fail(Checker::Where(*tab, r), "expected exactly MsgId and MsgInfo");
  }
}

}  // namespace tablegen
