#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "Logic/BlackMarket.h"
#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the black market: what the market's first reply said (the offers
// exchanged per section, the week sets), the monsters chosen for each row's
// cost slots, the list's rows and headers, and the widgets.
class BlackShopPanel : public ScreenPanel {
 public:
  static constexpr size_t kCostSlots = 4;
  // A row's chosen monsters by cost slot (cost_1 .. cost_4): "" or a UCID.
  using Selection = std::array<Value, kCostSlots>;

  explicit BlackShopPanel(Runtime& rt);

  // Sends the market's first request once the panel exists.
  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  // The last reply's exchanged lists and week records.
  std::string dayly, actA, actB, day7;
  std::optional<Market::WeekRecord> shop_A, shop_B;
  // By row number (from 1, in creation order, sold rows included).
  std::map<int64_t, Selection> select_role;
  std::map<int64_t, host::ObjRef> rows;
  // Rows sold by an exchange made on this screen: their button does nothing more.
  std::set<int64_t> soldHere;
  // Headers on screen, by section.
  std::map<Market::Section, host::ObjRef> headers;
  // The monster cost icon whose slot the picker fills.
  host::ObjRef Select_gm;
  host::ObjRef ItemDescObj;

  host::ObjRef Btn_Back, ScrollView_shop, Grid_shop;
  // Templates, fetched by the controller.
  host::ObjRef Item_blackShop, Item_Prop, Item_Role, Item_showtime;
};

}  // namespace game
