#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Logic/ScreenProtocol.h"
#include "host/native/JsonNode.h"

namespace game {

class SummonPanel;
class BoundReply;
struct UserMonster;

// The summon screen: the diamond tile (one or ten monsters), the gold tile
// (one monster at a price that doubles with every gold summon) and the
// sacrifice tile, which leads to fusion once that feature is open.
class SummonCtrl : public ScreenController {
 public:
  explicit SummonCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  void ShowDiamondSummon();
  // Redraws the gold price (the gold window calls it after a gold summon).
  void ShowGoldSummon();

 private:
  SummonPanel& view_;
};

// The price of the next gold summon: 3000 doubled once per gold summon made.
double GetGoldSummonPrice(const Runtime& rt);

// The monsters of a reply's "role" array (texts, in the reply's order): each
// record joins the roster (list and map); the new records are returned for
// the reveal. Records the store refuses are left out (it logs them).
std::vector<std::shared_ptr<UserMonster>> AddReplyMonsters(Runtime& rt, const host::JsonNode& root);

}  // namespace game
