/*
 * Runs the activity screen: a tab per running activity or charge event plus a gift-code tab, and
 * the reward tiers of the tab in view. Object names carry the state between steps: a tab's name
 * holds its activity, a row's name its tier ID, a button's name its tier position, and the click
 * handler splits these names to decide what to do. The shown tab is kept in the view as
 * activityNumber and chargeTab, which must be set before rows are built, since the builders read
 * them. A press becomes a Claim copied into the network callback, so a late reply still knows
 * which tier it answers. Rewards are credited from replies, not from the press.
 */
#include "Controller/ActiveCtrl.h"

#include <algorithm>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/ChannelManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/ActivePanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// Splits reward ids: those above it are monsters, those below are bag items. The value itself is
// skipped when icons are drawn.
constexpr double kMonsterIds = 10000;
constexpr int64_t kActivityTaskKind = 5;
// Laid over the whole row when a tier is claimed, or over the button area when it is not yet
// reached.
constexpr std::string_view kCover = "Common_BG_19";
constexpr std::string_view kRedPoint = "Common_Point_3";
// The two reasons go to analytics with granted items. The charge task name below is completed with
// the tier ID.
constexpr std::string_view kActivityReason = "活动奖励";
constexpr std::string_view kChargeReason = "充值活动奖励";
constexpr std::string_view kChargeTask = "充值活动";
// Scrolls that hold one known monster show that monster.
constexpr int64_t kMonsterScrollFirst = 3061, kMonsterScrollLast = 3099;
// The gift-code tab asks for this many free idle-bag slots.
constexpr int64_t kGiftCodeSlots = 5;
// What of the tier list shows above the bottom bar.

// A table cell as text ("" when absent) and as a whole number (0 when absent).
std::string Str(std::optional<std::string_view> v) { return std::string(v.value_or("")); }
// An absent cell reads as 0, which Quality then raises to 1, so a missing row still gets a valid
// frame.
int64_t Whole(std::optional<std::string_view> v) { return host::ToInt64(v.value_or("")); }

std::string Cell(const ExcelRow& row, std::string_view column) { return std::string(row.Get(column).value_or("")); }

// Keeps the sprite name within the five frames: 0 gives Common_Quality_1 and 7 gives
// Common_Quality_5.
std::string Quality(int64_t q) { return "Common_Quality_" + host::NumberText(std::clamp<int64_t>(q, 1, 5)); }

// An unknown counter shows as a dash, so a row reads "-/500" rather than claiming a progress of 0.
std::string Big(std::optional<int64_t> v) { return v ? ToBigNum(*v) : std::string("-"); }

}  // namespace

// Credits what a reply lists under "res" and returns the monsters added, for the caller to reveal.
// IDs and counts are parallel lists split at ';'. Items are credited here one by one, while
// monsters come complete from the reply's "role" list. A reply without "res" grants nothing.
std::vector<std::shared_ptr<UserMonster>> GrantActivityReward(Runtime& rt, const host::JsonNode& root,
                                                               std::string_view reason) {
  auto& json = rt.Host().json;
  GameDataManager& data = rt.Data();
  std::vector<std::shared_ptr<UserMonster>> added;
  auto res = json.GetJsonRootData(root, "res");
  if (!res) return added;
  const std::vector<std::string> ids = FormatTab(json.GetJsonRootString(*res, "ID").value_or(""), ';');
  const std::vector<std::string> nums = FormatTab(json.GetJsonRootString(*res, "num").value_or(""), ';');
  bool monstersTaken = false;
  for (size_t i = 0; i < ids.size(); ++i) {
    const Value id(ids[i]);
    if (id.num() > kMonsterIds) {
      // Every new monster of the reply comes in its "role" list, read once.
      if (monstersTaken) continue;
      // Set before the list is read so that a reply with two monster ids, such as 10001;10002,
      // adds the "role" entries once and not twice.
      monstersTaken = true;
      auto roles = json.GetJsonRootData(root, "role");
      for (size_t k = 0; k < json.GetCount(roles); ++k)
        if (MonsterPtr m = data.AddUserMonster(json.GetJsonString(roles, static_cast<long long>(k)))) added.push_back(m);
    } else {
      // A count list shorter than the id list gives 0 for the ids left over instead of reading
      // past its end.
      const Value num(i < nums.size() ? nums[i] : "0");
      data.SetGameItem(id, num);
      data.SendAnalytics(id, num, reason);
    }
  }
  return added;
}

ActiveCtrl::ActiveCtrl(Runtime& rt) : ScreenController(rt, "Active"), view_(rt.Get<ActivePanel>()) {}

