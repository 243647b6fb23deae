/*
 * Builds a list of market offers from the server's reply, keeps its countdowns running and carries
 * out exchanges. GetShopOK stores the reply in view_, InitPanel turns it into headers and numbered
 * rows, and TimerUpdate rewrites the header captions. Monster costs are chosen through the picker,
 * which hands its choice to SelMonster, and select_role keeps the choices by row number and cost
 * slot. ExchangePressed checks the costs and sends a request together with a copy of what it was
 * based on, and ExchangeBack books the result from that copy. Row numbers, slots and ids are
 * carried in object names, so the naming in BuildRow and Icon must match the parsing in the input
 * handlers.
 */
#include "Controller/BlackShopCtrl.h"

#include <algorithm>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/SelMonsterCtrl.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/BlackShopPanel.h"
#include "View/SelMonsterPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// Copies a table cell into a string; a missing cell becomes empty text.
std::string Cell(std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); }

// BuildRow writes this prefix, and NumberAfter reads the row number back from it.
constexpr std::string_view kRowPrefix = "shop_items_";
constexpr host::Color kShortColour{1, 0, 0, 1};

void SetLabel(host::SceneGraph& scene, host::ObjRef w, const std::string& text) {
  if (auto* l = scene.Get<host::Label>(w)) l->text = text;
}
void SetSprite(host::SceneGraph& scene, host::ObjRef w, const std::string& name) {
  if (auto* sp = scene.Get<host::Sprite>(w)) sp->spriteName = name;
}

// The number after the prefix of a name ("shop_items_12" -> 12).
std::optional<int64_t> NumberAfter(std::string_view name, std::string_view prefix) {
  // No number results when the prefix is absent, so a wrong object in the tree is told apart from
  // a real row.
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  return Value(std::string(name.substr(prefix.size()))).whole();
}

// The kinds of cost entries the client checks and takes off itself.
enum class CostKind { Monster, Stone, Prop, Gold, Diamond, Soul, Other };
// Sorts a cost id by fixed ranges with both ends included: 4020 is a stone, while 10000 is not yet
// a monster. Ids that fit nowhere become Other, which is neither checked before the exchange nor
// taken off after it.
CostKind KindOf(int64_t id) {
  if (id > 10000) return CostKind::Monster;
  if (id >= 4000 && id <= 4020) return CostKind::Stone;
  if (id >= 5000 && id <= 5050) return CostKind::Prop;
  if (id == Item_Gold) return CostKind::Gold;
  if (id == Item_Diamond) return CostKind::Diamond;
  if (id == Item_SoulStone) return CostKind::Soul;
  return CostKind::Other;
}

// One entry of an offer's price; the id stays text because it goes into table lookups and object
// names.
struct Cost {
  std::string id;
  double count = 0;
};

// Reads the price from two parallel lists split at semicolons. A type without a matching number
// gets a count of 0: types "4001;4002" with numbers "5" give 5 and 0. Surplus numbers are ignored.
std::vector<Cost> CostsOf(const ExcelManager& excel, const std::string& offer) {
  const auto ids = FormatTab(Cell(excel.GetExcel_Market(offer, "CostType")), ';');
  const auto nums = FormatTab(Cell(excel.GetExcel_Market(offer, "CostNum")), ';');
  std::vector<Cost> out;
  for (size_t i = 0; i < ids.size(); ++i) out.push_back({ids[i], i < nums.size() ? ReadNumber(nums[i]) : 0});
  return out;
}

}  // namespace

// What one exchange was sent with. The reply is booked from this copy, so choices changed in the
// meantime do not alter which monsters and costs are taken off.
struct BlackShopCtrl::Pending {
  int64_t row = 0;
  host::ObjRef button;
  BlackShopPanel::Selection roles;
  std::vector<Cost> costs;
};

// Signs up as the picker's client for this panel, through which SelMonster and PickerExcluded are
// reached. The destructor withdraws it so the picker keeps no pointer to a dead controller.
BlackShopCtrl::BlackShopCtrl(Runtime& rt) : ScreenController(rt, "BlackShop"), view_(rt.Get<BlackShopPanel>()) {
  rt.Get<SelMonsterCtrl>().SetClient(SceneUIManager::BlackShopPanel, this);
}

