#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Logic/ExcelManager.h"
#include "Logic/ScreenProtocol.h"
#include "host/scene/AssetLoader.h"

namespace game {

class BoundReply;
class RegNickNamePanel;

// Role creation: a carousel of the leader forms (monster rows with Leader 1)
// with their models sliding in and out, a nickname checked on the client,
// "SectionRegister", and on success the section is entered again.
class RegNickNameCtrl : public ScreenController {
 public:
  // The in-flight guard of the start button (SectionRegister, then EnterSection).
  static constexpr std::string_view kStartGuard = "RegNickName.Btn_StartGame";
  static constexpr int kFirstIndex = 3;
  static constexpr double kSlideSeconds = 0.3;

  explicit RegNickNameCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  // Puts the carousel back to its initial state.
  void Close() override;

  // The leader rows in key order, numbered from 1 (element 0 is leader 1).
  ExcelRowList GetLeaderInfo() const;
  // Shows the leader at the current index; right = slides in from the left.
  void ChangeRole(bool right);
  // The model of a leader pack, or nothing.
  std::optional<host::Asset> CreateSkeletalRole(std::optional<std::string_view> model);
  // The outgoing holder's slide ended.
  void TweenOver();
  void SendSectionRegister();
  void SendSectionRegisterOK(const BoundReply& r);

  // Why a nickname is refused: the message code (10026 empty, 10025 not
  // allowed), or nothing when it may be sent.
  // The length is the section server's to judge.
  std::optional<int> CheckNickName(std::string_view typed) const;

  int Index() const { return index_; }
  bool Busy() const { return busy_; }
  const std::string& RoleId() const { return roleId_; }
  host::ObjRef CurrentHolder() const { return cur_; }
  host::ObjRef PreviousHolder() const { return prev_; }

 private:
  RegNickNamePanel& view_;
  int index_ = kFirstIndex;
  host::ObjRef cur_, prev_;
  bool busy_ = false;
  std::string roleId_;
};

}  // namespace game
