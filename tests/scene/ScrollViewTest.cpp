// Scroll views move their content as a finger drags it, within the
// content's bounds; what they hide takes no tap; recycling lists follow.
#include <gtest/gtest.h>

#include <string>

#include "host/Host.h"
#include "host/scene/Gestures.h"

namespace {

class ScrollViewTest : public ::testing::Test {
 protected:
  // A list of `rows` rows 100 apart (sprites 90 high, each a button) in a
  // view 300 high centred on the screen's middle: rows 1-3 shown at rest.
  host::ObjRef List(int rows, const std::string& name = "ScrollView") {
    host::ObjRef view = h.scene.Create(name, root);
    auto* l = h.scene.Add<host::PanelLayer>(view);
    l->depth = 11;
    l->clipping = true;
    l->clipSizeX = 400;
    l->clipSizeY = 300;
    l->clipCenterY = 50;  // the area sits a little above the object
    h.scene.Add<host::ScrollView>(view);
    grid = h.scene.Create("Grid", view);
    h.scene.SetLocalPosition(grid, {0, 150, 0});
    auto* g = h.scene.Add<host::Grid>(grid);
    g->cellHeight = 100;
    g->arrangement = host::GridArrangement::Vertical;
    for (int i = 1; i <= rows; ++i) {
      host::ObjRef r = h.scene.Create("Row_" + std::to_string(i), grid);
      auto* s = h.scene.Add<host::Sprite>(r);
      s->width = 380;
      s->height = 90;
      auto* c = h.scene.Add<host::Collider>(r);
      c->sizeX = 380;
      c->sizeY = 90;
      h.scene.Add<host::EventListener>(r)->onClick = [this, i](host::ObjRef) { clicks += std::to_string(i) + ";"; };
    }
    h.scene.Reposition(grid);
    return view;
  }
  host::ObjRef Row(int i) { return h.scene.FindChild(grid, "Row_" + std::to_string(i)); }
  // A finger on the screen's middle moved up by dy pixels (down when negative).
  void Drag(double dy, double x = 640, double y = 360) {
    g.Stroke({x, y, 0}, {x, y + dy, 0});
  }
  double ClipY(host::ObjRef view) { return h.scene.Get<host::PanelLayer>(view)->clipOffsetY; }
  double PosY(host::ObjRef view) { return h.scene.LocalPosition(view)->y; }

  host::Host h;
  host::ObjRef root = h.scene.Find("UIRoot");
  host::ObjRef grid;
  host::Gestures g{h, [this](double s) { h.Advance(s); }};
  std::string clicks;
};

TEST_F(ScrollViewTest, ADragMovesTheContentWithTheFingerWithinItsBounds) {
  host::ObjRef view = List(10);
  // Content: row 1's top at 195 down to row 10's bottom at -795; the view
  // shows 200 to -100 (its own units, at rest).
  Drag(120);
  EXPECT_DOUBLE_EQ(PosY(view), 120);
  EXPECT_DOUBLE_EQ(ClipY(view), -120);  // the visible area stays on screen
  Drag(-500);  // not past the content's top (the view rests where it started)
  EXPECT_DOUBLE_EQ(PosY(view), 0);
  Drag(5000, 640, 300);  // not past its end: row 10's bottom at the view's bottom
  EXPECT_DOUBLE_EQ(PosY(view), 695);
  h.Advance(1);  // released, it stays
  EXPECT_DOUBLE_EQ(PosY(view), 695);
  auto e = h.scrolls.Measure(view);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->RowsBefore(), 7);  // row 7's bottom at the view's top
  EXPECT_EQ(e->RowsAfter(), 0);
  h.scrolls.Reset(view);
  EXPECT_DOUBLE_EQ(PosY(view), 0);
  EXPECT_DOUBLE_EQ(ClipY(view), 0);