BlackShopCtrl::~BlackShopCtrl() {
  timer_.Stop();
  rt_.Get<SelMonsterCtrl>().SetClient(SceneUIManager::BlackShopPanel, nullptr);
}

// ---------------------------------------------------------------- screen

void BlackShopCtrl::OnCreate(host::ObjRef obj) {
  auto& h = HostRef();
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kReplace);
  Keep(obj);
  auto section = rt_.Data().SelectServer();
  const std::string date = section ? (*section)[SectionInfo::SectionDate].text() : "";
  // An unreadable date leaves this empty. InitPanel and TimerUpdate both test for that, so the
  // screen works without the seven-day countdown.
  openDate_ = Market::OpenDate(date);
  if (!openDate_) h.log.Warning("BlackShopCtrl: the game world's opening date \"" + date + "\" is unreadable");
  timer_.Stop();
  timer_ = h.scheduler.CreateTimer(1.0, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  // Only the templates and the back button are prepared here. The rows wait for GetShopOK, because
  // the plan depends on what the server reports as already exchanged.
  InitAssetBundle();
  InitEventListener();
}

void BlackShopCtrl::InitAssetBundle() {
  auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_);
  // Pairs each template field with its name, so one loop fills and checks all four. A missing
  // template is logged and left null; InitPanel then builds nothing if it lacks the row or header
  // template.
  for (auto [slot, name] : {std::pair{&view_.Item_blackShop, "Item_blackShop"}, std::pair{&view_.Item_Prop, "Item_Prop"},
                            std::pair{&view_.Item_Role, "Item_Role"}, std::pair{&view_.Item_showtime, "Item_showtime"}}) {
    *slot = pb ? pb->GetGameObject(name) : host::ObjRef{};
    if (slot->IsNull()) HostRef().log.Error(std::string("data/panels/BlackShop.json: no template \"") + name + "\"");
  }
}

void BlackShopCtrl::InitEventListener() { ListenClick(view_.Btn_Back); }

void BlackShopCtrl::Close() {
  timer_.Stop();
  view_.ItemDescObj = {};
}

// ---------------------------------------------------------------- the list

void BlackShopCtrl::SendExchgIn(host::ObjRef screen) {
  // The request is tied to the given screen, and the reply handler asks whether that screen still
  // lives before it touches any widget.
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_ExchgIn, {{"userID", uid}}, RequestOrigin{screen, ""},
                                    [this](const BoundReply& r) { GetShopOK(r); });
}

// Ignores replies to other requests and those without a readable object. An error is shown only
// while the screen is alive.
void BlackShopCtrl::GetShopOK(const BoundReply& r) {
  auto& h = HostRef();
  if (r.Id() != NetConst::EXCHG_IN) return;
  auto root = r.Object();
  if (!root) return;
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result != NetConst::SERVER_SUCC) {
    if (r.ScreenAlive() && !result.empty()) rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
    return;
  }
  // The reply is of use only to this screen, so without it nothing is stored.
  if (!r.ScreenAlive()) return;
  auto text = [&](const host::JsonNode& node, std::string_view key) {
    return h.json.GetJsonRootString(node, key).value_or("");
  };
  view_.dayly = text(*root, "dayly");
  view_.actA = text(*root, "actA");
  view_.actB = text(*root, "actB");
  view_.day7 = text(*root, "day7");
  // A week set counts only when the reply holds it as an object; a reply
  // without it means the set is not in force.
  auto week = [&](std::string_view key) -> std::optional<Market::WeekRecord> {
    auto node = root->Get(key);
    if (!node || !node->IsObject()) return std::nullopt;
    return Market::WeekRecord{text(*node, "id"), text(*node, "type"), text(*node, "lib"), text(*node, "start"),
                              text(*node, "end")};
  };
  view_.shop_A = week("exA");
  view_.shop_B = week("exB");
  // The plan reads the fields filled just above, so this has to come last.
  InitPanel();
}

