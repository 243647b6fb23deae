/*
 * Runs a screen with one row per achievement type, showing the tier in progress with stars or a
 * claim button. OnCreate fetches the templates, SetItems clones a row per type, and DrawTier and
 * DrawDone paint it. Widget names carry data: DrawTier writes tier and reward ids into them, and
 * OnClick and OnPress read them back. A claim goes from OnClick through GetAchievement to the
 * server, and GetAchievementBack updates the player data and the claim record in view_, then
 * redraws that one row.
 */
#include "Controller/AchievementCtrl.h"

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/ChannelManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/HubProgress.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/AchievementPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

constexpr std::string_view kReason = "成就奖励";
constexpr int64_t kAchievementTaskKind = 3;
// Starts the icon's name both before and after DrawTier adds the reward id; ChildNamed and OnPress
// rely on it.
constexpr std::string_view kIconPrefix = "TitlePic";
constexpr std::string_view kLit = "Common_Star_2", kUnlit = "Common_Star_0";

// A missing cell reads as empty text, which the number parsing below turns into its fallback
// value.
std::string Column(const ExcelRow& row, std::string_view column) { return std::string(row.Get(column).value_or("")); }

// The child whose name begins with the prefix: the claim button and the reward
// icon carry the tier's ids in their names.
host::ObjRef ChildNamed(const host::SceneGraph& scene, host::ObjRef parent, std::string_view prefix) {
  // Searching backwards from position 0 can match only at the start of the name, so "Btn" finds a
  // fresh "Btn" as well as a renamed "Btn_12". The first match in child order wins.
  for (host::ObjRef c : scene.Children(parent))
    if (scene.GetName(c).value_or("").rfind(prefix, 0) == 0) return c;
  return {};
}

}  // namespace

AchievementCtrl::AchievementCtrl(Runtime& rt) : ScreenController(rt, "Achievement"), view_(rt.Get<AchievementPanel>()) {}

std::string AchievementCtrl::RowName(std::string_view taskType) { return "item_" + std::string(taskType); }

void AchievementCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  Keep(obj);
  auto& h = HostRef();
  if (auto pb = host::PanelBehaviour::Of(h.scene, obj_)) {
    view_.Achievement_Item = pb->GetGameObject("Achievement_Item");
    view_.Star = pb->GetGameObject("Star");
  }
  // Missing templates are only logged here. SetItems draws nothing without the row template, and
  // DrawTier leaves out the stars without the star template.
  if (view_.Achievement_Item.IsNull() || view_.Star.IsNull())
    h.log.Error("data/panels/Achievement.json: no template \"Achievement_Item\" or \"Star\"");
  ListenClick(view_.Btn_Back);
}

std::optional<int64_t> AchievementCtrl::Progress(int taskType) const {
  // Without any record the counters are unknown: nothing is reached.
  if (!view_.HaveRecord()) return std::nullopt;
  // Stays empty when there is no leader, and AchievementProgress receives it that way.
  std::optional<int64_t> strong;
  if (auto leader = rt_.Data().GetLeaderInfo()) strong = (*leader)[UserMonster::StrongLevel].i64();
  return AchievementProgress(view_.Record(), taskType, strong);
}

bool AchievementCtrl::IfGot(std::string_view id) const { return !view_.Record().Claimed(id); }

// Rebuilds the whole list. Existing rows are removed first, so a repeated call does not add a
// second set.
void AchievementCtrl::SetItems() {
  auto& scene = HostRef().scene;
  auto& excel = rt_.Excel();
  if (view_.Achievement_Item.IsNull() || view_.Grid_Achievement.IsNull()) return;
  for (host::ObjRef old : scene.Children(view_.Grid_Achievement)) scene.Destroy(old);
  for (const ExcelRow* info : excel.GetExcel_AchievementALL()) {
    const std::string type = Column(*info, "TaskType");
    const ExcelRowList tiers = excel.GetExcel_AchievementByType(type);
    if (tiers.empty()) continue;
    host::ObjRef row = scene.Clone(view_.Achievement_Item, view_.Grid_Achievement);
    if (row.IsNull()) continue;
    scene.SetName(row, RowName(type));
    // Both lookups use the template's plain names, so they must come before DrawTier, which
    // renames the icon and may rename the button.
    ListenPress(scene.FindChild(row, "PCBack/TitlePic"));
    ListenClick(scene.FindChild(row, "Btn"));
    const ExcelRow* current = AchievementCurrentTier(excel, view_.Record(), type);
    // Without a record the row shows its first tier, whatever the lookup returned, so it is not
    // drawn as finished.
    if (!view_.HaveRecord()) current = tiers.front();
    if (current) {
      // Position of the current tier, counted from 1. At the third tier pos is 3, and DrawTier
      // lights stars 1 and 2.
      int64_t pos = 1;
      for (const ExcelRow* t : tiers) {
        if (t == current) break;
        ++pos;
      }
      DrawTier(row, *current, pos, host::ParseInt64(Column(*info, "MaxNum")).value_or(0));
    } else {
      // No tier is left to claim, so the row keeps the last tier's texts. DrawDone must follow
      // DrawTier, which hides the done mark and may show the stars or the button again.
      DrawTier(row, *tiers.back(), static_cast<int64_t>(tiers.size()) + 1, 0);
      DrawDone(row, false);
    }
  }
  scene.Reposition(view_.Grid_Achievement);
}

