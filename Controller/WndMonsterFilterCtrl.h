#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndMonsterFilterPanel;
class MonsterFilterTarget;

// The monster filter window: one toggle per category plus "all" and two sort
// buttons. A category applies at once and the window stays; a sort applies
// and closes it. It keeps no filter of its own: it writes the choice into the
// screen that opened it and has that screen rebuild its list.
class WndMonsterFilterCtrl : public ScreenController {
 public:
  static constexpr std::string_view kTogPrefix = "Tog_Race_";

  explicit WndMonsterFilterCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  void CreateTogRace();
  void ExitWndPanel();

  // The screens the window writes into, by panel name; null clears.
  void SetTarget(std::string_view panelName, MonsterFilterTarget* target);
  MonsterFilterTarget* GetTarget(std::string_view panelName) const;

 private:
  WndMonsterFilterPanel& view_;
  std::unordered_map<std::string, MonsterFilterTarget*> targets_;
};

}  // namespace game
