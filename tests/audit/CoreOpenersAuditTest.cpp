// The item-window openers of the screen stack, the scene wrappers of the
// shared helpers, and the code names later screens look up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandInScreen.h"

namespace {

using game::SceneUIManager;

// A clear-mode base screen for the dialogs to sit on.
using BaseCtrl = driver::StandInScreen<"Main">;

// A stand-in for an item window: its view takes the opener's data.
template <int Kind>
class ItemPanel : public game::ScreenPanel, public game::ItemWindowSetters {
 public:
  static constexpr std::string_view kScreen = Kind == 0 ? game::CtrlName::WndBatchBuy : game::CtrlName::WndBatchUse;
  explicit ItemPanel(game::Runtime& rt) : ScreenPanel(rt, std::string(kScreen)), ItemWindowSetters(rt, kScreen) {}
  void SetItemID(const game::ExcelId& id) override {
    item = std::string(id.Text());
    events.push_back("item " + item);
  }
  void SetBackFunc(BackFunc b) override {
    back = std::move(b);
    events.push_back(back ? "back" : "no back");
  }
  void Awake(host::ObjRef obj) override {
    ScreenPanel::Awake(obj);
    events.push_back("built " + item);
  }
  std::string item;
  BackFunc back;
  std::vector<std::string> events;  // what happened to the window, in order
};

template <int Kind>
class ItemCtrl : public game::ScreenController {
 public:
  explicit ItemCtrl(game::Runtime& rt) : ScreenController(rt, std::string(ItemPanel<Kind>::kScreen)) {
    rt.Get<ItemPanel<Kind>>();
  }
  void Awake() override {
    rt_.Get<ItemPanel<Kind>>().events.push_back("open");
    ScreenController::Awake();
  }
  void OnCreate(host::ObjRef obj) override {
    rt_.Get<SceneUIManager>().AddWndPanel(obj);
    Keep(obj);
  }
};

class ItemWindowTest : public ::testing::Test {
 protected:
  ItemWindowTest() {
    auto& t = d.Host().templates;
    t.AddFromText("Main", R"({"root": {"children": [{"name": "Anchor_Center"}]}})", "test:Main");
    t.AddFromText("WndBatchBuy", R"({"root": {}})", "test:WndBatchBuy");
    t.AddFromText("WndBatchUse", R"({"root": {}})", "test:WndBatchUse");
    auto& reg = d.Rt().Get<game::CtrlManager>();
    reg.AddCtrl("Main", d.Rt().Get<BaseCtrl>());
    d.Host().Dispatch([&] { reg.Open("Main"); });
  }
  SceneUIManager& ui() { return d.Rt().Get<SceneUIManager>(); }
  void Register() {
    auto& reg = d.Rt().Get<game::CtrlManager>();
    reg.AddCtrl(game::CtrlName::WndBatchBuy, d.Rt().Get<ItemCtrl<0>>());
    reg.AddCtrl(game::CtrlName::WndBatchUse, d.Rt().Get<ItemCtrl<1>>());
  }
  driver::Driver d;
};

TEST_F(ItemWindowTest, OpensFirstThenHandsTheViewTheItemAndTheCallback) {
  Register();
  std::optional<std::pair<std::string, int64_t>> bought;
  d.Host().Dispatch([&] {
    ui().ShowBuyItem(801, [&](const game::ExcelId& id, int64_t n) { bought.emplace(std::string(id.Text()), n); });
  });
  d.Host().Dispatch([&] { ui().ShowUseItem("601"); });
  EXPECT_EQ(d.Rt().Get<ItemPanel<0>>().events, (std::vector<std::string>{"open", "item 801", "back", "built 801"}));
  EXPECT_EQ(d.Rt().Get<ItemPanel<1>>().events,
            (std::vector<std::string>{"open", "item 601", "no back", "built 601"}));
  ASSERT_EQ(d.Stack().size(), 1u);
  host::ObjRef main = ui().GetCurOpenPanel();
  EXPECT_EQ(ui().WindowsOf(main).size(), 2u);  // both windows sit on the base screen

  auto& buy = d.Rt().Get<ItemPanel<0>>();
  ASSERT_TRUE(buy.back);
  buy.back(buy.item, 3);  // what the purchase window does after a purchase
  ASSERT_TRUE(bought);
  EXPECT_EQ(bought->first, "801");
  EXPECT_EQ(bought->second, 3);
}

TEST_F(ItemWindowTest, WithoutAViewNothingOpensAndAGoneViewUnregistersItself) {
  // No item window in this build: nothing opens, one line names the window.
  d.Host().Dispatch([&] { ui().ShowBuyItem(801); });
  EXPECT_EQ(ui().WindowsOf(ui().GetCurOpenPanel()).size(), 0u);
  EXPECT_TRUE(d.Logged("no WndBatchBuy window in this build"));
  EXPECT_EQ(ui().GetItemWindow(game::CtrlName::WndBatchBuy), nullptr);
  d.Host().Dispatch([&] { ui().ShowMonsterReveal({}); });
  EXPECT_TRUE(d.Logged("no WndSummonList window in this build"));

  {
    ItemPanel<1> transient(d.Rt());
    EXPECT_EQ(ui().GetItemWindow(game::CtrlName::WndBatchUse), &transient);
    {
      ItemPanel<1> newer(d.Rt());  // takes the name over
      EXPECT_EQ(ui().GetItemWindow(game::CtrlName::WndBatchUse), &newer);
    }
    // The newer one leaves; the older one's entry is not restored, nor dangling.
    EXPECT_EQ(ui().GetItemWindow(game::CtrlName::WndBatchUse), nullptr);
  }
  // The entry is gone, so the opener does not touch the destroyed view.
  d.Host().Dispatch([&] { ui().ShowUseItem(601); });
  EXPECT_EQ(ui().WindowsOf(ui().GetCurOpenPanel()).size(), 0u);
}

TEST_F(ItemWindowTest, CostDialogTakesNumbersAsWellAsTexts) {
  d.Rt().Get<game::CtrlManager>().Init();
  const std::string cost = "WndExpendPanel/Anchor_Center/Panel/Sp_Bg/Sp_CostBg/Sp_CostNumBg";
  d.Host().Dispatch([&] { ui().ShowExpendPanel("刷新", "是否花费钻石刷新？", "消耗", 300, 1500); });
  EXPECT_EQ(d.Sprite(cost), "IT_300");
  EXPECT_EQ(d.RawLabel(cost + "/Lbl_CostNum"), "[b]1500[-]");
  ASSERT_TRUE(d.Click("WndExpendPanel/Anchor_Center/Panel/Sp_Bg/Btn_Close"));
  d.Host().Dispatch([&] { ui().ShowExpendPanel("t", "d", "消耗", std::string("300"), 2.5); });
  EXPECT_EQ(d.RawLabel(cost + "/Lbl_CostNum"), "[b]2.5[-]");
}

TEST(SceneWrappers, FindCloneAndDestroy) {
  driver::Driver d(driver::DriverOptions::Offline());
  auto& scene = d.Host().scene;
  host::ObjRef root = scene.Create("ShopPanel", scene.Find("UIRoot/Container"));
  host::ObjRef row = scene.Create("Sp_Row", root);

  EXPECT_EQ(game::find(scene, "ShopPanel"), root);  // a panel by its name alone
  EXPECT_EQ(game::find(scene, "ShopPanel/Sp_Row"), row);
  EXPECT_TRUE(game::find(scene, "NoSuchPanel").IsNull());

  host::ObjRef copy = game::newobject(scene, row, root);
  ASSERT_TRUE(scene.IsAlive(copy));
  EXPECT_EQ(scene.GetName(copy).value_or(""), "Sp_Row(Clone)");
  EXPECT_EQ(scene.Parent(copy), root);
  EXPECT_TRUE(scene.Parent(game::newobject(scene, row)).IsNull());  // root level without a parent

  game::destroyTime(scene, copy, 0.5);
  d.Advance(0.2);
  EXPECT_TRUE(scene.IsAlive(copy));
  d.Advance(0.5);
  EXPECT_FALSE(scene.IsAlive(copy));

  game::destroy(scene, row);
  EXPECT_FALSE(scene.IsAlive(row));
  // Dead and null handles are no-ops.
  game::destroy(scene, row);
  game::destroyImmediate(scene, host::ObjRef{});
  game::destroyTime(scene, row, 1);
  EXPECT_TRUE(game::newobject(scene, row).IsNull());
  EXPECT_TRUE(scene.IsAlive(root));
}

TEST(VocabularyNames, CodesUnderTheNamesLaterScreensUse) {
  static_assert(game::NetConst::REPEAT_BATTLE_ERROR == game::MsgCode::REPEAT_BATTLE_ERROR);
  static_assert(game::StrDefin::GOLD_NOT_ENOUGH == 814);
  static_assert(game::StrDefin::C_ITEM_NOT_ENOUGH == 10006);
  static_assert(game::StrDefin::STR_CURFUNCTION_IS_LEVEL_OPEN == 10021);
  EXPECT_EQ(game::StrDefin::NameOf(861), "REPEAT_BATTLE_ERROR");
}

}  // namespace
