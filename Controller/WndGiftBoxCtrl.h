#pragma once
#include <optional>
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndGiftBoxPanel;
class BoundReply;

// One mail of the gift box: id, title, reward id and count (the third field
// is the server's own).
struct MailEntry {
  std::string id, title;
  int64_t reward = 0;
  int64_t count = 0;
  // Nothing for a text with fewer than five fields or a reward or count
  // that is not a whole number within the store's bounds.
  static std::optional<MailEntry> Read(std::string_view text);
};

// The gift box: one row per kept mail and its claim button; a claim is
// refused here when the reward would overfill the idle bag or the roster,
// and on success the reward joins the player's copy (a monster through the
// reveal), the row goes and the hub's red points are asked for again.
class WndGiftBoxCtrl : public ScreenController {
 public:
  explicit WndGiftBoxCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  // Builds the rows from the view's mail list (the list reply calls it).
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  // Checks and sends the claim of mail number n; false when refused here.
  bool SendGiftGetInfo(int n);

 private:
  void SendGiftGetInfoBack(const BoundReply& r, int n, const MailEntry& mail);
  void ResetScroll();
  WndGiftBoxPanel& view_;
};

}  // namespace game
