// What the console client pays to draw a screen and to land a tap: one draw
// of the hub with its bar, one draw of a screen of 300 widgets (half of them
// buttons), and the hit test of one tap on a scene of 1,000 nodes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/HubFixture.h"
#include "client/ConsoleView.h"

namespace {

void BM_ConsoleDrawHub(benchmark::State& state) {
  auto hub = bench::StartHub();
  if (!hub->error.empty()) {
    state.SkipWithError(hub->error.c_str());
    return;
  }
  client::ConsoleView view(*hub->h);
  const auto panels = view.DefaultPanels();
  size_t chars = 0;
  for (auto _ : state) chars = view.Render(panels).size();
  state.counters["chars"] = static_cast<double>(chars);
  state.counters["nodes"] = static_cast<double>(hub->h->scene.LiveCount());
}
BENCHMARK(BM_ConsoleDrawHub)->Unit(benchmark::kMicrosecond);

// A screen of 30 rows, each a frame with a caption, an icon, a count and four
// buttons with captions: 30 * 10 = 300 widgets, 120 of them buttons.
host::ObjRef Screen300(host::Host& h) {
  auto& scene = h.scene;
  host::ObjRef panel = scene.Create("BigPanel", scene.Find("UIRoot"));
  scene.Add<host::PanelLayer>(panel)->depth = 10;
  host::ObjRef list = scene.Create("Grid_List", panel);
  for (int i = 0; i < 30; ++i) {
    host::ObjRef row = scene.Create("Sp_Row_" + std::to_string(i), list);
    scene.SetLocalPosition(row, {0, 300.0 - 20 * i, 0});
    scene.Add<host::Sprite>(row)->spriteName = "Common_Row";
    scene.Add<host::Label>(scene.Create("Lbl_Name", row))->text = "[b]第" + std::to_string(i) + "行[-]";
    scene.Add<host::Sprite>(scene.Create("Sp_Icon", row))->spriteName = "Icon_1";
    scene.Add<host::Label>(scene.Create("Lbl_Count", row))->text = "x1";
    for (int k = 0; k < 3; ++k) {
      host::ObjRef b = scene.Create("Btn_" + std::to_string(i) + "_" + std::to_string(k), row);
      scene.SetLocalPosition(b, {-200.0 + 150 * k, 0, 0});
      auto* c = scene.Add<host::Collider>(b);
      c->sizeX = 120;
      c->sizeY = 18;
      scene.Add<host::EventListener>(b)->onClick = [](host::ObjRef) {};
      scene.Add<host::Label>(scene.Create("Lbl_Text", b))->text = "[b]领取[-]";
    }
  }
  return panel;
}

void BM_ConsoleDraw300Widgets(benchmark::State& state) {
  host::Host h;
  h.log.SetSink(nullptr);
  host::ObjRef panel = Screen300(h);
  client::ConsoleView view(h);
  size_t chars = 0;
  for (auto _ : state) chars = view.Render({panel}).size();
  state.counters["chars"] = static_cast<double>(chars);
  state.counters["nodes"] = static_cast<double>(h.scene.LiveCount());
}
BENCHMARK(BM_ConsoleDraw300Widgets)->Unit(benchmark::kMicrosecond);

// 1,000 nodes: 10 panels of 11 rows of 9 nodes (a row, four buttons with a
// caption each), the tap on the last panel's last button.
void BM_TapHitTest1000Nodes(benchmark::State& state) {
  host::Host h;
  h.log.SetSink(nullptr);
  auto& scene = h.scene;
  host::ObjRef root = scene.Find("UIRoot");
  host::ObjRef target;
  for (int p = 0; p < 10; ++p) {
    host::ObjRef panel = scene.Create("Panel_" + std::to_string(p), root);
    scene.Add<host::PanelLayer>(panel)->depth = 10 + p;
    for (int r = 0; r < 11; ++r) {
      host::ObjRef row = scene.Create("Row", panel);
      scene.SetLocalPosition(row, {0, 250.0 - 50 * r, 0});
      for (int k = 0; k < 4; ++k) {
        host::ObjRef b = scene.Create("Btn", row);
        scene.SetLocalPosition(b, {-300.0 + 200 * k + 10 * p, 0, 0});
        auto* c = scene.Add<host::Collider>(b);
        c->sizeX = 150;
        c->sizeY = 40;
        scene.Create("Label", b);
        target = b;
      }
    }
  }
  const host::Vec3 at = *scene.WorldPosition(target);
  host::ObjRef hit;
  for (auto _ : state) {
    hit = h.input.HitTest(at.x, at.y);
    benchmark::DoNotOptimize(hit);
  }
  if (hit != target) state.SkipWithError("the tap did not reach the last button");
  state.counters["nodes"] = static_cast<double>(scene.LiveCount());
}
BENCHMARK(BM_TapHitTest1000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