ActiveCtrl::~ActiveCtrl() = default;

void ActiveCtrl::Close() {}

// Registers the panel and looks up the row templates that later calls clone. A missing template is
// logged here and does not stop the screen, so code that clones one has to cope with a null
// object.
void ActiveCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  Keep(obj);
  auto& h = HostRef();
  if (auto pb = host::PanelBehaviour::Of(h.scene, obj_)) {
    view_.ActiveTypeBar_Item = pb->GetGameObject("ActiveTypeBar_Item");
    view_.ExChange_Item = pb->GetGameObject("ExChange_Item");
    view_.Gift_Item = pb->GetGameObject("Gift_Item");
    view_.Gift_Role = pb->GetGameObject("Gift_Role");
    view_.CDkey_Item = pb->GetGameObject("CDkey_Item");
  }
  if (view_.ActiveTypeBar_Item.IsNull() || view_.ExChange_Item.IsNull() || view_.Gift_Item.IsNull() ||
      view_.Gift_Role.IsNull() || view_.CDkey_Item.IsNull())
    h.log.Error("data/panels/Active.json: a row template is missing; the screen stays empty");
}

// Gathers the inputs the activity rules depend on: server time, opening day, battle power and
// furthest section. It needs the runtime alone, so it works without this screen. With no selected
// server the opening day stays unset, and callers must handle that.
ActivityContext ActivityContextNow(Runtime& rt) {
  auto& data = rt.Data();
  ActivityContext ctx;
  ctx.now = rt.Host().game.GetServerTime();
  if (auto sec = data.SelectServer()) ctx.sectionOpened = SectionOpeningDay((*sec)[SectionInfo::SectionDate].text());
  ctx.battlePower = data.GetAllBattlePower();
  ctx.frontier = data.GetLastSection();
  return ctx;
}

ActivityContext ActiveCtrl::Context() const { return ActivityContextNow(rt_); }

// Tabs are built first because SetActivePoint walks them at the end. The gift-code tab is the
// starting one, so the shown-tab state is set to match before its row is built.
void ActiveCtrl::InitPanel() {
  createActivities();
  view_.activityNumber = "0";
  view_.chargeTab = false;
  setCDkey();
  SetActivePoint();
}

// Empty text is stored as it is, without bold wrapping, so a cleared label is truly empty. A
// widget with no label is ignored.
void ActiveCtrl::SetLabel(host::ObjRef w, const std::string& text) {
  if (auto* l = HostRef().scene.Get<host::Label>(w)) l->text = text.empty() ? text : Bold(text);
}

void ActiveCtrl::SetTexts(const std::string& title, const std::string& desc, const std::string& date) {
  SetLabel(view_.ActiveName, title);
  SetLabel(view_.ActiveDec, desc);
  SetLabel(view_.Date, date);
}

// Fills the tab bar in a fixed order: gift code, running charge events, then activities. The name
// given to a tab is what OnClick and SetActivePoint later split at '_', so a charge tab gets an
// extra "0_" piece that makes three pieces and tells it apart from an activity tab.
void ActiveCtrl::createActivities() {
  auto& scene = HostRef().scene;
  if (view_.ActiveTypeBar_Item.IsNull() || view_.ActiveTypeBar_Grid.IsNull()) return;
  auto addTab = [&](const std::string& name, const std::string& icon, const std::string& label, const std::string& bg) {
    host::ObjRef tab = scene.Clone(view_.ActiveTypeBar_Item, view_.ActiveTypeBar_Grid);
    if (tab.IsNull()) return;
    scene.SetName(tab, name);
    if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(tab, "Icon"))) sp->spriteName = icon;
    SetLabel(scene.FindChild(tab, "Label"), label);
    if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(tab, "Sp_shader"))) sp->spriteName = bg;
    ListenClick(tab);
  };
  addTab(std::string(kGiftTab), "Icon_500", "兑换奖励", "Active_tucong3");
  const auto& excel = rt_.Excel();
  const ActivityContext ctx = Context();
  for (const ExcelRow* conf : excel.GetAllExcel_Act_Charge_conf()) {
    if (!ChargeRunning(*conf, ctx.now)) continue;
    addTab(std::string(kTabPrefix) + "0_" + Cell(*conf, "typeID"), Cell(*conf, "Activity"), Cell(*conf, "header"),
           "Active_tucong" + Cell(*conf, "BGColor"));
  }
  // The opening day counts as day 1, so a type 3 activity shows on days 1 to 7: six full days
  // after opening gives 7 and it stays, seven gives 8 and it goes.
  std::optional<int64_t> day;
  if (ctx.sectionOpened) day = (ctx.now - *ctx.sectionOpened).Days() + 1;
  for (const ExcelRow* info : excel.GetAllExcel_ActivityInfo()) {
    // An unreadable opening day shows no first-week activity, as the hub's point counts none.
    if (Cell(*info, "Type") == "3" && (!day || *day > 7)) continue;
    addTab(std::string(kTabPrefix) + Cell(*info, "ActivityType"), Cell(*info, "Activity"), Cell(*info, "Title"),
           "Active_tucong" + Cell(*info, "BGColor"));
  }
  scene.Reposition(view_.ActiveTypeBar_Grid);
}

