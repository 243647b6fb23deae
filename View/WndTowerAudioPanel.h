#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// One dig slot as the server reports it (all texts): end time "t"
// (yyyyMMddHHmmss, "0" when no dig runs), state "s" ("-1" locked, "0" free,
// "1" digging or finished, "2" inert), dig floor "f" and hours "d".
struct TowerDigSlot {
  std::string t = "0", s = "-1", f = "0", d = "0";
};

// One dig floor: its three crystals, the stamina and soul speeders one hour
// costs, and the yield range of an hour.
struct TowerProduceRow {
  int64_t id = 0;
  std::array<int64_t, 3> rewards{};
  int64_t vitCost = 0, speederCost = 0, totalMin = 0, totalMax = 0;
};

// View of the auto-dig window: the five slot rows built from the template
// once the query has answered, and the records they are drawn from. The
// records stay between openings; the next opening's query replaces them
// before anything is drawn.
class WndTowerAudioPanel : public ScreenPanel {
 public:
  static constexpr size_t kSlots = 5;

  explicit WndTowerAudioPanel(Runtime& rt);

  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  // The query (sent as the window is built) and its reply.
  void SendAutoIn();
  void SendAutoInOk(const BoundReply& r);

  // Slot n (1..5) of the records; the row drawn for it (null before the query answered).
  TowerDigSlot& Slot(size_t n) { return Tower_Net[n - 1]; }
  host::ObjRef Row(size_t n) const { return rows_[n - 1]; }
  const TowerProduceRow* Produce(int64_t floor) const;

  std::array<TowerDigSlot, kSlots> Tower_Net{};
  std::vector<TowerProduceRow> TowerProduce;
  host::ObjRef Grid_AutoList, ScrollView_AutoList, Btn_Back;
  host::ObjRef Item_Tower;  // row template
  bool Drawn = false;       // this opening's rows exist

 private:
  friend class WndTowerAudioCtrl;
  std::array<host::ObjRef, kSlots> rows_{};
};

}  // namespace game
