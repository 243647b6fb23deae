// Taps land on the top-most collider at their point: the highest draw depth,
// then the one drawn last; covers swallow taps, hidden or disabled ones do not.
#include <gtest/gtest.h>

#include <string>

#include "host/Host.h"

namespace {

class HitTest : public ::testing::Test {
 protected:
  host::ObjRef Widget(const std::string& name, host::ObjRef parent, double size, int depth = -1) {
    host::ObjRef o = h.scene.Create(name, parent);
    if (size >= 0) {
      host::Collider* c = h.scene.Add<host::Collider>(o);
      c->sizeX = c->sizeY = size;
    }
    if (depth >= 0) h.scene.Add<host::PanelLayer>(o)->depth = depth;
    return o;
  }
  host::ObjRef Button(const std::string& name, host::ObjRef parent, double size = 100) {
    host::ObjRef o = Widget(name, parent, size);
    h.scene.Add<host::EventListener>(o)->onClick = [this, name](host::ObjRef) { clicks += name + ";"; };
    return o;
  }
  host::Host h;
  host::ObjRef root = h.scene.Find("UIRoot");
  std::string clicks;
};

TEST_F(HitTest, TheTopMostColliderTakesTheTap) {
  host::ObjRef base = Widget("Base", root, -1, 10);
  host::ObjRef btn = Button("Btn", base);
  host::ObjRef window = Widget("Window", root, -1, 30);
  host::ObjRef mask = Widget("Sp_Mask", window, 1280);
  host::ObjRef ok = Button("Btn_Ok", window);
  h.scene.SetLocalPosition(ok, {0, -300, 0});

  EXPECT_EQ(h.input.TopAt(btn), mask);
  EXPECT_FALSE(h.Click(btn));  // the mask swallows it
  EXPECT_TRUE(h.Click(ok));
  EXPECT_EQ(clicks, "Btn_Ok;");

  struct Case {
    const char* what;
    std::function<void()> change;
    bool reaches;
  };
  const std::vector<Case> cases = {
      {"window hidden", [&] { h.scene.SetActive(window, false); }, true},
      {"mask's collider off", [&] { h.scene.Get<host::Collider>(mask)->enabled = false; }, true},
      {"window drawn below the base", [&] { h.scene.Get<host::PanelLayer>(window)->depth = 5; }, true},
      {"mask moved away", [&] { h.scene.SetLocalPosition(mask, {2000, 0, 0}); }, true},
      {"mask scaled down", [&] { h.scene.SetLocalScale(mask, {0.01, 0.01, 1}); h.scene.SetLocalPosition(btn, {20, 0, 0}); }, true},
      {"same depth, window later", [&] { h.scene.Get<host::PanelLayer>(window)->depth = 10; }, false},
  };
  for (const auto& c : cases) {
    host::Vec3 maskPos = *h.scene.LocalPosition(mask);
    c.change();
    clicks.clear();
    EXPECT_EQ(h.Click(btn), c.reaches) << c.what;
    EXPECT_EQ(clicks, c.reaches ? "Btn;" : "") << c.what;
    // Back to the covering set-up.
    h.scene.SetActive(window, true);
    h.scene.Get<host::Collider>(mask)->enabled = true;
    h.scene.Get<host::PanelLayer>(window)->depth = 30;
    h.scene.SetLocalPosition(mask, maskPos);
    h.scene.SetLocalScale(mask, {1, 1, 1});
    h.scene.SetLocalPosition(btn, {0, 0, 0});
  }
}

TEST_F(HitTest, ACoveringButtonAnswersTheTapAndChildrenLieOverParents) {
  host::ObjRef panel = Widget("Panel", root, -1, 10);
  host::ObjRef row = Button("Row", panel, 400);
  host::ObjRef inner = Button("Inner", row, 50);
  host::ObjRef later = Button("Later", panel, 100);
  h.scene.SetLocalPosition(later, {150, 0, 0});
  h.scene.SetLocalPosition(inner, {-150, 0, 0});
  EXPECT_TRUE(h.Click(inner));  // a child is drawn over its parent
  EXPECT_TRUE(h.Click(later));  // a later sibling over an earlier one
  EXPECT_EQ(clicks, "Inner;Later;");
  clicks.clear();
  // The row's centre is under "Later" once it moves there: the finger presses Later.
  h.scene.SetLocalPosition(later, {0, 0, 0});
  EXPECT_FALSE(h.Click(row));
  EXPECT_EQ(clicks, "Later;");
  // A press lands the same way; a release reaches its object whatever covers it.
  bool pressed = false;
  h.scene.Get<host::EventListener>(row)->onPress = [&](host::ObjRef, bool p) { pressed = p; };
  EXPECT_FALSE(h.Press(row, true));
  EXPECT_TRUE(h.Press(row, false));
}

// A clipping layer hides what lies outside its clip region, and so do taps:
// a row scrolled out of view lets the tap through to what is beneath.
TEST_F(HitTest, ClippingLayersTakeTapsOnlyInsideTheirRegion) {
  host::ObjRef base = Widget("Base", root, -1, 10);
  host::ObjRef below = Button("Below", base, 1000);
  host::ObjRef view = Widget("ScrollView", root, -1, 11);
  auto* layer = h.scene.Get<host::PanelLayer>(view);
  layer->clipping = true;
  layer->clipSizeX = 200;
  layer->clipSizeY = 100;
  h.scene.SetLocalPosition(view, {100, 0, 0});
  host::ObjRef list = h.scene.Create("List", view);
  host::ObjRef row = Button("Row", list, 40);

  struct Case {
    const char* what;
    host::Vec3 rowAt;  // in the list
    std::function<void()> change;
    bool reaches;
  };
  const std::vector<Case> cases = {
      {"inside the region", {0, 0, 0}, [] {}, true},
      {"near its edge", {95, 45, 0}, [] {}, true},
      {"just above it", {0, 55, 0}, [] {}, false},
      {"to its left", {-105, 0, 0}, [] {}, false},
      {"the offset moves the region", {0, 80, 0}, [&] { layer->clipOffsetY = 60; }, true},
      {"the offset leaves the old place", {0, -45, 0}, [&] { layer->clipOffsetY = 60; }, false},
      {"the layer's scale scales it", {0, 30, 0}, [&] { h.scene.SetLocalScale(view, {2, 2, 1}); }, true},
      {"a layer that does not clip", {0, 300, 0}, [&] { layer->clipping = false; }, true},
      {"no height leaves it unclipped upwards", {0, 300, 0}, [&] { layer->clipSizeY = 0; }, true},
      {"... but still sideways", {150, 0, 0}, [&] { layer->clipSizeY = 0; }, false},
  };
  for (const auto& c : cases) {
    c.change();
    h.scene.SetLocalPosition(list, c.rowAt);
    clicks.clear();
    EXPECT_EQ(h.input.TopAt(row), c.reaches ? row : below) << c.what;
    EXPECT_EQ(h.Click(row), c.reaches) << c.what;
    EXPECT_EQ(clicks, c.reaches ? "Row;" : "Below;") << c.what;
    *layer = host::PanelLayer{11, 0, 0, 200, 100, true};
    h.scene.SetLocalScale(view, {1, 1, 1});
  }
  // Nested clipping layers: only where both regions overlap.
  host::ObjRef inner = Widget("Inner", list, -1, 12);
  auto* innerLayer = h.scene.Get<host::PanelLayer>(inner);
  innerLayer->clipping = true;
  innerLayer->clipSizeX = innerLayer->clipSizeY = 1000;
  host::ObjRef deep = Button("Deep", inner, 10);
  h.scene.SetLocalPosition(list, {0, 0, 0});
  h.scene.SetLocalPosition(deep, {0, 80, 0});  // inside the inner region, outside the outer one
  EXPECT_EQ(h.input.TopAt(deep), below);
  h.scene.SetLocalPosition(deep, {0, 30, 0});
  EXPECT_EQ(h.input.TopAt(deep), deep);
}

// Real templates: the notice window over the section screen, the guide over the hub.
TEST_F(HitTest, ShippedMasksAndTheGuideCoverWhatLiesBeneath) {
  for (const char* screen : {"SelServer", "Notice", "WndMessageBox", "Main", "Guide"}) h.panels.CreatePanel(screen, {});
  h.panels.Drain();
  const host::ObjRef back = h.scene.Find("SelServerPanel/Anchor_Bottom/Panel/Sp_SelServerBg/Btn_Back");
  // Each cover in turn, the top-most first: taken away, the next one shows.
  const std::pair<const char*, const char*> covers[] = {{"GuidePanel", "Sp_BlackBg"},
                                                        {"WndMessageBoxPanel", "Sp_Mask"},
                                                        {"NoticePanel", "Sp_Mask"}};
  for (const auto& [panel, cover] : covers) {
    EXPECT_EQ(h.input.TopAt(back), h.scene.Find(std::string(panel) + "/Anchor_Center/Panel/" + cover)) << panel;
    if (std::string_view(panel) != "NoticePanel") h.scene.SetActive(h.scene.Find(panel), false);
  }
  const host::ObjRef ok = h.scene.Find("NoticePanel/Anchor_Center/Panel/Sp_Bg/Btn_Ok");
  EXPECT_EQ(h.input.TopAt(ok), ok);
  // The hub's grid lays its buttons out when built: each one is its own top.
  h.scene.SetActive(h.scene.Find("NoticePanel"), false);
  h.scene.SetActive(h.scene.Find("SelServerPanel"), false);
  for (host::ObjRef b : h.scene.Children(h.scene.Find("MainPanel/Anchor_Center/Panel/Grid_MainFunction")))
    EXPECT_EQ(h.input.TopAt(b), b) << h.scene.GetName(b).value_or("");
}

}  // namespace
