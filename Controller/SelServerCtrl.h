#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <memory>

#include "Logic/GameNetManager.h"
#include "Logic/ScreenProtocol.h"

namespace host {
class JsonNode;
}

namespace game {

class SelServerPanel;
class Value;
struct SectionInfo;
struct PlayerStateLoad;

// The section screen: the player picks a game world, enters it with
// "EnterSection", and the reply becomes the whole player state in one pass;
// then the guide starts, the channel gets its role reports and the main
// screen opens. A player without a role there (865) goes to role creation.
class SelServerCtrl : public ScreenController {
 public:
  // The in-flight guard of the enter button.
  static constexpr std::string_view kEnterGuard = "SelServer.Btn_ServerLogin";
  static constexpr std::string_view kRowPrefix = "Sp_ChildServer";
  // Shown on the section button when the login listed no section at all.
  static constexpr std::string_view kNoSectionText = "暂无可进入的服务区";

  explicit SelServerCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  // Forgets (and removes) the popup and the chosen section.
  void Close() override;

  // Chooses the section whose SectionID equals id as numbers (the first one
  // when none does), stores it as "SelectServer", shows it and saves id as
  // the user's last choice. With no section at all nothing is chosen.
  void SetSelServerInfo(const Value& id);
  // Opens the section-list popup unless one is open.
  void BtnSelServerClick();
  // Fills one popup row.
  void SetSectionInfo(host::ObjRef row, const SectionInfo& info);
  // "EnterSection" for the "SelectServer" record, from this screen's enter
  // button, or from another screen (role creation) with its own origin: the
  // reply loads the state in any case and enters the game only while the
  // origin is the screen the player is on. False when nothing was sent
  // (no section, or the origin's guard in flight).
  bool SendEnterSection();
  bool SendEnterSection(RequestOrigin origin);
  // The reply of a request that user uid sent.
  void SendEnterSectionOk(const BoundReply& r, const std::string& uid);

  std::shared_ptr<SectionInfo> Chosen() const { return chosen_; }
  host::ObjRef Popup() const { return popup_; }

  // ---- helpers (static so that tests and the benchmark use them alone) ----
  // "Login_State", "Login_State_FM", "Login_State_WH" for 1, 2, 3; "" otherwise.
  static std::string StatusSprite(const Value& status);
  // Bold SectionID + "区" + "-" + SectionName.
  static std::string SectionLabel(const SectionInfo& info);
  // The sponsor title of the screen and of every row (sections carry no sponsor).
  static std::string TitleLabel();
  // The player-state texts of an "EnterSection" reply object. Nothing when a
  // part every player has ("game", "sudoku", "timer", "role", "chapter") is
  // missing or of the wrong kind; *missing then names it.
  static std::optional<PlayerStateLoad> ReadPlayerState(const host::JsonNode& root, std::string* missing = nullptr);
  // A section record split by position with blank fields kept in their
  // places (absent), so that a blank chat server does not move the server
  // URL and the opening date one field forward.
  static std::shared_ptr<SectionInfo> ParseSection(std::string_view text);
  // Whether the record has the seven fields at their places: a numeric
  // SectionID, a status, a server URL (or none) and a readable opening date.
  static bool IsSoundSection(const SectionInfo& info);
  // The opening day of a section as "yyyy-MM-dd 00:00:00" from either form the
  // servers send ("2016-03-01" or "2016-03-01 00:00:00.0"); nothing when the
  // field does not start with a valid date.
  static std::optional<std::string> SectionOpenDay(const SectionInfo& info);

 private:
  SelServerPanel& view_;
  std::shared_ptr<SectionInfo> chosen_;
  host::ObjRef popup_;
};

}  // namespace game