// Empties the row list. OnClick calls it before building another tab, because the builders append
// to the grid and do not clear it.
void ActiveCtrl::Delete() {
  auto& scene = HostRef().scene;
  for (host::ObjRef child : scene.Children(view_.Grid_ExChange_Item)) scene.Destroy(child);
}

// Last step of each tab builder: the grid is laid out once all rows are in it.
void ActiveCtrl::FinishList() {
  auto& scene = HostRef().scene;
  scene.Reposition(view_.Grid_ExChange_Item);
  // Another tab's rows start at the top of the list.
  HostRef().scrolls.Reset(scene.Parent(view_.Grid_ExChange_Item));
}

// True when fewer than the given number of idle-bag slots are free. With a limit of 50 and 46
// used, 4 is below 5 and the answer is true. Without user data the limit counts as 0, so a request
// for slots is then reported as not met.
bool ActiveCtrl::FreeIdleSlotsBelow(int64_t slots) const {
  auto ud = rt_.Data().UserData();
  const double limit = ud ? (*ud)[UserGameData::BackPackLimit].num() : 0;
  return limit - static_cast<double>(rt_.Data().GetIdlePackage().size()) < static_cast<double>(slots);
}

// Builds the gift-code tab, a single row with an input and a button. The slot warning here is just
// a notice; Redeem checks again when the button is pressed, as the bag may have changed by then.
void ActiveCtrl::setCDkey() {
  auto& scene = HostRef().scene;
  SetTexts("CDKEY兑换", "请在下列输入框12位礼包码，兑换领取礼包奖励。（请注意保留4个背包空位）", "");
  if (!view_.CDkey_Item.IsNull() && !view_.Grid_ExChange_Item.IsNull()) {
    host::ObjRef row = scene.Clone(view_.CDkey_Item, view_.Grid_ExChange_Item);
    scene.SetName(row, "CD_key");
    SetLabel(scene.FindChild(row, "TitleBack/Ipt_Name/Label"), std::string(kPlaceholder));
    ListenClick(scene.FindChild(row, "CDkeyBtn"));
  }
  FinishList();
  if (FreeIdleSlotsBelow(kGiftCodeSlots)) rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::GUAJI_BAG_IS_LESS_THAN_FIVE);
}