// Lays headers and rows out from the top, with y as the distance already used. Headers take up
// height but no row number, so the rows count 1, 2, 3 across all sections.
void BlackShopCtrl::InitPanel() {
  auto& h = HostRef();
  auto& scene = h.scene;
  if (view_.Grid_shop.IsNull() || view_.Item_blackShop.IsNull() || view_.Item_showtime.IsNull()) return;
  const host::DateTimeValue now = h.game.GetServerTime();
  // Without a readable opening date the first week is taken as over.
  const int64_t day = openDate_ ? Market::SectionDay(now, *openDate_) : 8;
  Market::Exchanged got{view_.dayly, view_.actA, view_.actB, view_.day7, view_.shop_A, view_.shop_B};
  double y = 0;
  int64_t n = 0;
  for (const Market::Entry& e : Market::Plan(rt_.Excel(), day, now.Day(), got)) {
    if (e.header) {
      host::ObjRef head = scene.Clone(view_.Item_showtime, view_.Grid_shop);
      scene.SetName(head, std::string(Market::HeaderName(e.section)));
      scene.SetLocalPosition(head, {0, -y, 0});
      y += kHeaderHeight;
      // The sold header has a fixed caption. It stays out of the headers map, which keeps
      // TimerUpdate from looking at it; the others are stored there for their countdowns.
      if (e.section == Market::Section::Sold)
        SetLabel(scene, scene.FindChild(head, "Label"), Bold(Market::kSoldCaption));
      else
        view_.headers[e.section] = head;
      continue;
    }
    if (!BuildRow(e, ++n, y)) break;
    y += kRowHeight;
  }
  // Fills the captions at once instead of leaving them blank until the next timer tick.
  TimerUpdate();
}

// Creates one offer row and registers it under its number. False means that the offer has no row
// in the market table, and InitPanel then stops.
bool BlackShopCtrl::BuildRow(const Market::Entry& e, int64_t n, double y) {
  auto& h = HostRef();
  auto& scene = h.scene;
  const auto& excel = rt_.Excel();
  host::ObjRef row = scene.Clone(view_.Item_blackShop, view_.Grid_shop);
  scene.SetName(row, std::string(kRowPrefix) + host::NumberText(n));
  scene.SetLocalPosition(row, {0, -y, 0});
  view_.rows[n] = row;
  // Four empty texts, one for each cost slot, mean that nothing is chosen yet.
  view_.select_role[n] = BlackShopPanel::Selection{"", "", "", ""};
  host::ObjRef btn = scene.FindChild(row, "Btn_Change");
  // A sold row gets neither a listener nor the long button name, so it cannot start an exchange.
  if (!e.sold) {
    ListenClick(btn);
    // ExchangePressed splits this name at the underscores: "Btn_Change_7_1203" gives "7" as the
    // configuration id and "1203" as the offer.
    scene.SetName(btn, "Btn_Change_" + e.confId + "_" + e.offerId);
  }
  if (!excel.GetExcel_Market(e.offerId, "Id").has_value()) {
    h.log.Error("BlackShopCtrl: the market offer " + e.offerId + " has no row in Excel_Market; the list ends here");
    return false;
  }
  size_t k = 0;
  for (const Cost& c : CostsOf(excel, e.offerId)) {
    // The row layout has a fixed number of cost places; further costs get no icon here, though
    // ExchangePressed still goes through them.
    if (++k > BlackShopPanel::kCostSlots) break;
    Icon(scene.FindChild(row, "cost/cost_" + host::NumberText(static_cast<int64_t>(k))), c.id,
         host::NumberText(c.count), true);
  }
  const std::string reward = Cell(excel.GetExcel_Market(e.offerId, "Reward"));
  Icon(scene.FindChild(row, "Get"), reward, Cell(excel.GetExcel_Market(e.offerId, "RewardNum")), false);
  // Ids above 10000 are monsters, and only those have these values to show.
  if (ReadNumber(reward) > 10000) {
    auto stat = [&](std::string_view label, std::string_view caption, std::string_view column, bool always) {
      const std::string v = Cell(excel.GetExcel_Market(e.offerId, column));
      // An optional value is left out when its cell is exactly "0", so its label is not activated.
      if (!always && v == "0") return;
      host::ObjRef l = scene.FindChild(row, label);
      scene.SetActive(l, true);
      SetLabel(scene, l, Bold(std::string(caption) + v));
    };
    stat("l_1", "[ffd17d]妖力:[-] ", "Attack", true);
    stat("l_2", "[ffd17d]属性1:[-] ", "Cos1", false);
    stat("l_3", "[ffd17d]属性2:[-] ", "Cos2", false);
  }
  if (e.sold) {
    scene.SetActive(scene.FindChild(row, "sold"), true);
    scene.SetActive(scene.FindChild(row, "l_label"), true);
  }
  return true;
}

