// Opening a window over a base screen: from Open to the end of the window
// controller's OnCreate (panel build from a 100-widget template, view Awake
// with widget look-ups, registration on the stack with the guide and sound
// hooks, click wiring).
#include <benchmark/benchmark.h>

#include <string>

#include "Logic/CtrlManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "host/Host.h"

namespace {

// Root, Anchor_Center, Panel, then 97 widgets: a title, and 24 rows of a
// frame with an icon, a count and a button.
std::string WindowJson() {
  // The title opens the array without a comma and each row brings its own leading one, so the
  // joined text stays valid JSON for any number of rows.
  std::string rows = R"({"name": "Lbl_Title", "components": {"Label": {"text": "[b]标题[-]"}}})";
  for (int i = 0; i < 24; ++i) {
    std::string n = std::to_string(i);
    // Rows sit 60 units apart going down: row 0 at y 0, row 23 at -1380. The names Sp_Row_0 to
    // Sp_Row_23 must match the paths that WndPanel::InitPanel looks up.
    rows += R"(, {"name": "Sp_Row_)" + n + R"(", "position": [0, )" + std::to_string(-60 * i) + R"(],
      "components": {"Sprite": {"sprite": "Common_Quality_1", "width": 84, "height": 84}},
      "children": [
        {"name": "Sp_Icon", "components": {"Sprite": {"sprite": "IT_100", "width": 80, "height": 80}}},
        {"name": "Lbl_Num", "components": {"Label": {"text": "x1"}}},
        {"name": "Btn_Get", "components": {"Collider": {"size": [100, 48]}, "PushButton": {},
          "Sprite": {"sprite": "Common_Btn_3", "width": 100, "height": 48}}}
      ]})";
  }
  return R"({"root": {"components": {"PanelLayer": {"depth": 40}}, "children": [
    {"name": "Anchor_Center", "children": [{"name": "Panel", "children": [)" + rows + R"(]}]}]}})";
}

class BasePanel : public game::ScreenPanel {
 public:
  explicit BasePanel(game::Runtime& rt) : ScreenPanel(rt, "Main") {}
};
class BaseCtrl : public game::ScreenController {
 public:
  explicit BaseCtrl(game::Runtime& rt) : ScreenController(rt, "Main") { rt.Get<BasePanel>(); }
  void OnCreate(host::ObjRef obj) override {
    rt_.Get<game::SceneUIManager>().AddPanel(obj, game::SceneUIManager::kClear);
    Keep(obj);
  }
};

// Resolves the title and the 24 rows by full path, 25 look-ups for each time InitPanel runs. The
// row handles are what WndCtrl::OnCreate walks afterwards.
class WndPanel : public game::ScreenPanel {
 public:
  explicit WndPanel(game::Runtime& rt) : ScreenPanel(rt, "WndPackage") {}
  void InitPanel() override {
    title = Widget("Anchor_Center/Panel/Lbl_Title");
    for (int i = 0; i < 24; ++i) rows[i] = Widget("Anchor_Center/Panel/Sp_Row_" + std::to_string(i));
  }
  host::ObjRef title, rows[24];
};
// Holds a reference to the panel that the runtime hands out, so that panel has to live as long as
// this controller.
class WndCtrl : public game::ScreenController {
 public:
  explicit WndCtrl(game::Runtime& rt) : ScreenController(rt, "WndPackage"), view(rt.Get<WndPanel>()) {}
  void OnCreate(host::ObjRef obj) override {
    rt_.Get<game::SceneUIManager>().AddWndPanel(obj);
    Keep(obj);
    // Needs the rows InitPanel has filled in. Btn_Get occurs once in every row, so the search
    // starts from the row and not from the window.
    for (host::ObjRef row : view.rows) ListenClick(HostRef().scene.FindChild(row, "Btn_Get"));
    // Kept so that the benchmark loop can close exactly the window it has just opened.
    created = obj;
  }
  WndPanel& view;
  host::ObjRef created;
};

void BM_OpenWindowOverBaseScreen(benchmark::State& state) {
  host::Host h;
  h.log.SetSink(nullptr);
  game::Runtime rt(h);
  if (!rt.LoadTables()) {
    state.SkipWithError("configuration tables did not load");
    return;
  }
  // Both templates have to be registered before the first Open. The base screen is a lone anchor,
  // which keeps the 100-widget window the only sizeable build.
  if (!h.templates.AddFromText("Main", R"({"root": {"children": [{"name": "Anchor_Center"}]}})", "Main.json") ||
      !h.templates.AddFromText("WndPackage", WindowJson(), "WndPackage.json")) {
    state.SkipWithError("template did not validate");
    return;
  }
  auto& reg = rt.Get<game::CtrlManager>();
  reg.Init();
  reg.AddCtrl("Main", rt.Get<BaseCtrl>());
  auto& wnd = rt.Get<WndCtrl>();
  reg.AddCtrl("WndPackage", wnd);
  auto& ui = rt.Get<game::SceneUIManager>();
  // Opened once, ahead of the loop: every iteration then puts its window over the same base
  // screen.
  h.Dispatch([&] { reg.Open("Main"); });

  for (auto _ : state) {
    h.Dispatch([&] { reg.Open("WndPackage"); });
    benchmark::DoNotOptimize(wnd.created);
    // Closing is left out of the figure, but it must happen: otherwise windows would pile up and
    // later iterations would start from a different stack than the first.
    state.PauseTiming();
    ui.ExitWndPanel(wnd.created);
    state.ResumeTiming();
  }
  // Worked out from the template, not counted in the scene: root, anchor and panel, one title, and
  // 24 rows of four widgets, 3 + 1 + 96 = 100.
  state.counters["widgets"] = static_cast<double>(3 + 1 + 24 * 4);
}
BENCHMARK(BM_OpenWindowOverBaseScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