// Adds an icon with its count to the prize grid for each listed reward, choosing the template by
// id range. Scrolls and items are named after their id, which OnPress cuts out of the name to find
// the tooltip.
void ActiveCtrl::AddIcons(host::ObjRef prize, const std::string& reward, const std::string& counts) {
  auto& scene = HostRef().scene;
  const auto& x = rt_.Excel();
  const std::vector<std::string> ids = FormatTab(reward, ';');
  const std::vector<std::string> nums = FormatTab(counts, ';');
  // Fills a monster icon from the role table: portrait, quality frame, flash star and evolution
  // mark. Shared by real monster rewards and by scrolls that stand for a single monster.
  auto monsterIcon = [&](host::ObjRef icon, const ExcelId& m) {
    if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(icon, "Sprite")))
      sp->spriteName = Str(x.GetExcel_role(m, "MonsterIcon"));
    if (auto* own = scene.Get<host::Sprite>(icon)) own->spriteName = Quality(Whole(x.GetExcel_role(m, "Quality")));
    if (auto* f = scene.Get<host::Sprite>(scene.FindChild(icon, "SpriteFlash")))
      f->spriteName = Str(x.GetExcel_role(m, "MonsterFlash")) == "1" ? "Common_FlashStar" : "";
    scene.SetActive(scene.FindChild(icon, "JI"), Str(x.GetExcel_role(m, "Evolution")) == "1");
  };
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    const double r = ReadNumber(id);
    // Neither a bag item nor a monster, so no icon is made and the remaining ids continue as
    // usual.
    if (r == kMonsterIds) continue;
    const std::string count = Bold(ToBigNum(ReadNumber(i < nums.size() ? nums[i] : "0")));
    host::ObjRef icon;
    // This range lies inside the item range, so it has to be tested before the general item case
    // or these scrolls would be drawn as plain items.
    if (r >= kMonsterScrollFirst && r <= kMonsterScrollLast) {
      // The scroll names one library of one monster: show that monster, with the scroll's tooltip.
      icon = scene.Clone(view_.Gift_Role, prize);
      // Two lookups lead from scroll to monster: the scroll's row names a library, and that
      // library's "stock" is used as the monster id.
      const std::string library = Str(x.GetExcel_Reel(ExcelId(id), "Library"));
      monsterIcon(icon, ExcelId(Str(x.GetExcel_Gacha_Library(ExcelId(library), "stock"))));
      scene.SetName(icon, "Gift_Item_" + id);
      ListenPress(icon);
    } else if (r < kMonsterIds) {
      icon = scene.Clone(view_.Gift_Item, prize);
      const std::string sprite = Str(x.GetExcel_GameProp(ExcelId(id), "ItemIcon"));
      if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(icon, "Sprite"))) {
        sp->spriteName = sprite;
        const auto f = FormatTab(sprite, '_');
        // The number is the second piece of the sprite name, so a name ending in _3003 gives 3003
        // and its icon is set to 64 by 64. A name without '_' gives 0 and keeps the template's
        // size.
        const double n = f.size() > 1 ? ReadNumber(f[1]) : 0;
        if (n >= 3001 && n <= 3005) sp->width = sp->height = 64;
      }
      if (auto* own = scene.Get<host::Sprite>(icon)) own->spriteName = Quality(Whole(x.GetExcel_GameProp(ExcelId(id), "ItemRank")));
      scene.SetName(icon, "Gift_Item_" + id);
      ListenPress(icon);
    } else {
      icon = scene.Clone(view_.Gift_Role, prize);
      monsterIcon(icon, ExcelId(id));
      // Named by its place: a monster has no tooltip.
      scene.SetName(icon, "Gift_Item_" + host::NumberText(static_cast<int64_t>(i)));
    }
    SetLabel(scene.FindChild(icon, "Label"), count);
  }
  scene.Reposition(prize);
}

// Builds one tier row and settles its state: no button, claimed, claimable or not yet reached. The
// position k counts from 1 and goes into the button's name, while the tier ID goes into the row's
// name; PressTier needs both. A null p means the counter is unknown and the tier counts as not
// reached.
void ActiveCtrl::AddRow(const ExcelRow& tier, size_t k, const std::string& caption, std::optional<int64_t> p,
                        bool claimed, bool neverClaim, std::string_view buttonPrefix,
                        const std::string& progress) {
  auto& scene = HostRef().scene;
  host::ObjRef row = scene.Clone(view_.ExChange_Item, view_.Grid_ExChange_Item);
  if (row.IsNull()) return;
  const std::string id = std::string(tier.Get("ID").value_or(tier.Key()));
  scene.SetName(row, std::string(kRowPrefix) + id);
  SetLabel(scene.FindChild(row, "TitleBack/Titlename"), caption);
  SetLabel(scene.FindChild(row, "TitleBack/TitlePro"), progress);
  host::ObjRef btn = scene.FindChild(row, "Btn");
  auto sprite = [&](std::string_view child, std::string_view name) {
    if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(row, child))) sp->spriteName = std::string(name);
  };
  // Both covers are blanked first, so a row that ends up claimable or without a button shows
  // neither.
  sprite("itemBack", "");
  sprite("btn_back", "");
  if (neverClaim) {
    scene.SetActive(btn, false);  // out of sight, whatever the place
  } else {
    // Reaching the condition exactly is enough: a counter of 100 against 100 is claimable, 99 is
    // not.
    const auto need = ReadNumber(Cell(tier, "CompltCondition"));
    // Without a record the claimed lists are unknown: nothing is offered then.
    const bool reached = view_.HaveRecord() && p && static_cast<double>(*p) >= need;
    if (reached && claimed) {
      sprite("itemBack", kCover);
    } else if (reached) {
      // Only a claimable button is renamed and given a listener. In the other states it keeps the
      // plain name, which OnClick would drop for lack of a position.
      scene.SetName(btn, std::string(buttonPrefix) + host::NumberText(static_cast<int64_t>(k)));
      ListenClick(btn);
    } else {
      sprite("btn_back", kCover);
    }
  }
  AddIcons(scene.FindChild(row, "Prize"), Cell(tier, "Reward"), Cell(tier, "RewardNum"));
}

