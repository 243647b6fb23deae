#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Logic/ScreenProtocol.h"
#include "View/SelMonsterPanel.h"

namespace game {

class MonsterTransferPanel;
class BoundReply;
struct UserMonster;

// The transfer screen: all growth of the source monster moves to the target
// and the source starts over. Free during the section's first seven days,
// else 200 diamonds, confirmed in the cost dialog. The request carries the
// pair and the cost as they were when the dialog was confirmed; its reply
// moves the growth between those two and charges that cost, whatever the
// slots or the calendar say by then.
class MonsterTransferCtrl : public ScreenController, public MonsterPickerClient {
 public:
  static constexpr std::string_view kTransferId = "14";

  explicit MonsterTransferCtrl(Runtime& rt);
  ~MonsterTransferCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  void SelMonster(int64_t ucid) override;
  void ClearSelMonster(bool target);
  // Free while the server time is at most 7 days after the section opened
  // (or before it); not free when the opening date cannot be read.
  bool IsFree() const;
  double CurrentCost() const;
  // Confirm of the cost dialog: sends the pair the slots hold now.
  bool SendTransfer();
  // Sends the pair the slots hold now at the cost the dialog showed.
  bool SendTransferAt(double cost);

 private:
  void ShowSlot(bool target);
  void CreateAttrLine(bool target);
  std::optional<std::string> OpeningTime() const;
  void SendTransferOk(const BoundReply& r, int64_t source, int64_t target, double cost);
  MonsterTransferPanel& view_;
};

}  // namespace game
