// The diamond item shop: rows in the shop table's id order, each drawn from
// the item table, whose buy button opens the batch purchase for its item;
// the door to the diamond packs and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/define.h"
#include "Controller/ShopCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandInScreen.h"

namespace {

// The batch purchase window, built in parallel: a stand-in that records what
// the shop hands it.
class BuyPanel : public game::ScreenPanel, public game::ItemWindowSetters {
 public:
  explicit BuyPanel(game::Runtime& rt)
      : ScreenPanel(rt, std::string(game::CtrlName::WndBatchBuy)), ItemWindowSetters(rt, game::CtrlName::WndBatchBuy) {}
  void SetItemID(const game::ExcelId& id) override { items.push_back(std::string(id.Text())); }
  void SetBackFunc(BackFunc b) override { hadBack = static_cast<bool>(b); }
  std::vector<std::string> items;
  bool hadBack = true;
};

class BuyCtrl : public game::ScreenController {
 public:
  explicit BuyCtrl(game::Runtime& rt) : ScreenController(rt, std::string(game::CtrlName::WndBatchBuy)) {
    rt.Get<BuyPanel>();
  }
  void OnCreate(host::ObjRef obj) override {
    rt_.Get<game::SceneUIManager>().AddWndPanel(obj);
    Keep(obj);
  }
};

class Shop : public ::testing::Test {
 protected:
  Shop() {
    d.Host().templates.AddFromText("WndBatchBuy", R"({"root": {}})", "test:WndBatchBuy");
    d.Host().templates.AddFromText("BuyDiamonds", R"({"root": {}})", "test:BuyDiamonds");
    auto& reg = d.Rt().Get<game::CtrlManager>();
    reg.Init();
    reg.AddCtrl(game::CtrlName::WndBatchBuy, d.Rt().Get<BuyCtrl>());
    reg.AddCtrl(game::CtrlName::BuyDiamonds, d.Rt().Get<driver::StandInScreen<"BuyDiamonds">>());
    d.Host().Dispatch([&] { reg.Open(game::CtrlName::Shop); });
    d.Settle();
  }
  host::ObjRef Row(int i) { return d.FindIn("ShopPanel", game::ShopCtrl::RowName(static_cast<size_t>(i))); }
  std::string Text(int i, const char* path) { return d.Label(PathOf(d.Host().scene.FindChild(Row(i), path))); }
  std::string PathOf(host::ObjRef o) {
    std::string path;
    for (; !o.IsNull(); o = d.Host().scene.Parent(o))
      path = "/" + d.Host().scene.GetName(o).value_or("") + path;
    return path.substr(1);
  }
  driver::Driver d;
};

TEST_F(Shop, ListsTheOffersInIdOrderDrawnFromTheItemTable) {
  ASSERT_EQ(d.Top(), "ShopPanel");
  const char* items[] = {"500", "650", "670", "660", "601", "602", "603", "801", "690", "5001"};
  for (int i = 1; i <= 10; ++i) {
    host::ObjRef btn = d.Host().scene.FindChild(Row(i), std::string("Btn_") + items[i - 1]);
    EXPECT_FALSE(btn.IsNull()) << i;
  }
  EXPECT_TRUE(Row(11).IsNull());
  // Row 4: 5 stamina-limit raisers for 100 diamonds.
  EXPECT_EQ(Text(4, "Btn_660/Label"), "100");
  EXPECT_EQ(Text(4, "Gift_Item/Label"), "5");
  EXPECT_EQ(Text(1, "TitleBack/TitleDesc"), "香喷喷的饭团，食用后恢复5点体力");
  EXPECT_FALSE(Text(1, "TitleBack/Titlename").empty());
  EXPECT_EQ(d.Sprite(PathOf(d.Host().scene.FindChild(Row(1), "Btn_500/TitlePic"))), "IT_300");
  const std::string frame = d.Sprite(PathOf(d.Host().scene.FindChild(Row(1), "Gift_Item")));
  EXPECT_EQ(frame.substr(0, 15), "Common_Quality_");
  EXPECT_GE(frame.back(), '1');
  EXPECT_LE(frame.back(), '5');
}

TEST_F(Shop, ABuyButtonOpensTheBatchPurchaseForItsItem) {
  // Row 10 is offer 10, selling the prop 5001: the window gets the item, not the offer id.
  host::ObjRef buy = d.Host().scene.FindChild(Row(10), "Btn_5001");
  EXPECT_FALSE(d.Host().Click(buy));  // below the list's view
  ASSERT_TRUE(d.ScrollToShow(buy));
  ASSERT_TRUE(d.Host().Click(buy));
  d.Settle();
  EXPECT_EQ(d.Rt().Get<BuyPanel>().items, (std::vector<std::string>{"5001"}));
  EXPECT_FALSE(d.Rt().Get<BuyPanel>().hadBack);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"ShopPanel[WndBatchBuyPanel]"}));
}

TEST_F(Shop, TheDoorsLeadToTheDiamondPacksAndBackToTheHub) {
  ASSERT_TRUE(d.ClickIn("ShopPanel", "Shop_BuyDiamonds"));
  ASSERT_TRUE(d.Reach("BuyDiamondsPanel"));
  d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::Shop); });
  ASSERT_TRUE(d.Reach("ShopPanel"));
  EXPECT_EQ(d.Stack().size(), 1u);  // the shop clears the stack
  ASSERT_TRUE(d.ClickIn("ShopPanel", "BtnBack_Shop"));
  EXPECT_TRUE(d.Reach("MainPanel"));
}

}  // namespace