// Puts an icon into a slot: a monster from the role table for ids above 10000, otherwise an item
// from the prop table. The ending "_role" or "_prop" in the name tells OnClick and OnPress which
// kind was hit.
void BlackShopCtrl::Icon(host::ObjRef slot, const std::string& id, const std::string& count, bool cost) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  if (slot.IsNull()) return;
  // Frames outside 1 to 5 take the nearest one, so a rank-1 frame is drawn.
  if (ReadNumber(id) > 10000) {
    host::ObjRef icon = scene.Clone(view_.Item_Role, slot);
    scene.SetName(icon, "cost_" + id + "_role");
    SetSprite(scene, icon, Cell(excel.GetExcel_role(id, "MonsterIcon")));
    SetSprite(scene, scene.FindChild(icon, "DI"), WndGetRewardCtrl::QualitySprite(excel.GetExcel_role(id, "Quality")));
    // An emptied sprite name leaves nothing to draw, so the object itself can stay active.
    if (Cell(excel.GetExcel_role(id, "MonsterFlash")) != "1") SetSprite(scene, scene.FindChild(icon, "Shan"), "");
    if (Cell(excel.GetExcel_role(id, "Evolution")) != "1") SetSprite(scene, scene.FindChild(icon, "JI"), "");
    // Only a monster asked for as a price can be clicked to open the picker. A monster given as
    // the reward has its selection mark hidden instead.
    if (cost)
      ListenClick(icon);
    else
      scene.SetActive(scene.FindChild(icon, "Select"), false);
    return;
  }
  host::ObjRef icon = scene.Clone(view_.Item_Prop, slot);
  scene.SetName(icon, "cost_" + id + "_prop");
  SetSprite(scene, icon, Cell(excel.GetExcel_GameProp(id, "ItemIcon")));
  SetSprite(scene, scene.FindChild(icon, "DI"), WndGetRewardCtrl::QualitySprite(excel.GetExcel_GameProp(id, "ItemRank")));
  host::ObjRef num = scene.FindChild(icon, "NUM");
  SetLabel(scene, num, Bold(ToBigNum(std::string_view(count))));
  // Marks a cost the player cannot meet: holding 300 against a price of 500 colours the number.
  // Rewards are never compared.
  if (cost && Holding(Value(id).i64()) < ReadNumber(count))
    if (auto* l = scene.Get<host::Label>(num)) l->color = kShortColour;
  ListenPress(icon);
}

// Rewrites the caption of each live header from the server's time, not the device's.
void BlackShopCtrl::TimerUpdate() {
  auto& h = HostRef();
  const host::DateTimeValue now = h.game.GetServerTime();
  for (const auto& [section, head] : view_.headers) {
    if (!h.scene.IsAlive(head)) continue;
    std::string text;
    // Without an opening date the seven-day header matches no branch and keeps its caption, as
    // does a week header whose end is missing or unreadable.
    if (section == Market::Section::SevenDay && openDate_) {
      text = Market::Countdown7Day(now, *openDate_);
    } else if (section == Market::Section::WeekA || section == Market::Section::WeekB) {
      const auto& rec = section == Market::Section::WeekA ? view_.shop_A : view_.shop_B;
      auto end = rec ? Market::WeekEnd(rec->End) : std::nullopt;
      if (!end) continue;
      text = Market::CountdownWeek(now, *end);
    } else if (section == Market::Section::Daily) {
      text = Market::CountdownDaily(now);
    } else {
      continue;
    }
    SetLabel(h.scene, h.scene.FindChild(head, "Label"), Bold(text));
  }
}