  struct Case {
    const char* what;
    std::function<void()> change;
    double fromY;  // where the finger goes down (screen pixels)
  };
  const std::vector<Case> still = {
      {"switched off", [&] { h.scene.Get<host::ScrollView>(view)->enabled = false; }, 360},
      {"a list that fits its view", [&] { for (int i = 4; i <= 10; ++i) h.scene.SetActive(Row(i), false); }, 360},
      {"a drag starting below the visible area", [] {}, 240},
      {"a window's mask over it", [&] {
         host::ObjRef w = h.scene.Create("Window", root);
         h.scene.Add<host::PanelLayer>(w)->depth = 30;
         host::ObjRef mask = h.scene.Create("Sp_Mask", w);
         auto* c = h.scene.Add<host::Collider>(mask);
         c->sizeX = c->sizeY = 2000;
       }, 360},
  };
  for (const auto& c : still) {
    c.change();
    Drag(100, 640, c.fromY);
    EXPECT_DOUBLE_EQ(PosY(view), 0) << c.what;
    h.scene.Get<host::ScrollView>(view)->enabled = true;
    for (int i = 4; i <= 10; ++i) h.scene.SetActive(Row(i), true);
    h.scene.Destroy(h.scene.FindChild(root, "Window"));
  }
  Drag(100);  // each case undone: it moves again
  EXPECT_DOUBLE_EQ(PosY(view), 100);
}

TEST_F(ScrollViewTest, OnlyWhatTheViewShowsTakesTapsAndScrolledInItDoes) {
  host::ObjRef view = List(10);
  EXPECT_TRUE(h.Click(Row(1)));
  EXPECT_FALSE(h.Click(Row(5)));  // below the visible area
  EXPECT_TRUE(h.input.Map().ReachOf(Row(5)).outOfView);
  EXPECT_FALSE(h.input.Map().ReachOf(Row(1)).outOfView);
  auto delta = h.scrolls.DeltaToShow(view, Row(5));
  ASSERT_TRUE(delta);
  EXPECT_GT(g.Scroll(view, *delta), 0);
  EXPECT_TRUE(h.Click(Row(5)));
  EXPECT_FALSE(h.Click(Row(1)));  // now above it
  EXPECT_EQ(clicks, "1;5;");
  // To a row by number: row 6's top at the view's top.
  auto toRow = h.scrolls.DeltaToRow(view, 6);
  ASSERT_TRUE(toRow);
  g.Scroll(view, *toRow);
  EXPECT_NEAR(h.scrolls.Measure(view)->before, 500, 1e-6);
}

TEST_F(ScrollViewTest, ASidewaysListScrollsAlongItsOwnAxis) {
  host::ObjRef view = List(0);
  h.scene.Get<host::ScrollView>(view)->axis = host::ScrollAxis::Horizontal;
  for (int i = 0; i < 8; ++i) {
    host::ObjRef card = h.scene.Create("Card", grid);
    h.scene.SetLocalPosition(card, {-150.0 + 100 * i, -100, 0});
    h.scene.Add<host::Sprite>(card)->width = 90;
    h.scene.Get<host::Sprite>(card)->height = 90;
  }
  g.Stroke({640, 400, 0}, {540, 500, 0});  // up and to the left: only the left counts
  EXPECT_DOUBLE_EQ(h.scene.LocalPosition(view)->x, -100);
  EXPECT_DOUBLE_EQ(h.scene.LocalPosition(view)->y, 0);
  g.Stroke({640, 400, 0}, {1240, 400, 0});  // not past the first card's left edge
  EXPECT_DOUBLE_EQ(h.scene.LocalPosition(view)->x, 0);
}

// A recycling list of 400 rows (2,000 monsters in fives) in the view:
// dragging reaches the last row, the recycler refilling its few row objects
// as the view moves.
TEST_F(ScrollViewTest, ARecyclingListFollowsTheViewToItsLastRow) {
  host::ObjRef view = List(5);
  std::vector<int64_t> filled;
  h.methods.Register("Rows.Fill", [&](const host::HostArgs& a) {
    filled.push_back(std::get<int64_t>(a[2]));
    return host::HostValue{};
  });
  host::KoUIWrapContent wrap(h.scene, h.methods);
  ASSERT_TRUE(wrap.InitWrapContent(grid, 100, -399, 0, "Rows", "Fill"));
  filled.clear();
  g.Scroll(view, 350);
  EXPECT_DOUBLE_EQ(*wrap.ScrollOffset(grid), 350);
  EXPECT_EQ(filled, (std::vector<int64_t>{-5, -6, -7}));  // rows 6 to 8 came into the window
  auto toEnd = h.scrolls.DeltaToRow(view, 400);
  ASSERT_TRUE(toEnd);
  g.Scroll(view, *toEnd);
  EXPECT_NEAR(h.scrolls.Measure(view)->after, 0, 1e-6);
  EXPECT_EQ(filled.back(), -399);
  // The row object showing the last row sits inside the view and takes the tap.
  host::ObjRef last;
  for (host::ObjRef r : h.scene.Children(grid))
    if (h.scene.LocalPosition(r)->y == -399 * 100) last = r;
  ASSERT_FALSE(last.IsNull());
  EXPECT_FALSE(h.input.Map().ReachOf(last).outOfView);
  EXPECT_EQ(h.input.TopAt(last), last);
}