// Builds the rows of the activity in view_.activityNumber. The counter is worked out once and
// compared with each tier's condition, so the tiers of one activity share the same progress.
void ActiveCtrl::createItems() {
  const auto& x = rt_.Excel();
  const std::string t = view_.activityNumber;
  const ExcelId key(t);
  const int type = host::IntegerOf<int>(ReadNumber(t)).value_or(0);
  const ActivityIn& rec = view_.Record();
  const std::optional<int64_t> p = ActivityCounter(rec, Context(), type);
  const std::string details = Str(x.GetExcel_ActivityInfo(key, "ConditionDetails"));
  SetTexts(Str(x.GetExcel_ActivityInfo(key, "Title")), Str(x.GetExcel_ActivityInfo(key, "Describe")),
           setTimestr(Str(x.GetExcel_ActivityInfo(key, "Type"))));
  const ExcelRowList tiers = x.GetExcel_ActivityByType(t);
  size_t k = 0;
  for (const ExcelRow* tier : tiers) {
    ++k;
    const std::string cond = Cell(*tier, "CompltCondition");
    const std::string id = std::string(tier->Get("ID").value_or(tier->Key()));
    std::string caption = details + " " + ToBigNum(ReadNumber(cond));
    std::string progress = Big(p) + "/" + ToBigNum(ReadNumber(cond));
    // Type 9 shows its numbers in full instead of through ToBigNum, and its rows never offer a
    // button.
    if (type == 9) {
      caption = details + " " + cond;
      progress = (p ? host::NumberText(*p) : std::string("-")) + "/" + cond;
    } else if (type == 11) {
      static constexpr std::string_view kWords[] = {"", "简单", "普通", "困难"};
      // A type 11 condition encodes a stage: part 1 is the chapter, part 2 the difficulty and part
      // 3 the stage. A difficulty outside 1 to 3 adds no word, which also keeps the index inside
      // kWords. A count makes no sense here, so the progress text is cleared.
      const auto chapter = GameDataManager::GetChapterNum(Value(cond), 1);
      const auto difficulty = GameDataManager::GetChapterNum(Value(cond), 2);
      const auto stage = GameDataManager::GetChapterNum(Value(cond), 3);
      const int64_t d = difficulty.value_or(0);
      caption = details + " 第" + host::NumberText(chapter.value_or(0)) + "章,第" + host::NumberText(stage.value_or(0)) +
                "节" + std::string(d >= 1 && d <= 3 ? kWords[d] : "");
      progress.clear();
    }
    AddRow(*tier, k, caption, p, rec.ActivityClaimed(id), type == 9, "Btn_", progress);
    // The row is found again through its name, so this has to follow AddRow.
    if (auto* sp = HostRef().scene.Get<host::Sprite>(
            HostRef().scene.FindChild(view_.Grid_ExChange_Item, std::string(kRowPrefix) + id + "/TitleBack/TitlePic")))
      sp->spriteName = Str(x.GetExcel_ActivityInfo(key, "ConditionIcon"));
  }
  FinishList();
}

// The charge counterpart of createItems. Its tiers come from the library named by the event's
// libID rather than from the event number, and claimed tiers are looked up in the separate charge
// list.
void ActiveCtrl::createItems_char() {
  const auto& x = rt_.Excel();
  const std::string c = view_.activityNumber;
  const ExcelId key(c);
  const ActivityIn& rec = view_.Record();
  // Types 1 and 2 read their amount from the record, and text that does not parse leaves p empty
  // and shows a dash. Other types stay at 0, for example "0/500".
  std::optional<int64_t> p = 0;
  if (c == "1") p = host::ParseInt64(rec.dayAmount);
  else if (c == "2") p = host::ParseInt64(rec.otherAmount);
  const std::string details = Str(x.GetExcel_Act_Charge_conf(key, "ConditionDetails"));
  SetTexts(details, Str(x.GetExcel_Act_Charge_conf(key, "comments")),
           GetDataStr(Str(x.GetExcel_Act_Charge_conf(key, "StartDate"))) + "-" +
               GetDataStr(Str(x.GetExcel_Act_Charge_conf(key, "EndDate"))));
  const ExcelRowList tiers = x.GetExcel_Act_charge_libByType(Str(x.GetExcel_Act_Charge_conf(key, "libID")));
  const std::string icon = Str(x.GetExcel_Act_Charge_conf(key, "ConditionIcon"));
  size_t k = 0;
  for (const ExcelRow* tier : tiers) {
    ++k;
    const std::string cond = Cell(*tier, "CompltCondition");
    const std::string id = std::string(tier->Get("ID").value_or(tier->Key()));
    AddRow(*tier, k, details + " " + ToBigNum(ReadNumber(cond)), p, rec.ChargeClaimed(id), false, "BtnChar_",
           Big(p) + "/" + ToBigNum(ReadNumber(cond)));
    if (auto* sp = HostRef().scene.Get<host::Sprite>(
            HostRef().scene.FindChild(view_.Grid_ExChange_Item, std::string(kRowPrefix) + id + "/TitleBack/TitlePic")))
      sp->spriteName = icon;
  }
  FinishList();
}