// ---------------------------------------------------------------- input

void BlackShopCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Btn_Back") {
    rt_.Get<CtrlManager>().Open(CtrlName::Main);
    return;
  }
  const auto fields = FormatTab(name, '_');
  if (!fields.empty() && fields[0] == "cost" && fields.size() >= 3 && fields[2] == "role") {
    // The wanted monster id and the clicked icon are stored before the picker opens. SelMonster
    // and PickerExcluded later find the row and slot from that icon.
    rt_.Get<SelMonsterPanel>().SelMonsterID = Value(fields[1]);
    view_.Select_gm = widget;
    rt_.Get<CtrlManager>().Open(CtrlName::SelMonster);
  } else if (fields.size() >= 2 && fields[1] == "Change") {
    ExchangePressed(widget);
  }
}

// Shows an item's description while its icon is held. Other names, monster icons among them, are
// ignored.
void BlackShopCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  const auto fields = FormatTab(name, '_');
  if (fields.size() < 3 || fields[0] != "cost" || fields[2] != "prop") return;
  if (pressed) {
    view_.ItemDescObj = rt_.Get<SceneUIManager>().ShowItemDescribe(widget, ExcelId(fields[1]));
  } else if (!view_.ItemDescObj.IsNull()) {
    // The description goes after a short delay, but the reference is dropped at once, so a second
    // release does not schedule it again.
    scene.DestroyAfter(view_.ItemDescObj, 0.1);
    view_.ItemDescObj = {};
  }
}

// Receives the picker's choice and climbs from the remembered icon to its slot, then two levels up
// to the row. For slot "cost_2" in "shop_items_3" the choice goes to select_role[3][1].
void BlackShopCtrl::SelMonster(int64_t ucid) {
  auto& scene = HostRef().scene;
  host::ObjRef icon = view_.Select_gm;
  // The list may have gone while the picker was open; the choice is then dropped.
  if (!scene.IsAlive(icon)) return;
  host::ObjRef slot = scene.Parent(icon);
  host::ObjRef row = scene.Parent(scene.Parent(slot));
  auto n = NumberAfter(scene.GetName(row).value_or(""), kRowPrefix);
  auto k = NumberAfter(scene.GetName(slot).value_or(""), "cost_");
  // The slot number becomes an array index below, so anything outside 1 to kCostSlots stops here.
  if (!n || !k || *k < 1 || *k > static_cast<int64_t>(BlackShopPanel::kCostSlots)) return;
  scene.SetActive(scene.FindChild(icon, "Select"), true);
  view_.select_role[*n][static_cast<size_t>(*k - 1)] = Value(ucid);
}

// Lists the monsters already chosen in the row being filled, so one monster cannot pay for two
// slots of the same offer. Choices in other rows are not excluded; ExchangeBack clears those once
// the monster is spent.
std::vector<int64_t> BlackShopCtrl::PickerExcluded() const {
  auto& scene = HostRef().scene;
  std::vector<int64_t> out;
  host::ObjRef row = scene.Parent(scene.Parent(scene.Parent(view_.Select_gm)));
  auto n = NumberAfter(scene.GetName(row).value_or(""), kRowPrefix);
  if (!n) return out;
  auto it = view_.select_role.find(*n);
  if (it == view_.select_role.end()) return out;
  for (const Value& v : it->second)
    if (v.present() && !v.text().empty()) out.push_back(v.i64());
  return out;
}

