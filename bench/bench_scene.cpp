// Panel building and the per-frame scene step.
#include <benchmark/benchmark.h>

#include <string>

#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/scene/PanelHost.h"
#include "host/scene/SceneGraph.h"
#include "host/scene/TemplateLibrary.h"

using namespace host;

namespace {

// A panel of 300 widgets: 30 rows of a label, a button with its own label,
// an icon, a frame, a mark, a count, a red point and a tween holder.
std::string BigPanelJson() {
  std::string rows;
  // Kept by hand next to the JSON as a tally of its widgets; it does not affect the text returned.
  int count = 3;  // Anchor_Center, Panel, Grid_List
  for (int i = 0; i < 30; ++i) {
    std::string n = std::to_string(i);
    if (i) rows += ",";
    // The index makes row and button names unique, and the position steps by the grid's cell
    // height of 60: row 2 sits at -120.
    rows += R"({"name": "Sp_Row_)" + n + R"(", "position": [0, )" + std::to_string(-60 * i) + R"(],
      "components": {"Sprite": {"sprite": "Common_Row", "width": 560, "height": 56}},
      "children": [
        {"name": "Lbl_Name", "components": {"Label": {"text": "[b]第)" + n + R"(行[-]", "color": "ffcc00"}}},
        {"name": "Btn_Get_)" + n + R"(", "components": {"Collider": {"size": [100, 48]}, "PushButton": {},
          "ClickSound": {"clip": "ui_button"}, "Sprite": {"sprite": "Common_Btn_3", "width": 100, "height": 48}},
          "children": [{"name": "Lbl_Text", "components": {"Label": {"text": "[b]领取[-]"}}}]},
        {"name": "Sp_Icon", "components": {"Sprite": {"sprite": "Icon_1", "width": 80, "height": 80}}},
        {"name": "Sp_Frame", "components": {"Sprite": {"sprite": "Common_Quality_1", "width": 84, "height": 84}}},
        {"name": "Sp_Mark", "active": false, "components": {"Sprite": {"sprite": "Common_Mark"}}},
        {"name": "Lbl_Count", "components": {"Label": {"text": "x1"}}},
        {"name": "RedPoint", "components": {"Sprite": {"sprite": ""}}},
        {"name": "Go_Fx", "components": {"TweenScale": {"from": [1, 1], "to": [1.1, 1.1], "duration": 0.5,
          "style": "pingpong", "enabled": false}}}
      ]})";
    // Ten per row: the row itself, its eight direct children and the label inside the button.
    count += 10;
  }
  (void)count;  // 3 + 30 * 10 = 303 widgets below the root
  // The four closing pairs after the rows end Grid_List, Panel, Anchor_Center and root, in that
  // order. A further nesting level needs its own pair, or the text no longer parses.
  return R"({"root": {"components": {"PanelLayer": {"depth": 5}}, "children": [
    {"name": "Anchor_Center", "children": [{"name": "Panel", "children": [
      {"name": "Grid_List", "components": {"Grid": {"cellHeight": 60, "arrangement": "vertical"}},
       "children": [)" + rows + R"(]}]}]}]},
    "templates": [{"name": "Sp_Item", "components": {"Sprite": {"sprite": "x"}},
      "children": [{"name": "Lbl_Num", "components": {"Label": {"text": ""}}}]}]})";
}

// Times creating a panel from a template that is already parsed: the JSON is added once, before
// the loop, and a rejected text ends the benchmark there.
void BM_BuildPanel300(benchmark::State& state) {
  Log log;
  log.SetSink(nullptr);
  SceneGraph scene;
  MethodRegistry methods;
  TemplateLibrary templates(log, "/nonexistent");
  if (!templates.AddFromText("Big", BigPanelJson(), "Big.json")) {
    state.SkipWithError("template did not validate");
    return;
  }
  PanelHost panels(scene, templates, methods, log);
  scene.MakeStandardRoots();
  state.counters["widgets"] = static_cast<double>(templates.Get("Big")->root.Count());
  for (auto _ : state) {
    ObjRef built;
    // The callback writes to a local of this iteration by reference, so it has to run before the
    // iteration ends; Drain comes before built is used.
    panels.CreatePanel("Big", [&](ObjRef o) { built = o; });
    panels.Drain();
    benchmark::DoNotOptimize(built);
    // Destroying the panel is left out of the time, and it keeps finished panels from piling up in
    // the scene across iterations.
    state.PauseTiming();
    scene.Destroy(built);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildPanel300)->Unit(benchmark::kMicrosecond);

// Measures one scene step over a fixed tree; objects and tweens are all made before the loop.
void BM_Step300Objects20Tweens(benchmark::State& state) {
  SceneGraph scene;
  ObjRef root = scene.MakeStandardRoots();
  ObjRef panel = scene.Create("Panel", root);
  std::vector<ObjRef> objs;
  for (int i = 0; i < 300; ++i) {
    // The first ten objects hang under the panel and the other 290 under those ten, 29 each: W37
    // goes under W7. The parents must come first, as objs[i % 10] is read while the vector is
    // still filling.
    ObjRef o = scene.Create(std::string("W").append(std::to_string(i)), i < 10 ? panel : objs[i % 10]);
    scene.Add<Sprite>(o);
    objs.push_back(o);
  }
  for (int i = 0; i < 20; ++i) {
    // Every fifteenth object gets a tween, from 0 to 285, so the index stays below 300. Kinds
    // alternate, ten Alpha and ten Position.
    Tween* t = scene.AddTween(objs[i * 15], i % 2 ? TweenKind::Position : TweenKind::Alpha);
    t->to = Vec3{100, 50, 0};
    t->fromAlpha = 0;
    t->duration = 1;
    t->style = TweenStyle::PingPong;  // keeps running for the whole benchmark
    t->onFinished.push_back([](ObjRef) {});
  }
  for (auto _ : state) {
    // With a duration of 1 s, one sweep of a tween takes about 60 of these steps.
    scene.Step(1.0 / 60);
    // Makes the compiler treat memory as read and written here, so the step's stores cannot be
    // dropped as unused.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Step300Objects20Tweens);

}  // namespace
