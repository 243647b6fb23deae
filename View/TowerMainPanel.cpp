/*
 * Runs the demon tower screen's start-up: the widgets are found by path, then the server is asked
 * for the player's tower record. A successful reply fills the record, stamina and clocks kept in
 * this panel, and then TowerMainCtrl draws from them. A reply that is late, unexpected or
 * unsuccessful leaves that state as it was.
 */
#include "View/TowerMainPanel.h"

#include "Common/NetConst.h"
#include "Controller/TowerMainCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr std::string_view kBase = "Anchor_Center/Panel/";
// Both parts are turned into strings first because two string_views cannot be joined with +.
std::string At(std::string_view path) { return std::string(kBase) + std::string(path); }
}  // namespace

TowerMainPanel::TowerMainPanel(Runtime& rt) : ScreenPanel(rt, "TowerMain") {}

// The request goes out after the base Awake because it passes obj_, which this class does not set
// itself.
void TowerMainPanel::Awake(host::ObjRef obj) {
  ScreenPanel::Awake(obj);
  SendTowerIn();
}

// Drops everything belonging to an earlier showing, so until a reply arrives Field() returns 0 for
// every field.
void TowerMainPanel::InitInfo() {
  TowerInfoTab.reset();
  PreTowerInfoTab.reset();
  CurVit = VitTime = EventTime = SoulTime = 0;
  CurSelFloor = CurSelSoulID = UseSoulSpeederNum = 0;
  IsTenClimbTower = false;
  // The array has one slot more than MaxEventNum, so that an event position can be used directly
  // as the index; slot 0 stays unused.
  SpCardEventObjTab.fill({});
  Sp_CardEvent = Sp_ExploreInfoBg = {};
}

void TowerMainPanel::InitData() { m_UserGameData = rt_.Data().UserData(); }

void TowerMainPanel::InitPanel() {
  Sp_CurTowerFloorBg = Widget(At("Sp_CurTowerFloorBg"));
  Lbl_CurTowerFloor = Widget(At("Sp_CurTowerFloorBg/Lbl_CurTowerFloor"));
  Lbl_BeastEaterNum = Widget(At("Sp_BeastEaterBg/Lbl_BeastEaterNum"));
  Btn_BuyBeastEater = Widget(At("Sp_BeastEaterBg/Btn_BuyBeastEater"));
  Lbl_ClimbTowerVoucherNum = Widget(At("Sp_ClimbTowerVoucherBg/Lbl_ClimbTowerVoucherNum"));
  Btn_BuyClimbTowerVoucher = Widget(At("Sp_ClimbTowerVoucherBg/Btn_BuyClimbTowerVoucher"));
  Sp_Vit = Widget(At("Sp_VitBg/Sp_Vit"));
  Lbl_VitNum = Widget(At("Sp_VitBg/Lbl_VitNum"));
  Btn_BuyVit = Widget(At("Sp_VitBg/Btn_BuyVit"));
  Lbl_Time = Widget(At("Sp_VitBg/Lbl_Time"));
  Sp_Warning = Widget(At("Sp_VitBg/Sp_Warning"));
  Lbl_VitRule = Widget(At("Lbl_VitRule"));
  Grid_EventList = Widget(At("ScrollView_Event/Grid_EventList"));
  ProBar_Explore = Widget(At("ProBar_Explore"));
  ProBar_Label = Widget(At("ProBar_Explore/Label"));
  Btn_Explore = Widget(At("Btn_Explore"));
  Btn_Explore_Background = Widget(At("Btn_Explore/Background"));
  Btn_Explore_Label = Widget(At("Btn_Explore/Label"));
  Toggle_IsTen = Widget(At("Btn_Explore/Toggle_IsTen"));
  Btn_Reset = Widget(At("Btn_Reset"));
  Btn_TowerBackage = Widget(At("Btn_TowerBackage"));
  Btn_Auto = Widget(At("Btn_Auto"));
  Grid_Explore = Widget(At("Grid_Explore"));
  Sp_BlackBox = Widget(At("Sp_BlackBox"));
}

void TowerMainPanel::SendTowerIn() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // Ties the request to this screen's object, which lets TowerInBack ask the reply whether the
  // screen is still alive.
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_TowerIn, {{"userID", uid}}, {obj_, ""},
                                    [this](const BoundReply& r) { TowerInBack(r); });
}

void TowerMainPanel::TowerInBack(const BoundReply& r) {
  auto& h = rt_.Host();
  // The record belongs to the screen that asked; a rebuilt screen asks again.
  if (!r.ScreenAlive()) return;
  if (r.Id() != NetConst::TOWERIN) {
    h.log.Warning("TowerMainPanel.TowerInBack: unexpected reply id \"" + std::string(r.Id()) + "\"");
    return;
  }
  auto root = r.Object();
  if (!root) {
    h.log.Warning("TowerMainPanel.TowerInBack: reply is not a JSON object");
    return;
  }
  // A missing key gives empty text instead of an error, so a reply without "result" fails the
  // success check below.
  auto text = [&](std::string_view key) { return h.json.GetJsonRootString(*root, key).value_or(""); };
  const std::string result = text("result");
  if (result != NetConst::SERVER_SUCC) {
    // The server's result text doubles as the id of the message to show; an empty one ends the
    // call silently.
    if (!result.empty()) rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(std::string_view(result)));
    return;
  }
  // The record must be stored before CurSelFloor is set below, because Field() reads from it and
  // would return 0 without one.
  TowerInfoTab = GetTowerInfo(text("tower"));
  EventTime = Value(text("evtt")).i64();
  VitTime = Value(text("vitt")).i64();
  CurVit = Value(text("vit")).i64();
  SoulTime = Value(text("cltt")).i64();
  CurSelFloor = Field(TowerInfo::currentFloor);
  // Comes last so that the controller finds the record, stamina, clocks and floor already filled
  // in.
  rt_.Get<TowerMainCtrl>().InitPanel();
}

void TowerMainPanel::OnDestroy() { rt_.Get<TowerMainCtrl>().Close(); }

}  // namespace game