// Paints one tier into a row, either freshly cloned or already drawn for an earlier tier. pos
// counts from 1, and the stars before it are lit.
void AchievementCtrl::DrawTier(host::ObjRef row, const ExcelRow& tier, int64_t pos, int64_t maxStars) {
  auto& scene = HostRef().scene;
  auto& excel = rt_.Excel();
  const std::string type = Column(tier, "TaskType"), need = Column(tier, "GetNum"), reward = Column(tier, "Reward");
  const ExcelRow* info = excel.GetExcel_AchievementInfoById(type);
  const auto typeNumber = host::ParseInt64(type);
  // Empty when the type is not a number or no record exists; the progress label then reads "-/50"
  // for a goal of 50.
  const auto p = typeNumber ? Progress(static_cast<int>(*typeNumber)) : std::nullopt;
  auto label = [&](std::string_view path, const std::string& text) {
    if (auto* l = scene.Get<host::Label>(scene.FindChild(row, path))) l->text = Bold(text);
  };
  label("TitleBack/Titlename", (info ? Column(*info, "Detail") : std::string()) + need);
  label("PCBack/Num", Column(tier, "RewardNum"));
  label("TitlePic/TitlePro", (p ? host::NumberText(*p) : std::string("-")) + "/" + need);
  const host::ObjRef icon = ChildNamed(scene, scene.FindChild(row, "PCBack"), kIconPrefix);
  // OnPress takes the reward id from this name: reward "1001" gives "TitlePic_1001".
  scene.SetName(icon, std::string(kIconPrefix) + "_" + reward);
  if (auto* s = scene.Get<host::Sprite>(icon))
    s->spriteName = std::string(excel.GetExcel_GameProp(ExcelId(reward), "ItemIcon").value_or(""));
  scene.SetActive(scene.FindChild(row, "yidachen"), false);
  scene.SetActive(scene.FindChild(row, "itemBack"), false);

  const host::ObjRef stars = scene.FindChild(row, "Star");
  const host::ObjRef grid = scene.FindChild(row, "Star/Grid");
  // Stars are cloned only into an empty grid. A redraw after a claim reuses them, and maxStars
  // then has no effect.
  if (scene.ChildCount(grid) == 0 && !view_.Star.IsNull())
    for (int64_t i = 1; i <= maxStars; ++i) scene.SetName(scene.Clone(view_.Star, grid), "star_" + host::NumberText(i));
  int64_t i = 0;
  // The counter moves only for children that have a sprite, so others do not shift the lighting.
  for (host::ObjRef star : scene.Children(grid))
    if (auto* s = scene.Get<host::Sprite>(star)) s->spriteName = std::string(++i < pos ? kLit : kUnlit);
  scene.Reposition(grid);

  const host::ObjRef btn = ChildNamed(scene, row, "Btn");
  const bool reached = typeNumber && AchievementReached(static_cast<int>(*typeNumber), p, need);
  // Stars and claim button exclude each other: the button replaces the stars once the goal is
  // reached.
  scene.SetActive(stars, !reached);
  scene.SetActive(btn, reached);
  // OnClick reads the tier id from this name. An unreached tier leaves the old name in place, but
  // its button is hidden.
  if (reached) scene.SetName(btn, "Btn_" + Column(tier, "Id"));
}

// Switches a row to its finished look and leaves labels and icon alone. itemBack is true just
// after a claim and false when SetItems rebuilds the list.
void AchievementCtrl::DrawDone(host::ObjRef row, bool itemBack) {
  auto& scene = HostRef().scene;
  scene.SetActive(scene.FindChild(row, "yidachen"), true);
  scene.SetActive(scene.FindChild(row, "itemBack"), itemBack);
  scene.SetActive(scene.FindChild(row, "Star"), false);
  scene.SetActive(ChildNamed(scene, row, "Btn"), false);
}

void AchievementCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  // Must be tested before the split below, which would turn "Btn_Back" into a claim for the id
  // "Back". A button still named plain "Btn" yields one field and is ignored.
  if (name == "Btn_Back") {
    rt_.Get<CtrlManager>().Open(CtrlName::Main);
    return;
  }
  const auto fields = FormatTab(name, '_');
  if (fields.size() >= 2 && fields[0] == "Btn") GetAchievement(fields[1], widget);
}

