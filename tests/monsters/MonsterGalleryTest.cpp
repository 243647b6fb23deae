// The gallery: which species it lists and in what order, the collected
// overlay, the count label, the category panel and details by monster id.
#include <gtest/gtest.h>

#include "Logic/SquadRules.h"
#include "tests/monsters/MonsterFixture.h"

namespace {

using game::MonsterGalleryCtrl;
using monster_test::StateSpec;

class MonsterGalleryScreen : public monster_test::MonsterTest {
 protected:
  std::vector<std::string> Listed(int category) {
    std::vector<std::string> out;
    for (const auto& row : MonsterGalleryCtrl::BuildRows(d.Rt().Excel(), category))
      for (const auto* r : row) out.push_back(std::string(r->Get("MonsterId").value_or("")));
    return out;
  }
  host::ObjRef Cell(const std::string& id) { return d.FindIn("MonsterGalleryPanel", "Sp_MonsterIcon_Bg_" + id); }
};

TEST_F(MonsterGalleryScreen, LeadersNeverAppearAndOrderIsQualityThenAscendingId) {
  const auto& excel = d.Rt().Excel();
  for (int category : {0, 3, 10}) {
    const auto ids = Listed(category);
    for (size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(game::Squads::CellNum(excel.GetExcel_role(ids[i], "Leader")), 0) << ids[i];
      if (category) {
        EXPECT_EQ(game::Squads::CellNum(excel.GetExcel_role(ids[i], "Category")), category);
      }
      if (i == 0) continue;
      const double qa = game::Squads::CellNum(excel.GetExcel_role(ids[i - 1], "Quality"));
      const double qb = game::Squads::CellNum(excel.GetExcel_role(ids[i], "Quality"));
      EXPECT_TRUE(qa > qb || (qa == qb && std::stod(ids[i - 1]) < std::stod(ids[i]))) << ids[i - 1] << " " << ids[i];
    }
    if (category == 10) {
      EXPECT_TRUE(ids.empty());
    }
  }
  // 271 listed species: 54 full rows and one more.
  EXPECT_EQ(MonsterGalleryCtrl::BuildRows(excel, 0).size(), 271u / 5 + 1);
}

TEST_F(MonsterGalleryScreen, CountIsCollectedListedSpeciesOverAllListed) {
  struct Case {
    std::string gallery;
    std::string label;
  };
  const Case cases[] = {
      {"12003;10001;10075", "2/271"},  // the leader's own species is not listed
      {"", "0/271"},                   // nothing collected yet
      {"10001;10001;10002", "2/271"},  // a repeated id counts once
  };
  for (const Case& c : cases) {
    StateSpec s;
    s.gallery = c.gallery;
    Load(s);
    Open("Monster");
    Open("MonsterGallery");
    EXPECT_EQ(LabelIn("MonsterGalleryPanel", "Label_num"), c.label) << c.gallery;
  }
}

TEST_F(MonsterGalleryScreen, CellsShowCollectedStateAndOpenDetailsById) {
  Open("Monster");
  Open("MonsterGallery");
  auto& scene = d.Host().scene;
  // The top quality species are on the first rows: 10004 (quality 6) is among them.
  host::ObjRef shining = Cell("10004");
  ASSERT_FALSE(shining.IsNull());
  EXPECT_EQ(scene.Get<host::Sprite>(shining)->spriteName, "Common_Quality_5");
  EXPECT_TRUE(scene.ActiveSelf(scene.FindChild(shining, "Sp_Shar")).value_or(false));
  EXPECT_TRUE(scene.ActiveSelf(scene.FindChild(shining, "Sp_Flash")).value_or(false));  // not collected
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(scene.FindChild(shining, "La_Name"))->text), "No.004");
  // Category 5 holds 10001 and 10075; 10075 is collected.
  ASSERT_TRUE(d.ClickIn("MonsterGalleryPanel", "Btn_FilterMonster"));
  EXPECT_TRUE(ActiveIn("MonsterGalleryPanel", "Pnl_Filter"));
  ASSERT_TRUE(d.ClickIn("MonsterGalleryPanel", "Toggle_5"));
  EXPECT_TRUE(ActiveIn("MonsterGalleryPanel", "Pnl_Filter"));
  host::ObjRef seen = Cell("10075");
  ASSERT_FALSE(seen.IsNull());
  EXPECT_FALSE(scene.ActiveSelf(scene.FindChild(seen, "Sp_Flash")).value_or(true));
  EXPECT_TRUE(Cell("10004").IsNull());
  EXPECT_EQ(LabelIn("MonsterGalleryPanel", "Label_num"), "2/271");  // unchanged by the category
  ASSERT_TRUE(d.ClickIn("MonsterGalleryPanel", "Btn_Close"));
  EXPECT_FALSE(ActiveIn("MonsterGalleryPanel", "Pnl_Filter"));
  // An uncollected species opens by id, with no "new" mark and the gallery untouched.
  ASSERT_TRUE(d.ClickIn("MonsterGalleryPanel", "Sp_MonsterIcon_Bg_10001"));
  d.Step(1);
  ASSERT_EQ(Top(), "MonsterDetailsPanel");
  EXPECT_EQ(DetailsView().GetCurMonsterID(), 10001);
  EXPECT_FALSE(DetailsView().GetCurMonsterUcid());
  EXPECT_EQ(GalleryIds().size(), 3u);
  ASSERT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_Back"));
  d.Step(1);
  EXPECT_EQ(Top(), "MonsterGalleryPanel");
  EXPECT_FALSE(Cell("10075").IsNull());  // shown as it was, category kept
  ASSERT_TRUE(d.ClickIn("MonsterGalleryPanel", "Btn_Back"));
  d.Step(1);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MonsterPanel"}));
}

TEST_F(MonsterGalleryScreen, ScrollsOnlyPastThirtyFiveSpecies) {
  Open("Monster");
  Open("MonsterGallery");
  auto& view = d.Rt().Get<game::MonsterGalleryPanel>();
  ASSERT_TRUE(d.ClickIn("MonsterGalleryPanel", "Btn_FilterMonster"));
  struct Case {
    const char* toggle;
    bool scrolls;
  };
  // Category 5 lists 33 species, category 2 lists 36, all of them 271.
  for (const Case c : {Case{"Toggle_5", false}, Case{"Toggle_2", true}, Case{"Toggle_0", true}}) {
    ASSERT_TRUE(d.ClickIn("MonsterGalleryPanel", c.toggle));
    EXPECT_EQ(d.Host().scene.Get<host::ScrollView>(view.ScrollView_Monster)->enabled, c.scrolls) << c.toggle;
  }
}

TEST_F(MonsterGalleryScreen, ASpeciesAddedByDetailsShowsCollectedOnTheNextOpening) {
  Open("Monster");
  d.Host().Dispatch([&] {
    Ctrls().Open("MonsterDetails");
    DetailsView().SetCurMonsterUcid(game::Value(4));  // 10004, new
  });
  d.Step(1);
  Open("MonsterGallery");
  auto& scene = d.Host().scene;
  EXPECT_FALSE(scene.ActiveSelf(scene.FindChild(Cell("10004"), "Sp_Flash")).value_or(true));
  EXPECT_EQ(LabelIn("MonsterGalleryPanel", "Label_num"), "3/271");
}

}  // namespace
