#pragma once
// The panel the console client opens when the logic has no login screen to
// start with: it shows that panels build, clicks arrive and text can be typed.
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "host/Host.h"

namespace client {

class SamplePanel : public game::ScreenPanel {
 public:
  explicit SamplePanel(game::Runtime& rt) : ScreenPanel(rt, "Sample") {}
  void InitPanel() override {
    title = Widget("Anchor_Center/Panel/Lbl_Title");
    input = Widget("Anchor_Center/Panel/Input_Name");
  }
  host::ObjRef title, input;
};

class SampleCtrl : public game::ScreenController {
 public:
  explicit SampleCtrl(game::Runtime& rt) : ScreenController(rt, "Sample"), view_(rt.Get<SamplePanel>()) {}
  void OnCreate(host::ObjRef obj) override {
    rt_.Get<game::SceneUIManager>().AddPanel(obj, game::SceneUIManager::kClear);
    Keep(obj);
    ListenClick("Anchor_Center/Panel/Btn_Ok");
    ListenClick("Anchor_Center/Panel/Btn_Cancel");
  }
  void OnClick(host::ObjRef w) override {
    auto& scene = HostRef().scene;
    std::string name = scene.GetName(w).value_or("");
    auto& ui = rt_.Get<game::SceneUIManager>();
    if (name == "Btn_Ok") {
      // Shows the typed text, then a reward window over the panel.
      auto* in = scene.Get<host::TextInput>(view_.input);
      if (auto* l = scene.Get<host::Label>(view_.title))
        l->text = "[b]" + (in && !in->value.empty() ? in->value : std::string("示例面板")) + "[-]";
      ui.ShowGetReward({game::RewardEntry("200", "1000"), game::RewardEntry("300", "50")});
    } else if (name == "Btn_Cancel") {
      ui.ShowExitBox();
    }
  }

 private:
  SamplePanel& view_;
};

}  // namespace client