// Returns false when the id is unknown or the reward does not fit the bag, in both cases without
// sending a request; otherwise returns what Request reports.
bool AchievementCtrl::GetAchievement(const std::string& id, host::ObjRef button) {
  const ExcelRow* tier = rt_.Excel().GetExcel_AchievementById(id);
  if (!tier) {
    warn(HostRef().log, "AchievementCtrl: no achievement " + id);
    return false;
  }
  auto& data = rt_.Data();
  if (!data.IdleBagFits(Value(Column(*tier, "Reward")), host::ParseInt64(Column(*tier, "RewardNum")).value_or(0))) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::MsgCode::BACK_PACK_FULL);
    return false;
  }
  // The reply moves on the row this button stands in, for the tier pressed,
  // whatever else is pressed before it comes.
  const host::ObjRef row = HostRef().scene.Parent(button);
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  return rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_Achieve, {{"userID", uid}, {"actID", id}},
                                           {obj_, ButtonGuard("Achievement.Btn_" + id, obj_)},
                                           [this, id, row](const BoundReply& r) { GetAchievementBack(r, id, row); });
}

// Applies a successful claim in two stages: player data and claim record first, whether or not the
// screen still exists, then the row if it can still be drawn. A reply without a usable root
// changes nothing.
void AchievementCtrl::GetAchievementBack(const BoundReply& r, const std::string& id, host::ObjRef row) {
  auto& h = HostRef();
  auto root = SucceededReply(rt_, r, NetConst::ACHIEVE, "AchievementCtrl.GetAchievementBack");
  if (!root) return;
  auto& excel = rt_.Excel();
  const ExcelRow* claimed = excel.GetExcel_AchievementById(id);
  const std::string taskName = claimed ? Column(*claimed, "Name") : id;
  auto& channel = rt_.Get<ChannelManager>();
  channel.StartTask(taskName, kAchievementTaskKind);
  channel.EndTask(taskName);
  auto& ui = rt_.Get<SceneUIManager>();
  ui.ShowMsgInfo(StrDefin::MsgCode::ACHIEVE_GOT_SUCCESS);
  auto res = h.json.GetJsonRootData(*root, "res");
  const auto item = host::ParseInt64(h.json.GetJsonRootString(res, "ID").value_or(""));
  const auto num = host::ParseInt64(h.json.GetJsonRootString(res, "num").value_or(""));
  // Both numbers must parse before the item data is touched. If either does not, the claim is
  // still noted below.
  if (item && num) {
    rt_.Data().SetGameItem(Value(*item), Value(*num));
    rt_.Data().SendAnalytics(Value(*item), Value(*num), kReason);
  } else {
    warn(h.log, "AchievementCtrl.GetAchievementBack: reward \"res\" unreadable; nothing granted");
  }
  // Comes before the early return so that the claim is remembered even if the screen has closed,
  // and a later SetItems can move past this tier.
  view_.NoteClaimed(id);
  // The row may be gone although the screen is alive, since SetItems destroys and rebuilds all
  // rows.
  if (!r.ScreenAlive() || !claimed || !h.scene.IsAlive(row)) return;

  const std::string type = Column(*claimed, "TaskType");
  // Tiers of one type are expected to have consecutive ids. After "12" comes "13"; if that is
  // absent or belongs to another type, the row is finished.
  const auto nextId = host::ParseInt64(id);
  const ExcelRow* next = nextId ? excel.GetExcel_AchievementById(host::NumberText(*nextId + 1)) : nullptr;
  if (!next || Column(*next, "TaskType") != type) {
    DrawDone(row, true);
    return;
  }
  const ExcelRow* info = excel.GetExcel_AchievementInfoById(type);
  DrawTier(row, *next, excel.GetExcel_AchievementNumberById(type, ExcelId(Column(*next, "Id"))) + 1,
           info ? host::ParseInt64(Column(*info, "MaxNum")).value_or(0) : 0);
}

// Shows the reward's description while the icon is held. The press needs a name like
// "TitlePic_1001", from which "1001" is cut; the release goes by the stored handle alone.
void AchievementCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (pressed) {
    if (name.rfind(std::string(kIconPrefix) + "_", 0) != 0) return;
    view_.ItemDescObj = rt_.Get<SceneUIManager>().ShowItemDescribe(widget, ExcelId(name.substr(kIconPrefix.size() + 1)));
  } else if (!view_.ItemDescObj.IsNull()) {
    scene.DestroyAfter(view_.ItemDescObj, 0.1);
    // Cleared at once, although the object lives 0.1 seconds longer, so that a second release does
    // not schedule it again.
    view_.ItemDescObj = {};
  }
}

}  // namespace game
