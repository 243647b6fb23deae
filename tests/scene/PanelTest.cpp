/*
 * Follows panels from template text to clicks. Templates are read and validated by the library, a
 * request to the panel host waits in a queue until Drain, and Drain builds the objects, calls the
 * view's registered Awake and then the requester's callback. On the finished panel the tests look
 * up widgets, attach click, press and guide handlers through its behaviour, and send input to
 * them. The parts share one scene and refer to objects by handles, which may outlive the object,
 * so some checks use dead ones. The scrolling list and the toggles use objects made by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/scene/KoUIWrapContent.h"
#include "host/scene/PanelBehaviour.h"
#include "host/scene/PanelHost.h"
#include "host/scene/TemplateLibrary.h"
#include "host/scene/UiInput.h"

using namespace host;

namespace {

const char* kPanelDir = KO_DATA_ROOT "/data/panels";

struct PanelFixture : ::testing::Test {
  Log log;
  SceneGraph scene;
  MethodRegistry methods;
  TemplateLibrary templates{log, kPanelDir};
  PanelHost panels{scene, templates, methods, log};
  UiInput input{scene};
  ObjRef root = scene.MakeStandardRoots();

  PanelFixture() { log.SetSink(nullptr); }

  // A panel built from Sample and drained.
  ObjRef BuildSample() {
    ObjRef got;
    // The callback runs inside Drain, so the handle is filled by the time it is returned; if the
    // build fails it stays null.
    panels.CreatePanel("Sample", [&](ObjRef o) { got = o; });
    panels.Drain();
    return got;
  }
};

}  // namespace

TEST_F(PanelFixture, ShippedTemplatesAllValidate) {
  EXPECT_TRUE(templates.LoadAll().empty());
  for (const char* name : {"Sample", "MessageTips", "ItemDescribe"}) EXPECT_NE(templates.Get(name), nullptr) << name;
}

TEST(PanelTemplate, BadTemplatesFailWithOneLineNamingFileAndNode) {
  struct Case {
    const char* json;
    const char* node;  // text the log line must name
    const char* what;
  } cases[] = {
      {R"({"root": {"children": [{"name": "Btn_Ok", "components": {"Buton": {}}}]}})", "root/Btn_Ok",
       "unknown component kind 'Buton'"},
      {R"({"root": {"children": [{"name": "A"}, {"components": {}}]}})", "root/[1]", "child without name"},
      {R"({"root": {"children": [{"name": "A"}, {"name": "A"}]}})", "root/A", "duplicate sibling name"},
      {R"({"root": {"children": [{"name": "L", "components": {"Label": {"text": 5}}}]}})", "root/L",
       "Label.text must be a text"},
      {R"({"root": {"children": [{"name": "P", "components": {"PanelLayer": {"depth": 1.5}}}]}})", "root/P",
       "PanelLayer.depth must be a whole number"},
      {R"({"root": {"children": [{"name": "S", "position": [1]}]}})", "root/S", "'position'"},
      {R"({"root": {"children": [{"name": "Q", "components": {"RenderOrder": {"queue": 18446744073709551615}}}]}})",
       "root/Q", "RenderOrder.queue must be a whole number"},
      {R"({"root": {"children": [{"name": "T", "components": {"TweenAlpha": {"style": "bounce"}}}]}})", "root/T",
       "TweenAlpha.style"},
      {R"({"root": {"children": [{"name": "C", "components": {"Collider": {"sise": [1, 2]}}}]}})", "root/C",
       "unknown field 'sise'"},
      {R"({"root": {"children": [{"name": "X", "activ": true}]}})", "root/X", "unknown field 'activ'"},
      {R"({"root": {}, "templates": [{"name": "Row"}, {"name": "Row"}]})", "templates/Row", "duplicate template"},
      {R"({"root": {}, "templates": [{"children": [{"name": "a/b"}]}]})", "templates/[0]", "child without name"},
      {R"({"root": {"children": [{"name": "a/b"}]}})", "root/a/b", "must not contain '/'"},
      {R"({"templates": []})", "(file)", "no 'root'"},
      {R"({"root": {})", "", "not valid JSON"},
  };
  // Each case must give one line that places the fault. A child without a name is given by its
  // position counted from 0, so the second one is root/[1], and row templates start from
  // templates/ instead of root/. In templates/[0] the missing name is reported, not the slash in
  // the child below it. The queue value 18446744073709551615 is whole but does not fit a signed
  // 64-bit integer, and gets the same message as a fraction.
  for (const auto& c : cases) {
    Log log;
    log.SetSink(nullptr);
    TemplateLibrary lib(log, "/nonexistent");
    SceneGraph scene;
    EXPECT_FALSE(lib.AddFromText("Bad", c.json, "data/panels/Bad.json")) << c.json;
    ASSERT_EQ(log.Lines().size(), 1u) << c.json;
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find("data/panels/Bad.json"), std::string::npos) << line;
    EXPECT_NE(line.find(c.node), std::string::npos) << line;
    EXPECT_NE(line.find(c.what), std::string::npos) << line;
    size_t before = scene.LiveCount();
    EXPECT_TRUE(lib.Instantiate(scene, "Bad", {}).IsNull());
    EXPECT_EQ(scene.LiveCount(), before) << "a failed template built something";
  }
}

namespace {
// A template whose root holds a chain of `levels` nested children, in the
// root or in a row template.
std::string Nested(int levels, bool inRow = false) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    // Two levels give two opened nodes N, one in the other, then ]}]} to close them; the innermost
    // has an empty child list.
    open += R"({"name": "N", "children": [)";
    close += "]}";
  }
  const std::string chain = open + close;
  if (inRow) return R"({"root": {}, "templates": [{"name": "Row", "children": [)" + chain + "]}]}";
  return R"({"root": {"children": [)" + chain + "]}}";
}
}  // namespace

TEST(PanelTemplate, NestingIsLimitedAndADeepFileGivesOneLine) {
  // The limit itself must pass and one level more must fail, in the root and in a row template
  // alike; 10000 levels show that a far deeper file still ends in one log line.
  struct Case {
    int levels;
    bool inRow;
    bool ok;
  } cases[] = {{TemplateLibrary::kMaxDepth, false, true}, {TemplateLibrary::kMaxDepth + 1, false, false},
               {TemplateLibrary::kMaxDepth, true, true},  {TemplateLibrary::kMaxDepth + 1, true, false},
               {10000, false, false},                     {10000, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + (c.inRow ? " in a row template" : ""));
    Log log;
    log.SetSink(nullptr);
    TemplateLibrary lib(log, "/nonexistent");
    EXPECT_EQ(lib.AddFromText("Deep", Nested(c.levels, c.inRow), "data/panels/Deep.json"), c.ok);
    if (c.ok) {
      SceneGraph scene;
      ObjRef root = lib.Instantiate(scene, "Deep", {});
      EXPECT_FALSE(root.IsNull());
      continue;
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    // Searching backwards from position 0 can only match at the start, so this is a starts-with
    // test. The failure text is cut to 200 characters because the node path can be very long.
    EXPECT_EQ(line.rfind("panel template data/panels/Deep.json: node '", 0), 0u) << line.substr(0, 200);
    // The limit is spelled out here while the cases take it from kMaxDepth, so the two have to be
    // kept in step.
    EXPECT_NE(line.find("nested deeper than 64 levels"), std::string::npos);
  }

  // Deep brackets inside a field are only a wrong value.
  {
    Log log;
    log.SetSink(nullptr);
    TemplateLibrary lib(log, "/nonexistent");
    // The limit counts nested nodes, not brackets: 100000 brackets in a position must be reported
    // as a bad position.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(lib.AddFromText("Deep", R"({"root": {"position": )" + deep + "}}", "data/panels/Deep.json"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("'position' must be 2 or 3 numbers"), std::string::npos);
  }

  // The same from a file on disk, through the loader's own read.
  const std::string dir = ::testing::TempDir() + "ko_deep_panels";
  std::filesystem::create_directories(dir);
  // The stream is a temporary, closed at the end of this statement, so the whole file is written
  // before the library reads it.
  std::ofstream(dir + "/Deep.json") << Nested(10000);
  Log log;
  log.SetSink(nullptr);
  TemplateLibrary lib(log, dir);
  SceneGraph scene;
  EXPECT_TRUE(lib.Instantiate(scene, "Deep", {}).IsNull());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find(dir + "/Deep.json"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST_F(PanelFixture, InstantiatedTemplateCarriesValuesAndHiddenRowTemplates) {
  ObjRef p = BuildSample();
  ASSERT_FALSE(p.IsNull());
  EXPECT_EQ(scene.GetName(p), "SamplePanel");
  EXPECT_EQ(scene.Parent(p), root);
  ObjRef title = scene.Find("SamplePanel/Anchor_Center/Panel/Lbl_Title");
  ASSERT_NE(scene.Get<Label>(title), nullptr);
  EXPECT_EQ(PlainText(scene.Get<Label>(title)->text), "示例面板");
  EXPECT_EQ(scene.LocalPosition(title)->y, 170);
  EXPECT_NE(scene.Get<TextInput>(scene.FindChild(p, "Anchor_Center/Panel/Input_Name")), nullptr);

  auto behaviour = PanelBehaviour::Of(scene, p);
  ASSERT_TRUE(behaviour);
  // Row templates belong to the panel but are kept out of the scene's paths, so they are asked for
  // by name through the behaviour. They stay inactive, while a clone put under an active parent is
  // active.
  ObjRef row = behaviour->GetGameObject("Sp_Row");
  ASSERT_FALSE(row.IsNull());
  EXPECT_FALSE(scene.ActiveInHierarchy(row));
  EXPECT_TRUE(scene.Find("Sp_Row").IsNull()) << "row templates must not be found in the scene";
  EXPECT_TRUE(behaviour->GetGameObject("Nope").IsNull());
  ObjRef grid = scene.FindChild(p, "Anchor_Center/Panel/Grid_List");
  ObjRef copy = scene.Clone(row, grid);
  EXPECT_TRUE(scene.ActiveInHierarchy(copy));
  EXPECT_EQ(scene.GetName(copy), "Sp_Row(Clone)");

  scene.Destroy(p);
  EXPECT_FALSE(scene.IsAlive(row)) << "row templates outlived their panel";
  EXPECT_FALSE(scene.IsAlive(copy));
}

TEST_F(PanelFixture, BuildsOnlyInDrainInRequestOrderAwakeBeforeOnCreate) {
  std::vector<std::string> calls;
  // The host finds a view's Awake under the panel name with .Awake added. The name is captured by
  // value because the loop variable is gone when Awake runs.
  for (const char* view : {"SamplePanel", "MessageTipsPanel", "ItemDescribePanel"})
    methods.Register(std::string(view) + ".Awake", [&, view](const HostArgs& a) {
      calls.push_back(std::string(view) + ".Awake:" + *scene.GetName(ArgObj(a, 0)));
    });
  panels.CreatePanel("Sample", [&](ObjRef) {
    calls.push_back("Sample.OnCreate");
    // Asked for while building: built after everything queued before it.
    panels.CreatePanel("ItemDescribe", [&](ObjRef) { calls.push_back("ItemDescribe.OnCreate"); });
    EXPECT_EQ(panels.Drain(), 0);  // re-entry is refused; the outer Drain carries on
  });
  panels.CreatePanel("MessageTips", [&](ObjRef) { calls.push_back("MessageTips.OnCreate"); });
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(scene.Find("SamplePanel").IsNull());
  EXPECT_TRUE(panels.IsPending("Sample"));
  EXPECT_FALSE(panels.IsPending("ItemDescribe"));

  // Two requests were waiting and a third was queued from Sample's callback, after MessageTips;
  // the same Drain builds it last and counts it.
  EXPECT_EQ(panels.Drain(), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"SamplePanel.Awake:SamplePanel", "Sample.OnCreate",
                                             "MessageTipsPanel.Awake:MessageTipsPanel", "MessageTips.OnCreate",
                                             "ItemDescribePanel.Awake:ItemDescribePanel", "ItemDescribe.OnCreate"}));
  EXPECT_FALSE(panels.IsPending("ItemDescribe"));
  EXPECT_EQ(panels.PendingCount(), 0u);
}

TEST_F(PanelFixture, AThrowingBuildFailsAloneAndLaterDrainsStillBuild) {
  std::vector<std::string> created;
  // This one fails in Awake, so its own callback must not run; Sample fails one step later, in the
  // callback.
  methods.Register("MessageTipsPanel.Awake", [](const HostArgs&) { throw std::runtime_error("view exploded"); });
  panels.CreatePanel("MessageTips", [&](ObjRef) { created.push_back("MessageTips"); });
  panels.CreatePanel("Sample", [&](ObjRef) { throw std::logic_error("controller exploded"); });
  panels.CreatePanel("ItemDescribe", [&](ObjRef) { created.push_back("ItemDescribe"); });
  // Neither exception leaves the drain; the panel after them is built.
  EXPECT_EQ(panels.Drain(), 1);
  EXPECT_EQ(created, std::vector<std::string>{"ItemDescribe"});
  EXPECT_TRUE(log.Contains("panel MessageTips: the build threw: view exploded"));
  EXPECT_TRUE(log.Contains("panel Sample: the build threw: controller exploded"));
  EXPECT_EQ(panels.PendingCount(), 0u);
  // The drain is not left marked busy: the next request builds.
  methods.Unregister("MessageTipsPanel.Awake");
  panels.CreatePanel("MessageTips", [&](ObjRef) { created.push_back("MessageTips"); });
  EXPECT_EQ(panels.Drain(), 1);
  EXPECT_EQ(created.back(), "MessageTips");
}

TEST_F(PanelFixture, MissingTemplateLogsTheFileAndBuildsNothing) {
  bool awake = false, created = false;
  methods.Register("NoSuchScreenPanel.Awake", [&](const HostArgs&) { awake = true; });
  panels.CreatePanel("NoSuchScreen", [&](ObjRef) { created = true; });
  // This one is refused for the name itself, with a message of its own, where the one above has a
  // valid name and only lacks its file.
  panels.CreatePanel("../etc/passwd", [&](ObjRef) { created = true; });
  // Counted after the requests and before Drain, so it is the failed builds that must leave no
  // objects.
  size_t before = scene.LiveCount();
  EXPECT_EQ(panels.Drain(), 0);
  EXPECT_FALSE(awake || created);
  EXPECT_EQ(scene.LiveCount(), before);
  EXPECT_TRUE(log.Contains("NoSuchScreen.json"));
  EXPECT_TRUE(log.Contains("not a valid screen name"));
}

TEST_F(PanelFixture, ClickNeedsActiveObjectWithEnabledCollider) {
  ObjRef p = BuildSample();
  auto b = *PanelBehaviour::Of(scene, p);
  ObjRef ok = scene.FindChild(p, "Anchor_Center/Panel/Btn_Ok");
  int clicks = 0;
  b.AddClick(ok, [&](ObjRef) { ++clicks; });

  // Each spoil breaks one condition a click needs and mend restores it, so the conditions are
  // tested one by one. Components are fetched inside the lambdas, since the second case replaces
  // the collider.
  struct Case {
    const char* name;
    std::function<void()> spoil, mend;
  } cases[] = {
      {"collider off", [&] { scene.Get<Collider>(ok)->enabled = false; }, [&] { scene.Get<Collider>(ok)->enabled = true; }},
      {"no collider", [&] { scene.Remove<Collider>(ok); }, [&] { scene.Add<Collider>(ok); }},
      {"button disabled", [&] { scene.Get<PushButton>(ok)->enabled = false; },
       [&] { scene.Get<PushButton>(ok)->enabled = true; }},
      {"panel hidden", [&] { scene.SetActive(p, false); }, [&] { scene.SetActive(p, true); }},
      {"self hidden", [&] { scene.SetActive(ok, false); }, [&] { scene.SetActive(ok, true); }},
  };
  for (const auto& c : cases) {
    c.spoil();
    EXPECT_FALSE(input.Click(ok)) << c.name;
    c.mend();
    EXPECT_TRUE(input.Click(ok)) << c.name;
  }
  // Only the clicks after mend count: five cases give five clicks and five sounds, and a refused
  // click plays none.
  EXPECT_EQ(clicks, static_cast<int>(std::size(cases)));
  EXPECT_EQ(input.PlayedSounds().size(), std::size(cases));
  EXPECT_EQ(input.PlayedSounds()[0], "ui_button");
  EXPECT_FALSE(input.Click(scene.FindChild(p, "Anchor_Center/Panel/Lbl_Title")));  // nothing to click
}

TEST_F(PanelFixture, GuideCaptureReachesOwnHandlerAndGuideHandler) {
  ObjRef p = BuildSample();
  auto b = *PanelBehaviour::Of(scene, p);
  ObjRef ok = scene.FindChild(p, "Anchor_Center/Panel/Btn_Ok");
  ObjRef cancel = scene.FindChild(p, "Anchor_Center/Panel/Btn_Cancel");
  std::vector<std::string> got;
  b.AddClick(ok, [&](ObjRef) { got.push_back("own"); });
  b.AddClick(cancel, [&](ObjRef) { got.push_back("cancel"); });
  // A guide handler is added beside the button's own and runs after it; it does not replace it.
  b.AddGuideClick(ok, [&](ObjRef o) { got.push_back(o == ok ? "guide" : "guide?"); });

  // The guide lifts the button under its own layer: the handler follows it.
  ObjRef layer = scene.Create("Pnl_Control", root);
  scene.SetParent(ok, layer);
  EXPECT_TRUE(input.Click(ok));
  EXPECT_TRUE(input.Click(cancel));
  EXPECT_EQ(got, (std::vector<std::string>{"own", "guide", "cancel"}));

  // One capture for the whole host: a new capture replaces the old.
  b.AddGuideClick(cancel, [&](ObjRef) { got.push_back("guide2"); });
  got.clear();
  input.Click(ok);
  input.Click(cancel);
  EXPECT_EQ(got, (std::vector<std::string>{"own", "cancel", "guide2"}));
  b.RemoveGuideClick(ok);  // not the captured one: no effect
  EXPECT_EQ(scene.GuideCaptured(), cancel);
  b.RemoveGuideClick(cancel);
  EXPECT_TRUE(scene.GuideCaptured().IsNull());
}

TEST_F(PanelFixture, ClickHandlerMayDestroyItsOwnPanel) {
  ObjRef p = BuildSample();
  // This is a copy, so it can still be called after the panel is gone and must then report itself
  // as not valid.
  auto b = *PanelBehaviour::Of(scene, p);
  ObjRef ok = scene.FindChild(p, "Anchor_Center/Panel/Btn_Ok");
  bool guideRan = false;
  b.AddClick(ok, [&](ObjRef) { scene.Destroy(p); });
  // True only if the panel is already dead, which proves that the button's own handler ran first.
  b.AddGuideClick(ok, [&](ObjRef o) { guideRan = !scene.IsAlive(o); });
  EXPECT_TRUE(input.Click(ok));
  EXPECT_FALSE(scene.IsAlive(p));
  // The guide still hears of the click (with the now dead handle) so it can move on.
  EXPECT_TRUE(guideRan);
  EXPECT_TRUE(scene.GuideCaptured().IsNull());
  EXPECT_FALSE(input.Click(ok));
  EXPECT_FALSE(input.Press(ok, true));
  b.AddClick(ok, [](ObjRef) {});  // through a dead panel: nothing
  EXPECT_FALSE(b.IsValid());
}

TEST_F(PanelFixture, PressDeliversDownAndUp) {
  ObjRef p = BuildSample();
  auto b = *PanelBehaviour::Of(scene, p);
  ObjRef ok = scene.FindChild(p, "Anchor_Center/Panel/Btn_Ok");
  std::vector<bool> seen;
  b.AddPress(ok, [&](ObjRef, bool down) { seen.push_back(down); });
  EXPECT_TRUE(input.Press(ok, true));
  scene.SetActive(p, false);  // hidden while held: the release still arrives
  EXPECT_TRUE(input.Press(ok, false));
  EXPECT_FALSE(input.Press(ok, true));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(PanelFixture, WrapContentFillsRowsAsTheyComeIntoView) {
  ObjRef grid = scene.Create("Grid_Monster", root);
  for (int i = 0; i < 4; ++i) scene.Create(std::string("Row").append(std::to_string(i)), grid);
  std::vector<std::tuple<std::string, int64_t, int64_t>> calls;
  methods.Register("MonsterListCtrl.OnUpdateItem", [&](const HostArgs& a) {
    calls.emplace_back(*scene.GetName(ArgObj(a, 0)), ArgInt(a, 1, log), ArgInt(a, 2, log));
  });
  KoUIWrapContent wrap(scene, methods);
  // Rows are 108 high and the list runs from real index 0 down to -10, eleven entries shared by
  // four row objects. The callback gets the row object, its place among the grid's children and
  // the real index, which falls as the list goes down.
  ASSERT_TRUE(wrap.InitWrapContent(grid, 108, -10, 0, "MonsterListCtrl", "OnUpdateItem"));
  using C = std::tuple<std::string, int64_t, int64_t>;
  EXPECT_EQ(calls, (std::vector<C>{{"Row0", 0, 0}, {"Row1", 1, -1}, {"Row2", 2, -2}, {"Row3", 3, -3}}));

  calls.clear();
  // 236 / 108 is a little over 2, so entry 2 is the first in view. Entries 4 and 5 go to rows 4 %
  // 4 = 0 and 5 % 4 = 1, while Row2 and Row3 keep theirs and get no call.
  wrap.SetScrollOffset(grid, 108 * 2 + 20);  // rows 2..5 in view: Row0 and Row1 are reused
  EXPECT_EQ(calls, (std::vector<C>{{"Row0", 0, -4}, {"Row1", 1, -5}}));
  EXPECT_EQ(scene.LocalPosition(scene.Child(grid, 0))->y, -4 * 108);

  calls.clear();
  wrap.ScrollBy(grid, 10000);  // clamped: the last window ends at real index -10
  // Entries 7 to 10 fill the last window of four, so the offset stops at 7 * 108 = 756. The final
  // call being -10 shows that entries are filled from the top down.
  EXPECT_EQ(std::get<2>(calls.back()), -10);
  EXPECT_EQ(*wrap.ScrollOffset(grid), 7 * 108);
  calls.clear();
  wrap.SetScrollOffset(grid, 7 * 108 + 50);  // nothing new comes into view
  EXPECT_TRUE(calls.empty());

  // A callback destroying the list stops the filling quietly.
  methods.Register("MonsterListCtrl.OnUpdateItem", [&](const HostArgs&) { scene.Destroy(grid); });
  // The list was set up under the old handler; the new one takes effect because the name is looked
  // up again after set-up. The first row to be refilled destroys the grid under the loop that is
  // filling it.
  wrap.SetScrollOffset(grid, 0);
  EXPECT_FALSE(scene.IsAlive(grid));
  EXPECT_FALSE(wrap.SetScrollOffset(grid, 0));
}

TEST_F(PanelFixture, ClickingTogglesFlipsOrSelectsWithinTheirGroup) {
  ObjRef tabs = scene.Create("Tabs", root);
  std::vector<ObjRef> t;
  for (int i = 0; i < 3; ++i) {
    ObjRef o = scene.Create(std::string("Tog_").append(std::to_string(i)), tabs);
    scene.Add<Collider>(o);
    // Toggles 0 and 1 share group 1; group 0 means no group, which leaves the third on its own.
    scene.Add<Toggle>(o)->group = i < 2 ? 1 : 0;
    t.push_back(o);
  }
  scene.Get<Toggle>(t[0])->value = true;
  input.Click(t[1]);
  EXPECT_FALSE(scene.Get<Toggle>(t[0])->value);
  EXPECT_TRUE(scene.Get<Toggle>(t[1])->value);
  input.Click(t[1]);  // a selected tab stays selected
  EXPECT_TRUE(scene.Get<Toggle>(t[1])->value);
  input.Click(t[2]);
  input.Click(t[2]);  // an ungrouped toggle flips each time
  EXPECT_FALSE(scene.Get<Toggle>(t[2])->value);
  // The values must differ, so exactly one of the pair is still on after the clicks on the third
  // toggle.
  EXPECT_FALSE(scene.Get<Toggle>(t[1])->value == scene.Get<Toggle>(t[0])->value);
}
