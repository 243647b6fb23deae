/*
 * Exercises the host's scene graph through its public calls: object lifetime, path lookup,
 * cloning, reparenting, transforms, tweens, layout, text measuring, screen mapping and components.
 * Most tests build a small tree of ObjRef handles under the standard UIRoot, change it, and read
 * the result back through the same SceneGraph. Time passes only when a test calls Step with a
 * number of seconds, so tween values and delayed destruction can be worked out exactly. Layout is
 * likewise explicit: positions of grid and table children are read after Reposition. The two label
 * tests need no scene, as they call the text functions directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/scene/SceneGraph.h"
#include "host/scene/ScreenService.h"

using namespace host;

namespace {

// googletest builds a new fixture for each test, so no objects, tweens or handles carry over from
// one test to the next.
struct SceneFixture : ::testing::Test {
  SceneGraph scene;
  // Members are initialised in declaration order, so root has to stay below scene: its initialiser
  // calls into the graph.
  ObjRef root = scene.MakeStandardRoots();
};

// The ways an object can die. DeadHandle runs its whole body once per value, so handles must end
// up equally dead by each route.
enum class Way { Destroy, Immediate, Delayed };

}  // namespace

class DeadHandle : public SceneFixture, public ::testing::WithParamInterface<Way> {};

// Builds panel > Anchor_Center > Btn_Ok, kills only the panel, then tries the calls on both the
// panel's handle and the button's. The button carries a label and an unfinished tween, so its
// death also has to cope with attached data.
TEST_P(DeadHandle, EveryOperationThroughADeadHandleDoesNothing) {
  ObjRef panel = scene.Create("WndTestPanel", root);
  ObjRef btn = scene.Create("Btn_Ok", scene.Create("Anchor_Center", panel));
  scene.Add<Label>(btn)->text = "x";
  scene.AddTween(btn, TweenKind::Position)->to = Vec3{10, 0, 0};

  switch (GetParam()) {
    case Way::Destroy: scene.Destroy(panel); break;
    case Way::Immediate: scene.DestroyImmediate(panel); break;
    case Way::Delayed:
      // The first step leaves 0.2 s of the delay, so the subtree must still be alive; the second
      // brings the total to 0.6 s, past 0.5.
      scene.DestroyAfter(panel, 0.5);
      scene.Step(0.3);
      ASSERT_TRUE(scene.IsAlive(btn)) << "gone before its delay";
      scene.Step(0.3);
      break;
  }
  // Destroying the panel takes its descendants along, so the button, which was never destroyed by
  // name, must be just as dead.
  for (ObjRef dead : {panel, btn}) {
    EXPECT_FALSE(scene.IsAlive(dead));
    EXPECT_FALSE(scene.GetName(dead));
    EXPECT_FALSE(scene.SetName(dead, "x"));
    EXPECT_FALSE(scene.LocalPosition(dead));
    EXPECT_FALSE(scene.SetLocalPosition(dead, {}));
    EXPECT_FALSE(scene.WorldPosition(dead));
    // ActiveSelf returns something to dereference, so this checks that there is no answer at all,
    // which differs from an answer of false.
    EXPECT_FALSE(scene.ActiveSelf(dead));
    EXPECT_FALSE(scene.ActiveInHierarchy(dead));
    EXPECT_FALSE(scene.SetActive(dead, true));
    EXPECT_EQ(scene.Get<Label>(dead), nullptr);
    EXPECT_EQ(scene.Add<Sprite>(dead), nullptr);
    EXPECT_EQ(scene.GetTween(dead, TweenKind::Position), nullptr);
    EXPECT_FALSE(scene.PlayForward(dead, TweenKind::Position));
    EXPECT_TRUE(scene.Clone(dead, root).IsNull());
    EXPECT_TRUE(scene.Create("child", dead).IsNull());
    EXPECT_FALSE(scene.SetParent(dead, root));
    EXPECT_EQ(scene.ChildCount(dead), 0);
    EXPECT_TRUE(scene.FindChild(dead, "Anchor_Center").IsNull());
    scene.Destroy(dead);  // again: harmless
  }
  EXPECT_TRUE(scene.Find("WndTestPanel").IsNull());
  EXPECT_TRUE(scene.Find("UIRoot/WndTestPanel/Anchor_Center/Btn_Ok").IsNull());
  // The panel must also have left its parent's child list; a stale entry would make this 4.
  EXPECT_EQ(scene.ChildCount(root), 3);  // Camera, BackAudio, OtherAudio
  scene.Step(1);                         // the dead tween is dropped quietly

  // A new object may take the slot; the old handle must not reach it.
  ObjRef fresh = scene.Create("Fresh", root);
  EXPECT_FALSE(scene.IsAlive(panel));
  EXPECT_FALSE(scene.IsAlive(btn));
  EXPECT_TRUE(scene.IsAlive(fresh));
}

// A TEST_P body runs only for the values listed in an instantiation, so a new Way needs adding
// here as well as in the switch.
INSTANTIATE_TEST_SUITE_P(AllThreeWays, DeadHandle, ::testing::Values(Way::Destroy, Way::Immediate, Way::Delayed));

TEST_F(SceneFixture, FindsByAbsoluteRootLevelAndRelativePath) {
  EXPECT_EQ(scene.Find("UIRoot"), root);
  ObjRef cam = scene.Find("UIRoot/Camera");
  ASSERT_FALSE(cam.IsNull());
  EXPECT_NE(scene.Get<AudioPlayer>(scene.Find("UIRoot/BackAudio")), nullptr);
  EXPECT_NE(scene.Get<AudioPlayer>(scene.Find("UIRoot/OtherAudio")), nullptr);

  ObjRef panel = scene.Create("WndMonthCardPanel", root);
  ObjRef lbl = scene.Create("Lbl_Title", scene.Create("Panel", scene.Create("Anchor_Center", panel)));
  scene.SetActive(panel, false);  // hidden screens are still found
  // Both objects now share a name: one has no parent, the other sits under UIRoot. Find prefers
  // the parentless one and falls back to the UIRoot child once that is destroyed.
  ObjRef top = scene.Create("WndMonthCardPanel");  // a root-level object of that name wins
  EXPECT_EQ(scene.Find("WndMonthCardPanel"), top);
  scene.Destroy(top);
  EXPECT_EQ(scene.Find("WndMonthCardPanel"), panel);
  EXPECT_EQ(scene.Find("WndMonthCardPanel/Anchor_Center/Panel/Lbl_Title"), lbl);
  EXPECT_EQ(scene.FindChild(panel, "Anchor_Center/Panel/Lbl_Title"), lbl);
  EXPECT_TRUE(scene.FindChild(panel, "Anchor_Center/Nope").IsNull());
  EXPECT_TRUE(scene.Find("").IsNull());
  EXPECT_TRUE(scene.Find("Nothing/Camera").IsNull());
  // Child takes a zero-based index; one past the end, as in the next check, gives a null handle.
  EXPECT_EQ(scene.Child(scene.FindChild(panel, "Anchor_Center"), 0), scene.FindChild(panel, "Anchor_Center/Panel"));
  EXPECT_TRUE(scene.Child(panel, 5).IsNull());
}

TEST_F(SceneFixture, CloneCopiesDataButNotHandlersAndNamesTheCopy) {
  ObjRef tmpl = scene.Create("Sp_Row", root);
  scene.SetLocalPosition(tmpl, {5, 6, 0});
  scene.Add<Sprite>(tmpl)->spriteName = "Common_Row";
  // The two kinds of handler are treated differently in a copy: the EventListener component is
  // missing altogether, while the Slider is kept with an empty onChange list.
  scene.Add<EventListener>(tmpl)->onClick = [](ObjRef) {};
  scene.Add<Slider>(tmpl)->onChange.push_back([](double) {});
  ObjRef lbl = scene.Create("Lbl_Text", tmpl);
  scene.Add<Label>(lbl)->text = "row";

  ObjRef grid = scene.Create("Grid", root);
  ObjRef copy = scene.Clone(tmpl, grid);
  EXPECT_EQ(scene.GetName(copy), "Sp_Row(Clone)");
  EXPECT_EQ(scene.Parent(copy), grid);
  EXPECT_EQ(scene.LocalPosition(copy)->x, 5);
  EXPECT_EQ(scene.Get<Sprite>(copy)->spriteName, "Common_Row");
  EXPECT_EQ(scene.Get<EventListener>(copy), nullptr);
  EXPECT_TRUE(scene.Get<Slider>(copy)->onChange.empty());
  ObjRef copiedLbl = scene.FindChild(copy, "Lbl_Text");  // only the copy's root is renamed
  ASSERT_FALSE(copiedLbl.IsNull());
  // Writes through the copy and reads the original, since equal text alone would not show that the
  // two labels are separate.
  scene.Get<Label>(copiedLbl)->text = "changed";
  EXPECT_EQ(scene.Get<Label>(lbl)->text, "row") << "the clone shares state with its original";

  // Cloning under its own subtree terminates and copies the tree as it was.
  ObjRef inner = scene.Clone(tmpl, lbl);
  // The template had one child when the clone began, so the copy has one too, although the copy
  // itself now hangs below that child.
  EXPECT_EQ(scene.ChildCount(inner), 1);
}

TEST_F(SceneFixture, ReparentingKeepsOrderAndRefusesCycles) {
  // Makes the chain root > A > B > C, so putting A under C, or under itself, would close a loop.
  ObjRef a = scene.Create("A", root), b = scene.Create("B", a), c = scene.Create("C", b);
  EXPECT_FALSE(scene.SetParent(a, c));
  EXPECT_FALSE(scene.SetParent(a, a));
  EXPECT_TRUE(scene.SetParent(c, root));
  // A moved object goes to the end of its new parent's children, after the standard ones and A.
  EXPECT_EQ(scene.Child(root, scene.ChildCount(root) - 1), c);
  EXPECT_EQ(scene.ChildCount(b), 0);
  scene.SetActive(a, false);
  // C has left A's subtree, so hiding A no longer affects it. B is still below A: inactive in the
  // hierarchy while its own flag stays true.
  EXPECT_TRUE(scene.ActiveInHierarchy(c));
  EXPECT_FALSE(scene.ActiveInHierarchy(b));
  EXPECT_TRUE(*scene.ActiveSelf(b));
}

TEST_F(SceneFixture, WorldPositionAppliesScaleRotationAndOffsetOfEveryAncestor) {
  ObjRef a = scene.Create("A", root);
  scene.SetLocalPosition(a, {100, 0, 0});
  scene.SetLocalScale(a, {2, 2, 1});
  ObjRef b = scene.Create("B", a);
  scene.SetLocalPosition(b, {10, 0, 0});
  scene.SetLocalRotation(b, {0, 0, 90});
  ObjRef c = scene.Create("C", b);
  scene.SetLocalPosition(c, {5, 0, 0});
  auto w = *scene.WorldPosition(c);
  // c: turned 90 degrees by b -> (0, 5), offset by b -> (10, 5), scaled by a -> (20, 10), offset -> (120, 10)
  EXPECT_NEAR(w.x, 120, 1e-9);
  EXPECT_NEAR(w.y, 10, 1e-9);
  // Setting a world position has to undo each ancestor in turn. For world x 0: (0 - 100) / 2 = -50
  // in A, less B's offset is -60, and turning back by 90 degrees gives a local position of (0,
  // 60).
  ASSERT_TRUE(scene.SetWorldPosition(c, {0, 0, 0}));
  auto back = *scene.WorldPosition(c);
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST_F(SceneFixture, TweenMovesWithFrameTimeAndFiresFinishedOnce) {
  ObjRef o = scene.Create("Sp_Icon", root);
  Tween* t = scene.AddTween(o, TweenKind::Position);
  t->from = {0, 0, 0};
  t->to = {100, 0, 0};
  t->duration = 1;
  t->delay = 0.5;
  int finished = 0;
  // Adds 1 only if the callback is handed the tween's own object, so the count checks the argument
  // as well as the number of calls.
  t->onFinished.push_back([&](ObjRef who) { finished += who == o; });
  scene.Step(0.25);
  EXPECT_EQ(scene.LocalPosition(o)->x, 0) << "moved during its start delay";
  scene.Step(0.5);  // 0.25 past the delay
  EXPECT_NEAR(scene.LocalPosition(o)->x, 25, 1e-9);
  // Runs far past the end, so the value must be held at exactly 100 rather than extrapolated;
  // hence the exact comparison.
  scene.Step(2);
  EXPECT_EQ(scene.LocalPosition(o)->x, 100);
  EXPECT_EQ(finished, 1);
  scene.Step(1);
  EXPECT_EQ(finished, 1);

  // Reverse from the end back to the start, finishing again.
  scene.PlayReverse(o, TweenKind::Position);
  scene.Step(0.5);  // the delay again
  // Three quarters of the way back from 100 leaves 25.
  scene.Step(0.75);
  EXPECT_NEAR(scene.LocalPosition(o)->x, 25, 1e-9);
  scene.Step(1);
  EXPECT_EQ(scene.LocalPosition(o)->x, 0);
  EXPECT_EQ(finished, 2);

  t = scene.GetTween(o, TweenKind::Position);
  // With direction 1 the beginning is the from end, so resetting puts x at 0.
  t->direction = 1;
  scene.ResetToBeginning(o, TweenKind::Position);
  EXPECT_EQ(scene.LocalPosition(o)->x, 0);
}

TEST_F(SceneFixture, PingPongAndLoopNeverFinish) {
  ObjRef o = scene.Create("Sp_Arrow", root);
  Tween* pp = scene.AddTween(o, TweenKind::Scale);
  pp->from = {1, 1, 1};
  pp->to = {2, 2, 1};
  pp->duration = 1;
  pp->style = TweenStyle::PingPong;
  Tween* loop = scene.AddTween(o, TweenKind::Rotation);
  loop->to = {0, 0, 360};
  loop->duration = 2;
  loop->style = TweenStyle::Loop;
  int finished = 0;
  pp->onFinished.push_back([&](ObjRef) { ++finished; });
  scene.Step(0.75);
  EXPECT_NEAR(scene.LocalScale(o)->x, 1.75, 1e-9);
  // Ping-pong reflects the time: 1.25 s is 0.75 from the start again, giving 1.75, and 2.25 s is
  // 0.25 into the next forward run, giving 1.25. The loop wraps instead: 2.25 s leaves 0.25 of 2
  // s, an eighth of 360 degrees.
  scene.Step(0.5);  // 1.25: on the way back
  EXPECT_NEAR(scene.LocalScale(o)->x, 1.75, 1e-9);
  scene.Step(1.0);  // 2.25: turned again
  EXPECT_NEAR(scene.LocalScale(o)->x, 1.25, 1e-9);
  EXPECT_NEAR(scene.LocalRotation(o)->z, 45, 1e-9);  // 2.25 s of a 2 s loop
  EXPECT_EQ(finished, 0);
}

TEST_F(SceneFixture, AlphaAndColourTweensReachTheWidgets) {
  ObjRef o = scene.Create("Sp_Bg", root);
  scene.Add<Sprite>(o);
  scene.Add<Label>(o);
  Tween* a = scene.AddTween(o, TweenKind::Alpha);
  a->fromAlpha = 0;
  a->toAlpha = 0.7;
  a->duration = 1;
  scene.Step(0.5);
  // One alpha tween drives both widgets on the object: halfway from 0 to 0.7 is 0.35.
  EXPECT_NEAR(scene.Get<Sprite>(o)->color.a, 0.35, 1e-9);
  EXPECT_NEAR(scene.Get<Label>(o)->color.a, 0.35, 1e-9);
  // The alpha tween still has half a second to run and writes the same colour field, so it goes
  // before the colour tween starts.
  scene.RemoveTween(o, TweenKind::Alpha);
  Tween* c = scene.AddTween(o, TweenKind::Color);
  c->fromColor = {1, 0, 0, 1};
  c->toColor = {0, 0, 1, 1};
  c->duration = 0;  // jumps to the end on the next step
  scene.Step(0.01);
  EXPECT_EQ(scene.Get<Sprite>(o)->color, (Color{0, 0, 1, 1}));
}

TEST_F(SceneFixture, FinishedCallbackMayDestroyObjectsAndAddTweens) {
  ObjRef a = scene.Create("A", root), b = scene.Create("B", root);
  for (ObjRef o : {a, b}) scene.AddTween(o, TweenKind::Position)->duration = 0.1;
  // Both tweens end in the same step. A's callback removes its own object, removes B, and adds a
  // tween, all while Step is still working through the tweens.
  scene.GetTween(a, TweenKind::Position)->onFinished.push_back([&](ObjRef self) {
    scene.Destroy(self);
    scene.Destroy(b);
    ObjRef c = scene.Create("C", root);
    scene.AddTween(c, TweenKind::Position)->to = {1, 0, 0};
  });
  scene.Step(0.2);
  EXPECT_FALSE(scene.IsAlive(a));
  EXPECT_FALSE(scene.IsAlive(b));
  ObjRef c = scene.Find("UIRoot/C");
  scene.Step(0.5);
  // C's tween starts counting with the following step: 0.5 s of a default one-second run gives
  // 0.5. Had the step that created it counted too, x would be 0.7.
  EXPECT_NEAR(scene.LocalPosition(c)->x, 0.5, 1e-9);
}

TEST_F(SceneFixture, GridLaysOutActiveChildrenInChildOrder) {
  ObjRef g = scene.Create("Grid_Item", root);
  Grid* grid = scene.Add<Grid>(g);
  grid->cellWidth = 100;
  grid->cellHeight = 50;
  grid->maxPerLine = 2;
  std::vector<ObjRef> kids;
  for (int i = 0; i < 4; ++i) kids.push_back(scene.Create(std::string("Item").append(std::to_string(i)), g));
  // A hidden child takes no cell, so items 0, 2 and 3 fill cells 0, 1 and 2. With two per line the
  // third wraps to the next line, one cell height down, as y grows upwards.
  scene.SetActive(kids[1], false);
  ASSERT_TRUE(scene.Reposition(g));
  EXPECT_EQ(*scene.LocalPosition(kids[0]), (Vec3{0, 0, 0}));
  EXPECT_EQ(*scene.LocalPosition(kids[2]), (Vec3{100, 0, 0}));
  EXPECT_EQ(*scene.LocalPosition(kids[3]), (Vec3{0, -50, 0}));
  EXPECT_FALSE(scene.Reposition(kids[0]));  // no grid or table there

  // A one-column table stacks its rows by their own heights.
  ObjRef t = scene.Create("Table_Notice", root);
  // Padding applies above and below each row. R1 starts at -5; its 40 of height, 5 below it and 5
  // above R2 put R2 at -55.
  scene.Add<Table>(t)->paddingY = 5;
  ObjRef r1 = scene.Create("R1", t), r2 = scene.Create("R2", t);
  scene.Add<Sprite>(r1)->height = 40;
  scene.Add<Collider>(r2)->sizeY = 30;
  ASSERT_TRUE(scene.Reposition(t));
  EXPECT_EQ(scene.LocalPosition(r1)->y, -5);
  EXPECT_EQ(scene.LocalPosition(r2)->y, -55);
}

TEST_F(SceneFixture, PanelLayersAreListedSelfFirstThenDepthFirst) {
  ObjRef p = scene.Create("P", root);
  ObjRef a = scene.Create("A", p), a1 = scene.Create("A1", a), b = scene.Create("B", p);
  // Layers are added in the reverse of the expected order and share one depth, so neither the
  // order of adding nor depth can produce the result.
  for (ObjRef o : {b, a1, p}) scene.Add<PanelLayer>(o)->depth = 1;
  scene.SetActive(a, false);
  EXPECT_EQ(scene.PanelLayerObjectsInChildren(p), (std::vector<ObjRef>{p, a1, b}));
  // A has no layer of its own, so only A1 counts, even though A is hidden.
  EXPECT_EQ(scene.GetPanelLayersInChildren(a).size(), 1u);
}

TEST(LabelMarkup, PlainTextDropsOnlyTheMarkupTags) {
  // A tag goes only if it is one of the known forms: [b], [-] or six hex digits. Other bracketed
  // text, such as one with four digits or a non-hex letter, stays as written, as does an unclosed
  // bracket.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"[b]确定[-]", "确定"},
      {"[ff5500]100[-]/[b]200[-]", "100/200"},
      {"[zz5500]x", "[zz5500]x"},
      {"[ff55]x[", "[ff55]x["},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainText(c.in), c.out) << c.in;
}

// A label measures as a phone toolkit lays its text out: markup removed,
// full-width characters an em wide and the rest half an em, lines from
// newlines and from wrapping at the label's width.
TEST(LabelMeasure, TextsMeasureToLinesOfTheirFontSize) {
  struct Case {
    const char* text;
    double fontSize, width;
    int lines;
    double measuredWidth;
  } cases[] = {
      {"", 24, 0, 0, 0},
      {"[b][-]", 24, 0, 0, 0},                  // only markup: nothing to read
      {"确定", 24, 0, 1, 48},
      {"[b]确定[-]", 24, 0, 1, 48},               // the markup takes no room
      {"[ffe9a0]ab[-]\ncd", 24, 0, 2, 24},       // ASCII is half an em
      {"你好，世界。", 24, 0, 1, 144},            // full-width punctuation is an em
      {"a\n\nb", 24, 0, 3, 12},                 // an empty line still counts
      {"a\n", 24, 0, 2, 12},
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 24, 0, 1, 720},  // no width: no wrap
      {"一二三四五", 24, 48, 3, 48},              // two to a line
      {"一二三四", 24, 48, 2, 48},                // exactly full lines
      {"[b]一二[-]三四", 24, 48, 2, 48},          // markup does not count toward the width
      {"中文abc", 24, 48, 2, 48},                 // the word goes to the next line whole
      {"ab cd", 24, 48, 2, 48},
      {"abcd efgh", 24, 48, 2, 48},               // the space at the break is dropped
      {"abcdefgh", 24, 40, 3, 40},                // a word longer than a line is cut
      {"hello world", 20, 100, 2, 100},
      {"一\n二三四", 24, 48, 3, 48},             // newlines and wrapping together
      {"\xff\xfe", 24, 0, 1, 24},               // stray bytes count as narrow characters
      {"确定", 0, 0, 0, 0},                       // no font size, no text
  };
  // Where a wrap width is set, the measured width is that width and not the longest line:
  // "abcdefgh" at width 40 holds three 12-wide letters a line, 36 in all, yet 40 is expected.
  // Height is lines times font size, with no extra spacing.
  for (const auto& c : cases) {
    const TextSize t = MeasureText(c.text, c.fontSize, c.width);
    EXPECT_EQ(t.lines, c.lines) << c.text;
    EXPECT_DOUBLE_EQ(t.height, c.lines * c.fontSize) << c.text;
    EXPECT_DOUBLE_EQ(t.width, c.measuredWidth) << c.text;
  }
  // Five full-width characters at two a line make three lines of the default size 24, so 72 high.
  // The default pivot centres that, from -36 to 36; TopLeft hangs it below the origin, from 0 to
  // -72.
  Label centred;
  centred.text = "一二三四五";
  centred.width = 48;
  const Box mid = LabelBox(centred);
  EXPECT_DOUBLE_EQ(mid.x0, -24);
  EXPECT_DOUBLE_EQ(mid.y0, -36);
  EXPECT_DOUBLE_EQ(mid.y1, 36);
  centred.pivot = LabelPivot::TopLeft;
  const Box hung = LabelBox(centred);
  EXPECT_DOUBLE_EQ(hung.x0, 0);
  EXPECT_DOUBLE_EQ(hung.x1, 48);
  EXPECT_DOUBLE_EQ(hung.y0, -72);
  EXPECT_DOUBLE_EQ(hung.y1, 0);
}

// Rows of text stack by how far their labels reach: a title with its
// content below it, as the notice window's rows are.
TEST_F(SceneFixture, TableRowsOfLabelsStackByTheirMeasuredHeight) {
  ObjRef t = scene.Create("Table", root);
  scene.Add<Table>(t)->paddingY = 12;
  // Builds a title with its content label 40 below, and returns the title, which is the table's
  // row. A row is therefore 40 plus 24 for each content line, or 24 when the content is empty.
  auto row = [&](const std::string& content) {
    ObjRef title = scene.Create("Title", t);
    Label* l = scene.Add<Label>(title);
    l->text = "[b]标题[-]";
    l->pivot = LabelPivot::TopLeft;
    ObjRef body = scene.Create("Content", title);
    scene.SetLocalPosition(body, {0, -40, 0});
    Label* b = scene.Add<Label>(body);
    b->text = content;
    b->width = 240;  // ten characters a line
    b->pivot = LabelPivot::TopLeft;
    return title;
  };
  ObjRef r1 = row("一行");
  ObjRef r2 = row(std::string(130, 'x'));  // 130 half-em characters: one word cut into 7 lines
  ObjRef r3 = row("a\nb\nc");
  ObjRef hidden = row("一行");
  // A hidden row adds neither height nor padding, so r4 follows r3 directly.
  scene.SetActive(hidden, false);
  ObjRef r4 = row("");  // no content: as tall as its title
  ASSERT_TRUE(scene.Reposition(t));
  EXPECT_EQ(scene.LocalPosition(r1)->y, -12);
  // Each gap is 24, the padding of 12 below one row and above the next. The tops come to -12,
  // -100, -332 and -468.
  EXPECT_EQ(scene.LocalPosition(r2)->y, -12 - (40 + 24) - 24);
  EXPECT_EQ(scene.LocalPosition(r3)->y, -12 - 2 * 24 - (40 + 24) - (40 + 7 * 24));
  EXPECT_EQ(scene.LocalPosition(r4)->y, -12 - 3 * 24 - (40 + 24) - (40 + 7 * 24) - (40 + 3 * 24));
  // A hidden content label makes its row no taller.
  scene.SetActive(scene.FindChild(r3, "Content"), false);
  ASSERT_TRUE(scene.Reposition(t));
  // Row 3 shrinks from 112 to its title's 24, so row 4 moves up by 88, to -380.
  EXPECT_EQ(scene.LocalPosition(r4)->y, -12 - 3 * 24 - (40 + 24) - (40 + 7 * 24) - 24);
}

TEST_F(SceneFixture, ScreenToWorldFollowsTheUiCamera) {
  ScreenService screen(scene);
  scene.SetLocalPosition(scene.Find("UIRoot/Camera"), {10, 20, -5});
  // The middle of the default screen lands on the camera's position, including its z.
  auto w = *screen.ScreenToWorld({640, 360, 0});
  EXPECT_EQ(w, (Vec3{10, 20, -5}));
  screen.SetSize(800, 600);
  screen.SetUnitsPerPixel(0.5);
  // Pixels are measured from the middle and then scaled: (0 - 400) * 0.5 + 10 = -190 and (0 - 300)
  // * 0.5 + 20 = -130.
  w = *screen.ScreenToWorld({0, 0, 0});
  EXPECT_EQ(w, (Vec3{-190, -130, -5}));
  EXPECT_EQ(*screen.WorldToScreen(w), (Vec3{0, 0, 0}));
  screen.PointerDown(3, 4);
  EXPECT_TRUE(screen.PointerDownThisFrame());
  // A new frame clears the pressed-this-frame flag but not the held state, which lasts beyond the
  // frame of the press.
  screen.BeginFrame();
  EXPECT_FALSE(screen.PointerDownThisFrame());
  EXPECT_TRUE(screen.IsPointerHeld());
  scene.Destroy(scene.Find("UIRoot/Camera"));
  // The mapping depends on the camera object, so without it there is no result, rather than a
  // position at the origin.
  EXPECT_FALSE(screen.ScreenToWorld({0, 0, 0}));
}

TEST_F(SceneFixture, RunTimeComponentsAndChangeCallbacks) {
  ObjRef o = scene.Create("Sp_Shine", root);
  scene.Add<Sprite>(o);
  ASSERT_TRUE(scene.AddComponent(o, ComponentKind::TweenAlpha));
  EXPECT_TRUE(scene.HasComponent(o, ComponentKind::TweenAlpha));
  scene.GetTween(o, TweenKind::Alpha)->fromAlpha = 0;
  scene.Step(0.5);
  EXPECT_NEAR(scene.Get<Sprite>(o)->color.a, 0.5, 1e-9);
  ASSERT_TRUE(scene.AddComponent(o, ComponentKind::Slider));
  std::vector<double> seen;
  Slider* s = scene.Get<Slider>(o);
  // The first handler destroys the slider's owner while Set is still calling handlers, and the
  // second must run all the same. Set limits 1.5 to 1, so each records 1.
  s->onChange.push_back([&](double v) {
    seen.push_back(v);
    scene.Destroy(o);  // a callback may remove its own slider
  });
  s->onChange.push_back([&](double v) { seen.push_back(v); });
  s->Set(1.5);
  EXPECT_EQ(seen, (std::vector<double>{1, 1}));
  // Refused because the callback has destroyed the object.
  EXPECT_FALSE(scene.AddComponent(o, ComponentKind::Label));
}

TEST_F(SceneFixture, SkeletalAnimationPlaysOnlyWhatTheModelHas) {
  ObjRef m = scene.Create("SkeletalMonster", root);
  SkeletalAnimation* a = scene.Add<SkeletalAnimation>(m);
  a->animations = {"idle", "attack"};
  EXPECT_TRUE(a->PlayAnimation("idle", true));
  // A name the model lacks is refused without disturbing what plays: idle stays current and plays
  // still holds one entry.
  EXPECT_FALSE(a->PlayAnimation("play", false));
  ASSERT_NE(a->Current(), nullptr);
  EXPECT_EQ(a->Current()->name, "idle");
  EXPECT_TRUE(a->Current()->loop);
  EXPECT_EQ(a->plays.size(), 1u);
}