// Gives the amount owned of any cost id. A few ids are fields of the player record and read as 0
// while there is no record; the rest are counted as ordinary items.
double BlackShopCtrl::Holding(int64_t id) const {
  auto g = rt_.Data().UserData();
  auto field = [&](size_t f) { return g ? (*g)[f].num() : 0.0; };
  switch (id) {
    case Item_Experience: return field(UserGameData::Experience);
    case Item_Gold: return field(UserGameData::Gold);
    case Item_Diamond: return field(UserGameData::Diamond);
    case Item_SoulStone: return field(UserGameData::SoulNum);
    case Item_VitPoint: return field(UserGameData::Vit);
    case RICEROLL_ID: return field(UserGameData::RiceRoll);
    case Item_PvpPoint: return field(UserGameData::PvpPoint);
    default: return rt_.Data().GetGameItem(Value(id));
  }
}

// ---------------------------------------------------------------- the exchange

void BlackShopCtrl::ExchangePressed(host::ObjRef button) {
  auto& scene = HostRef().scene;
  auto& ui = rt_.Get<SceneUIManager>();
  const auto fields = FormatTab(scene.GetName(button).value_or(""), '_');
  auto n = NumberAfter(scene.GetName(scene.Parent(button)).value_or(""), kRowPrefix);
  // A sold row's button keeps its short name, which has too few parts, and so ends here.
  if (fields.size() < 4 || !n) return;
  // A row sold here has had its exchange.
  if (view_.soldHere.count(*n)) return;
  const std::string confId = fields[2], offer = fields[3];
  Pending p;
  p.row = *n;
  p.button = button;
  // Taken as a copy, which becomes the record of what this request offers.
  p.roles = view_.select_role[*n];
  p.costs = CostsOf(rt_.Excel(), offer);

  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  QueryBuilder query;
  query.Add("userID", uid).Add("actID", offer).Add("confID", confId);
  std::vector<std::string> ucids;
  for (const Value& v : p.roles)
    if (v.present() && !v.text().empty()) ucids.push_back(v.text());
  // The request has room for two monsters, filled in slot order with the gaps closed: choices in
  // slots 2 and 4 go out as the first and second.
  if (ucids.size() > 0) query.Add("aucid", ucids[0]);
  if (ucids.size() > 1) query.Add("bucid", ucids[1]);

  size_t monsters = 0;
  for (const Cost& c : p.costs) {
    const CostKind kind = KindOf(Value(c.id).i64());
    // A code of 0 means that this kind is not tested here. Props are among them, although
    // ExchangeBack takes them off later.
    int code = 0;
    if (kind == CostKind::Monster) ++monsters;
    else if (kind == CostKind::Stone) code = MsgCode::STONE_NOT_ENOUGH;
    else if (kind == CostKind::Gold) code = MsgCode::GOLD_NOT_ENOUGH;
    else if (kind == CostKind::Diamond) code = MsgCode::DIAMOND_NOT_ENOUGH;
    else if (kind == CostKind::Soul) code = MsgCode::SOUL_NOT_ENOUGH;
    // The first shortage ends the attempt with its own message, before anything is sent.
    if (code != 0 && Holding(Value(c.id).i64()) < c.count) {
      ui.ShowMsgInfo(code);
      return;
    }
  }
  // Compares the monsters that fit into the request with those the price asks for. One chosen out
  // of two needed gives 1 < 2, and the player is told to choose.
  if (std::min<size_t>(ucids.size(), 2) < monsters) {
    ui.ShowMessageTips(kNoMonsterChosen);
    return;
  }
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_Exchg, query,
                                    RequestOrigin{obj_, ButtonGuard(kExchangeGuard, obj_)},
                                    [this, p](const BoundReply& r) { ExchangeBack(r, p); });
}