// Turns an eight-digit date into month and day without leading zeros: one ending in 0305 gives
// 3月5日. Anything else gives empty text.
std::string ActiveCtrl::GetDataStr(std::string_view s) {
  if (s.size() != 8 || !host::IsAllDigits(s)) return {};
  return host::NumberText(host::ToInt64(s.substr(4, 2))) + "月" + host::NumberText(host::ToInt64(s.substr(6, 2))) + "日";
}

// Gives the seven-day span an activity is shown for, counted from the server's opening day. Type 3
// uses the first week. Other types use the current one: 17 days after opening, 17 / 7 * 7 is 14,
// so the span runs from day offset 14 to 20. Empty when the opening day is unknown.
std::string ActiveCtrl::setTimestr(std::string_view type) const {
  auto& game = HostRef().game;
  const ActivityContext ctx = Context();
  if (!ctx.sectionOpened) return {};
  int64_t from = 0;
  if (type != "3") from = (ctx.now - *ctx.sectionOpened).Days() / 7 * 7;
  auto shown = [&](int64_t days) {
    return game.GetTimeStr(ctx.sectionOpened->AddDays(static_cast<double>(days)).Text()).value_or("");
  };
  return shown(from) + "-" + shown(from + 6);
}

void ActiveCtrl::SetRedPoint(host::ObjRef tab, bool on) {
  if (auto* sp = HostRef().scene.Get<host::Sprite>(HostRef().scene.FindChild(tab, "RedPoint")))
    sp->spriteName = on ? std::string(kRedPoint) : std::string();
}

// Whether the activity's tab deserves a red point. Until a record has arrived the answer is no, so
// the rule is not run on empty data.
bool ActiveCtrl::SetActive(std::string_view activityType) const {
  return view_.HaveRecord() && ActivityRuleHolds(rt_.Excel(), view_.Record(), Context(), activityType);
}

bool ActiveCtrl::SetActive_chars(std::string_view typeId) const {
  return view_.HaveRecord() && ChargeRuleHolds(rt_.Excel(), view_.Record(), typeId);
}

// Sets the red point of the existing tabs from their names alone, so it can be run again without
// rebuilding them. Three pieces mean a charge event, identified by the third; otherwise the second
// piece is the activity. The gift-code tab shows no point.
void ActiveCtrl::SetActivePoint() {
  auto& scene = HostRef().scene;
  if (!scene.IsAlive(view_.ActiveTypeBar_Grid)) return;
  for (host::ObjRef tab : scene.Children(view_.ActiveTypeBar_Grid)) {
    const std::string name = scene.GetName(tab).value_or("");
    const auto f = FormatTab(name, '_');
    if (name == kGiftTab || f.size() < 2) SetRedPoint(tab, false);
    else if (f.size() == 3) SetRedPoint(tab, SetActive_chars(f[2]));
    else SetRedPoint(tab, SetActive(f[1]));
  }
}

// Handles claim buttons, the gift-code button and tabs alike, told apart by the first piece of the
// widget's name. The buttons return early, so what reaches the lower half is a tab switch, which
// clears the rows and builds the new ones.
void ActiveCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  const auto f = FormatTab(name, '_');
  if (f.empty()) return;
  if (f[0] == "Btn" || f[0] == "BtnChar") {
    // Positions start at 1; a missing, unreadable or smaller one is dropped before the cast to an
    // unsigned type.
    if (auto k = f.size() > 1 ? Value(f[1]).whole() : std::nullopt; k && *k >= 1)
      PressTier(widget, f[0] == "BtnChar", static_cast<size_t>(*k));
    return;
  }
  if (f[0] == "CDkeyBtn") {
    Redeem(widget);
    return;
  }
  if (f.size() < 2) return;
  rt_.Data().PlayAudio("ui_button", widget);
  Delete();
  // Holds for a two-piece activity tab; the three-piece branch below replaces it, as the second
  // piece is not the event number there.
  view_.activityNumber = f[1];
  view_.chargeTab = false;
  if (f.size() == 3) {
    if (f[2] == "0") {
      view_.activityNumber = "0";
      setCDkey();
    } else {
      view_.activityNumber = f[2];
      view_.chargeTab = true;
      createItems_char();
    }
  } else {
    createItems();
  }
}

