/*
 * Loads and stores the data behind the tower window's rows. Awake sends a request, and a
 * successful reply fills Tower_Net from the server's slots and TowerProduce from the Excel table.
 * The controller builds the rows only after both are filled, and Produce looks up the table entry
 * for a floor.
 */
#include "View/WndTowerAudioPanel.h"

#include "Common/NetConst.h"
#include "Common/functions.h"
#include "Controller/WndTowerAudioCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"
#include "host/NumberText.h"

namespace game {

WndTowerAudioPanel::WndTowerAudioPanel(Runtime& rt) : ScreenPanel(rt, "WndTowerAudio") {}

void WndTowerAudioPanel::Awake(host::ObjRef obj) {
  ScreenPanel::Awake(obj);
  SendAutoIn();
}

void WndTowerAudioPanel::InitInfo() {
  Drawn = false;
  Item_Tower = {};
  rows_.fill({});
}

void WndTowerAudioPanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  ScrollView_AutoList = Widget(base + "ScrollView_AutoList");
  Grid_AutoList = Widget(base + "ScrollView_AutoList/Grid_AutoList");
  Btn_Back = Widget(base + "Btn_Back");
}

void WndTowerAudioPanel::OnDestroy() {
  rt_.Get<WndTowerAudioCtrl>().Close();
  Drawn = false;
  rows_.fill({});
}

// Returns nullptr for an unknown floor. The pointer refers into TowerProduce, so it must not be
// kept across a reply, which clears and refills that vector.
const TowerProduceRow* WndTowerAudioPanel::Produce(int64_t floor) const {
  for (const auto& p : TowerProduce)
    if (p.id == floor) return &p;
  return nullptr;
}

void WndTowerAudioPanel::SendAutoIn() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_TowerDig,
                                    {{"userID", uid}, {"floor", "0"}, {"dur", "0"}, {"act", "0"}, {"mine", "0"}},
                                    {obj_, ""}, [this](const BoundReply& r) { SendAutoInOk(r); });
}

void WndTowerAudioPanel::SendAutoInOk(const BoundReply& r) {
  auto root = SucceededReply(rt_, r, NetConst::TOWER_DIG, "WndTowerAudioPanel.SendAutoInOk");
  // On failure both tables keep what an earlier reply put there, and no rows are built.
  if (!root) return;
  auto& h = rt_.Host();
  for (size_t n = 1; n <= kSlots; ++n) {
    // A slot missing from the reply still overwrites its entry, with this default value, so no
    // data from an earlier reply remains.
    TowerDigSlot slot;
    if (auto o = h.json.GetJsonRootData(*root, "mine" + std::to_string(n)); o && o->IsObject()) {
      auto text = [&](const char* key, const char* fallback) {
        // Each field falls back on its own: a slot without "s" gets "-1" there and keeps its other
        // values.
        return h.json.GetJsonRootString(*o, key).value_or(fallback);
      };
      slot = TowerDigSlot{text("t", "0"), text("s", "-1"), text("f", "0"), text("d", "0")};
    } else {
      h.log.Warning("WndTowerAudioPanel.SendAutoInOk: no slot \"mine" + std::to_string(n) + "\"; drawn locked");
    }
    // Slots are numbered from 1 in the reply, so "mine1" goes to Tower_Net[0].
    Tower_Net[n - 1] = slot;
  }
  // Rows are appended below, so a second reply would duplicate them without this.
  TowerProduce.clear();
  for (const ExcelRow* row : rt_.Excel().GetExcel_Tower_produceByType()) {
    TowerProduceRow p;
    p.id = host::IntegerOf<int64_t>(row->Number("ID")).value_or(0);
    const auto ids = FormatTab(row->Get("rewardID").value_or(""), ';');
    // The loop stops at the shorter of the two: surplus ids are dropped, and unfilled reward
    // places keep their default.
    for (size_t i = 0; i < p.rewards.size() && i < ids.size(); ++i) p.rewards[i] = host::ToInt64(ids[i]);
    p.vitCost = host::IntegerOf<int64_t>(row->Number("vitCost")).value_or(0);
    p.speederCost = static_cast<int64_t>(row->Number("speederCost"));
    p.totalMin = static_cast<int64_t>(row->Number("Totalmin"));
    p.totalMax = static_cast<int64_t>(row->Number("Totalmax"));
    TowerProduce.push_back(p);
  }
  // The tables are updated even if the window has closed; only building the rows needs it alive.
  if (r.ScreenAlive()) rt_.Get<WndTowerAudioCtrl>().BuildRows();
}

}  // namespace game