// Books a successful exchange in the player's data even if the screen has closed in the meantime,
// since the server has already made it. Only messages, the reveal and the row marks depend on the
// screen.
void BlackShopCtrl::ExchangeBack(const BoundReply& r, const Pending& p) {
  auto& h = HostRef();
  auto& data = rt_.Data();
  auto& ui = rt_.Get<SceneUIManager>();
  if (r.Id() != NetConst::EXCHG) return;
  auto root = r.Object();
  if (!root) return;
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result != NetConst::SERVER_SUCC) {
    if (r.ScreenAlive() && !result.empty()) ui.ShowMsgInfo(ExcelId(result));
    return;
  }
  const std::string id = h.json.GetJsonRootString(*root, "ID").value_or("");
  const std::string num = h.json.GetJsonRootString(*root, "num").value_or("");
  // A new monster arrives with its full data under "role" and joins the monster list. Anything
  // else is booked as an amount.
  if (ReadNumber(id) > 10000) {
    auto roles = root->Get("role");
    const std::string text = h.json.GetJsonString(roles, 0);
    if (MonsterPtr m = data.AddUserMonster(text)) {
      if (r.ScreenCurrent()) ui.ShowMonsterReveal({m});
    } else {
      h.log.Warning("BlackShopCtrl: the exchange's new monster \"" + text + "\" is unreadable");
    }
  } else {
    data.SetGameItem(Value(id), Value(num));
    data.SendAnalytics(Value(id), Value(num), kAnalyticsReason);
  }

  std::vector<int64_t> consumed;
  for (const Value& v : p.roles)
    if (v.present() && !v.text().empty()) {
      consumed.push_back(v.i64());
      data.DelMonsterByUcid(v);
    }
  for (const Cost& c : p.costs) {
    const CostKind kind = KindOf(Value(c.id).i64());
    // Stones and props are taken off without a further check. Gold, diamonds and soul stones go
    // only if the holding covers them, so a stale local amount of 300 is left alone by a price of
    // 500. Monsters were removed above.
    const bool takeOff = kind == CostKind::Stone || kind == CostKind::Prop ||
                         ((kind == CostKind::Gold || kind == CostKind::Diamond || kind == CostKind::Soul) &&
                          Holding(Value(c.id).i64()) >= c.count);
    if (!takeOff) continue;
    // SetGameItem takes the change, not the new total, so a cost is passed as a negative amount.
    data.SetGameItem(Value(c.id), Value(-c.count));
    data.SendAnalytics(Value(c.id), Value(-c.count), kAnalyticsReason);
  }

  // Everything after this touches widgets or the screen's own records.
  if (!r.ScreenAlive()) return;
  auto& scene = h.scene;
  host::ObjRef row = scene.Parent(p.button);
  scene.SetActive(scene.FindChild(row, "sold"), true);
  scene.SetActive(scene.FindChild(row, "l_label"), true);
  // ExchangePressed looks here first, so the row cannot be exchanged again although its button
  // keeps its name and listener.
  view_.soldHere.insert(p.row);
  // The monsters spent are gone: no row may offer them again.
  for (auto& [n, sel] : view_.select_role)
    for (size_t k = 0; k < sel.size(); ++k)
      if (sel[k].present() && !sel[k].text().empty() &&
          std::find(consumed.begin(), consumed.end(), sel[k].i64()) != consumed.end()) {
        // Back to the same empty text that BuildRow starts with. If one monster was chosen in rows
        // 2 and 5 and row 2 is exchanged, row 5 loses both the choice and its mark.
        sel[k] = Value("");
        SetSelectMark(n, k, false);
      }
}

// Shows or hides the selection mark of one cost slot. The slot counts from 0 here but from 1 in
// the object names, so slot 0 leads to "cost_1". A row that was never built is ignored.
void BlackShopCtrl::SetSelectMark(int64_t row, size_t slot, bool shown) {
  auto& scene = HostRef().scene;
  auto it = view_.rows.find(row);
  if (it == view_.rows.end()) return;
  host::ObjRef holder = scene.FindChild(it->second, "cost/cost_" + host::NumberText(static_cast<int64_t>(slot + 1)));
  // The icon's name contains the monster id, which is not known here, so the slot's children are
  // walked instead of being looked up by name.
  for (host::ObjRef icon : scene.Children(holder)) scene.SetActive(scene.FindChild(icon, "Select"), shown);
}

}  // namespace game