// Shows the item tooltip while an icon is held down. The id is what follows the ten characters of
// "Gift_Item_".
void ActiveCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name.rfind("Gift_Item_", 0) != 0) return;
  if (pressed) {
    view_.ItemDescObj = rt_.Get<SceneUIManager>().ShowItemDescribe(widget, ExcelId(name.substr(10)));
  } else if (!view_.ItemDescObj.IsNull()) {
    scene.DestroyAfter(view_.ItemDescObj, 0.1);
    // Forgotten at once although the object lives a moment longer, so a second release does not
    // destroy it again.
    view_.ItemDescObj = {};
  }
}

// Checks locally whether the reward fits, then sends the claim. The tier ID is taken from the
// parent row's name, and k selects the table row whose rewards are checked. It must therefore list
// the tiers in the same order as the builder did.
void ActiveCtrl::PressTier(host::ObjRef widget, bool charge, size_t k) {
  auto& scene = HostRef().scene;
  auto& data = rt_.Data();
  auto& ui = rt_.Get<SceneUIManager>();
  const auto& x = rt_.Excel();
  data.PlayAudio("ui_button", widget);
  Claim c;
  c.charge = charge;
  c.tab = view_.activityNumber;
  c.position = k;
  const std::string rowName = scene.GetName(scene.Parent(widget)).value_or("");
  if (rowName.rfind(kRowPrefix, 0) != 0) return;
  c.tier = rowName.substr(kRowPrefix.size());
  ExcelRowList tiers;
  if (charge)
    tiers = x.GetExcel_Act_charge_libByType(Str(x.GetExcel_Act_Charge_conf(ExcelId(c.tab), "libID")));
  else
    tiers = x.GetExcel_ActivityByType(Str(x.GetExcel_Activity(ExcelId(c.tier), "ActivityType")));
  // Guards the k - 1 index below, since k comes from a widget name.
  if (k > tiers.size()) return;
  const ExcelRow& tier = *tiers[k - 1];
  const std::vector<std::string> ids = FormatTab(Cell(tier, "Reward"), ';');
  const std::vector<std::string> nums = FormatTab(Cell(tier, "RewardNum"), ';');
  auto ud = data.UserData();
  if (!ud) return;
  // Sums the bag places the reward takes. Only items of Group 1 count; a monster is checked
  // against the roster limit instead, and a full roster ends the claim at once.
  double need = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    const double id = ReadNumber(ids[i]);
    if (id < kMonsterIds && Str(x.GetExcel_GameProp(ExcelId(ids[i]), "Group")) == "1") {
      need += ReadNumber(i < nums.size() ? nums[i] : "0");
    } else if (id > kMonsterIds) {
      const auto roster = data.Monsters();
      if ((*ud)[UserGameData::HeroLimit].num() <= (roster ? static_cast<double>(roster->size()) : 0)) {
        ui.ShowMsgInfo(StrDefin::HERO_LIMIT_REACHED);
        return;
      }
    }
  }
  // An exact fit passes: with a limit of 50 and 47 used, 3 more are accepted and 4 are refused.
  if ((*ud)[UserGameData::BackPackLimit].num() < static_cast<double>(data.GetIdlePackage().size()) + need) {
    ui.ShowMsgInfo(StrDefin::BACK_PACK_FULL);
    return;
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  auto& net = rt_.Get<GameNetManager>();
  // The claim is captured by value, because the player may switch tabs before the reply comes and
  // the view would then describe another tier.
  auto back = [this, c](const BoundReply& r) { GetGiftBack(r, c); };
  if (charge)
    net.Request(NetConst::Server_FunName_ActivityCharge, {{"userID", uid}, {"actID", c.tier}, {"actType", c.tab}},
                {obj_, ButtonGuard(rowName, obj_)}, back);
  else
    net.Request(NetConst::Server_FunName_GetActivityGift, {{"userID", uid}, {"actID", c.tier}},
                {obj_, ButtonGuard(rowName, obj_)}, back);
}