// A table of text rows, as the notice window holds: short texts fit the
// view and nothing moves; a long text makes the content taller than the
// view, which then scrolls to the text's last line and no further.
TEST_F(ScrollViewTest, ATableOfLabelsScrollsOnceItsTextIsLongerThanTheView) {
  host::ObjRef view = List(0);  // shows 200 down to -100 at rest
  h.scene.Destroy(grid);
  host::ObjRef table = h.scene.Create("Table", view);
  h.scene.SetLocalPosition(table, {-180, 180, 0});
  h.scene.Add<host::Table>(table)->paddingY = 10;
  auto text = [&](const std::string& name, const std::string& content) {
    host::ObjRef o = h.scene.Create(name, table);
    auto* l = h.scene.Add<host::Label>(o);
    l->text = content;
    l->width = 360;  // 15 full-width characters a line
    l->pivot = host::LabelPivot::TopLeft;
    return o;
  };
  text("Short_1", "[b]一行[-]");
  host::ObjRef last = text("Short_2", "两行\n文字");
  h.scene.Reposition(table);
  // Row 1 from 170 to 146, row 2 from 126 to 78.
  auto e = h.scrolls.Measure(view);
  ASSERT_TRUE(e);
  EXPECT_DOUBLE_EQ(e->content, 24 + 20 + 48);
  EXPECT_EQ(e->after, 0);
  Drag(200);
  EXPECT_DOUBLE_EQ(PosY(view), 0);

  // 300 characters: 20 lines, row 2 from 126 down to -354, 254 past the
  // view's bottom.
  std::string han;
  for (int i = 0; i < 300; ++i) han += "字";
  h.scene.Get<host::Label>(last)->text = han;
  h.scene.Reposition(table);
  e = h.scrolls.Measure(view);
  ASSERT_TRUE(e);
  EXPECT_DOUBLE_EQ(e->content, 24 + 20 + 480);
  EXPECT_DOUBLE_EQ(e->after, 254);
  EXPECT_EQ(e->before, 0);
  EXPECT_EQ(e->RowsAfter(), 1);
  Drag(500);  // no further than the text's end
  EXPECT_DOUBLE_EQ(PosY(view), 254);
  e = h.scrolls.Measure(view);
  EXPECT_NEAR(e->after, 0, 1e-9);
  EXPECT_EQ(e->RowsBefore(), 1);
  // Back at the start, the long text is brought into view by itself: it is
  // taller than the view, so its top comes to the view's top.
  h.scrolls.Reset(view);
  auto show = h.scrolls.DeltaToShow(view, last);
  ASSERT_TRUE(show);
  EXPECT_DOUBLE_EQ(*show, 200 - 126);
}

// One walk for many points gives what one walk per point gives.
TEST_F(ScrollViewTest, TheHitMapAgreesWithTapByTap) {
  host::ObjRef view = List(10);
  g.Scroll(view, 130);
  host::ObjRef w = h.scene.Create("Window", root);
  h.scene.Add<host::PanelLayer>(w)->depth = 20;
  h.scene.SetLocalScale(w, {1.5, 0.5, 1});
  h.scene.SetLocalRotation(w, {0, 0, 30});
  host::ObjRef b = h.scene.Create("Btn", w);
  h.scene.SetLocalPosition(b, {40, 60, 0});
  auto* c = h.scene.Add<host::Collider>(b);
  c->sizeX = c->sizeY = 80;
  const host::HitMap map = h.input.Map();
  for (double x = 400; x <= 880; x += 37)
    for (double y = 100; y <= 620; y += 29) {
      auto world = h.screen.ScreenToWorld({x, y, 0});
      EXPECT_EQ(map.At(world->x, world->y), h.input.HitTest(world->x, world->y)) << x << "," << y;
    }
}

}  // namespace