// Handles the reply to a claim. A result other than "200" is shown as a message and nothing is
// granted. On success the reward is credited even if the screen has been closed; marking the row
// and asking for fresh activity data are limited to the screen that sent the request.
void ActiveCtrl::GetGiftBack(const BoundReply& r, const Claim& c) {
  auto& h = HostRef();
  auto root = r.ObjectFor(c.charge ? NetConst::ACTIVITY_CHARGE : NetConst::GET_ACTIVITY_GIFT,
                          c.charge ? "ActiveCtrl.GetGiftBack_char" : "ActiveCtrl.GetGiftBack");
  if (!root) return;
  auto& ui = rt_.Get<SceneUIManager>();
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result != "200") {
    ui.ShowMsgInfo(result);
    return;
  }
  const auto& x = rt_.Excel();
  const std::string task =
      c.charge ? std::string(kChargeTask) + c.tier
               : Str(x.GetExcel_ActivityInfo(ExcelId(Str(x.GetExcel_Activity(ExcelId(c.tier), "ActivityType"))), "Title"));
  auto& channel = rt_.Get<ChannelManager>();
  // The task is started and ended in one go, under the charge name with the tier ID or the
  // activity's title.
  channel.StartTask(task, kActivityTaskKind);
  channel.EndTask(task);
  if (h.json.GetJsonRootData(*root, "res")) {
    // The row of this claim, when its tab is still the one shown (charge and
    // activity tiers share ids, so another tab's row is never marked).
    if (r.ScreenAlive() && r.Screen() == obj_ && view_.chargeTab == c.charge && view_.activityNumber == c.tab) {
      host::ObjRef row = h.scene.FindChild(view_.Grid_ExChange_Item, std::string(kRowPrefix) + c.tier);
      if (auto* sp = h.scene.Get<host::Sprite>(h.scene.FindChild(row, "itemBack"))) sp->spriteName = std::string(kCover);
      host::ObjRef btn = h.scene.FindChild(
          row, std::string(c.charge ? "BtnChar_" : "Btn_") + host::NumberText(static_cast<int64_t>(c.position)));
      // Stops a second claim from the same row, which stays on screen until its tab is rebuilt.
      if (auto* l = h.scene.Get<host::EventListener>(btn)) l->onClick = nullptr;
    }
    auto monsters = GrantActivityReward(rt_, *root, c.charge ? kChargeReason : kActivityReason);
    if (!monsters.empty()) ui.ShowMonsterReveal(std::move(monsters));
    if (r.ScreenAlive() && r.Screen() == obj_) view_.SendActivityInfo();
  }
  ui.ShowMsgInfo(StrDefin::ACTIVITY_GOT);
}

// Sends the typed gift code. The slot check comes before the input is read, so a full bag is
// reported even with nothing typed. The placeholder text counts as no input.
void ActiveCtrl::Redeem(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  rt_.Data().PlayAudio("ui_button", widget);
  if (FreeIdleSlotsBelow(kGiftCodeSlots)) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::GUAJI_BAG_IS_LESS_THAN_FIVE);
    return;
  }
  host::ObjRef input = scene.FindChild(scene.Parent(widget), "TitleBack/Ipt_Name");
  const auto* in = scene.Get<host::TextInput>(input);
  const std::string typed = in ? in->value : std::string();
  if (typed.empty() || typed == kPlaceholder) return;
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_CDKEY, {{"userID", uid}, {"cdkey", typed}},
                                    {obj_, ButtonGuard("CD_key/CDkeyBtn", obj_)},
                                    [this](const BoundReply& r) { GetCDKeyProps(r); });
}

// Pairs the ids and counts of a redeemed code into a reward list for the window. A missing count
// becomes 0, and a reply without "res" still opens the window with an empty list.
void ActiveCtrl::GetCDKeyProps(const BoundReply& r) {
  auto& h = HostRef();
  auto root = SucceededReply(rt_, r, NetConst::CDKEY, "ActiveCtrl.GetCDKeyProps");
  if (!root) return;
  auto& ui = rt_.Get<SceneUIManager>();
  std::vector<RewardEntry> list;
  if (auto res = h.json.GetJsonRootData(*root, "res")) {
    const auto ids = FormatTab(h.json.GetJsonRootString(*res, "ID").value_or(""), ';');
    const auto nums = FormatTab(h.json.GetJsonRootString(*res, "num").value_or(""), ';');
    for (size_t j = 0; j < ids.size(); ++j) list.emplace_back(ids[j], j < nums.size() ? nums[j] : std::string("0"));
  }
  cdkeyRewards_ = list;
  // The window grants what it lists, whatever a later redemption brings.
  ui.ShowGetReward(list, [this, list] { RewardBack(list); });
}

// Credits the listed rewards from the reward window's callback and reports each to analytics. It
// works from the list passed in and does not depend on the screen's rows or shown tab.
void ActiveCtrl::RewardBack(const std::vector<RewardEntry>& list) {
  auto& data = rt_.Data();
  for (const RewardEntry& e : list) {
    data.SetGameItem(Value(e.id), Value(e.num));
    data.SendAnalytics(Value(e.id), Value(e.num), kActivityReason);
  }
}

}  // namespace game
