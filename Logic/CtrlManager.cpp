/*
 * Keeps the table that ties each screen name to its controller and opens screens by that name.
 * Init sorts the static factory lines by their place in ScreenNames, has the runtime deliver each
 * controller and enters it. The map answers lookups, while order_ remembers the sequence of
 * registration; AddCtrl and RemoveCtrl change the two together so that they hold the same names.
 * Until Init or AddCtrl has run the registry is empty, and Open does nothing.
 */
#include "Logic/CtrlManager.h"

#include <algorithm>

#include "Common/define.h"
#include "Controller/ActiveCtrl.h"
#include "Controller/AchievementCtrl.h"
#include "Controller/ArenaPvpCtrl.h"
#include "Controller/BattleCtrl.h"
#include "Controller/BattleSquadCtrl.h"
#include "Controller/BuyDiamondsCtrl.h"
#include "Controller/BlackShopCtrl.h"
#include "Controller/CompoundCtrl.h"
#include "Controller/GameIdleCtrl.h"
#include "Controller/GuideCtrl.h"
#include "Controller/LeaderSkillCtrl.h"
#include "Controller/LoadingCtrl.h"
#include "Controller/LoginCtrl.h"
#include "Controller/MainCtrl.h"
#include "Controller/MonsterCtrl.h"
#include "Controller/MonsterDetailsCtrl.h"
#include "Controller/MonsterFiredCtrl.h"
#include "Controller/MonsterGalleryCtrl.h"
#include "Controller/MonsterListCtrl.h"
#include "Controller/MonsterTransferCtrl.h"
#include "Controller/NoticeCtrl.h"
#include "Controller/PublicCtrl.h"
#include "Controller/PvpMainCtrl.h"
#include "Controller/RankingPvpCtrl.h"
#include "Controller/RegNickNameCtrl.h"
#include "Controller/RegisterCtrl.h"
#include "Controller/SelFloorCtrl.h"
#include "Controller/SelLevelCtrl.h"
#include "Controller/SelMonsterCtrl.h"
#include "Controller/SelServerCtrl.h"
#include "Controller/TowerMainCtrl.h"
#include "Controller/SummonCtrl.h"
#include "Controller/WndBatchBuyCtrl.h"
#include "Controller/WndBatchUseCtrl.h"
#include "Controller/ShopCtrl.h"
#include "Controller/WndBattleTipsCtrl.h"
#include "Controller/WndDiamondSummonCtrl.h"
#include "Controller/StrengthenCtrl.h"
#include "Controller/WndBattleTipsCtrl.h"
#include "Controller/WndBreakUpCtrl.h"
#include "Controller/WndClassUpCtrl.h"
#include "Controller/WndExchangeAwardCtrl.h"
#include "Controller/WndComPreviewCtrl.h"
#include "Controller/WndCompoundRecipeCtrl.h"
#include "Controller/WndExpendCtrl.h"
#include "Controller/WndFirstChargeCtrl.h"
#include "Controller/WndBestDropCtrl.h"
#include "Controller/WndBreakChapterCtrl.h"
#include "Controller/WndExpendCtrl.h"
#include "Controller/WndExploreResultCtrl.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Controller/WndGiftBoxCtrl.h"
#include "Controller/WndGoldSummonCtrl.h"
#include "Controller/WndLeaderStrengthenCtrl.h"
#include "Controller/WndMessageBoxCtrl.h"
#include "Controller/WndMonsterFilterCtrl.h"
#include "Controller/WndMonthCardCtrl.h"
#include "Controller/WndPackageCtrl.h"
#include "Controller/WndPackageExpandCtrl.h"
#include "Controller/WndSettingCtrl.h"
#include "Controller/WndSignInCtrl.h"
#include "Controller/WndSummonListCtrl.h"
#include "Controller/WndTowerEventCtrl.h"
#include "Controller/WndStrengthenCtrl.h"
#include "Controller/WndTowerAudioCtrl.h"
#include "Controller/WndTowerExploreCtrl.h"
#include "Controller/WndTowerPackageCtrl.h"
#include "Controller/WndRankingPvpRuleCtrl.h"
#include "Controller/WndSettingCtrl.h"
#include "Controller/WndWinningStreakCtrl.h"
#include "Controller/WndWorldRankingCtrl.h"
#include "Logic/Runtime.h"
#include "Logic/ScreenProtocol.h"
#include "host/Host.h"

namespace game {

namespace {

// Gives each controller type a function of one and the same signature, so that the factory table
// can hold plain function pointers. T has to derive from ScreenController, or the returned
// reference does not convert. The runtime hands out the object and nothing here takes ownership of
// it.
template <class T>
ScreenController& Make(Runtime& rt) {
  return rt.Get<T>();
}

// Pairs a screen name with the function that fetches its controller. Filling the table builds
// nothing; controllers are asked for when Init calls make.
struct Factory {
  std::string_view screen;
  ScreenController& (*make)(Runtime&);
};

// The controllers this build has, in registry order: one line per screen.
// Every screen of the registry has its line here.
const Factory kFactories[] = {
    {CtrlName::Guide, &Make<GuideCtrl>},
    {CtrlName::Login, &Make<LoginCtrl>},
    {CtrlName::Register, &Make<RegisterCtrl>},
    {CtrlName::SelServer, &Make<SelServerCtrl>},
    {CtrlName::RegNickName, &Make<RegNickNameCtrl>},
    {CtrlName::Battle, &Make<BattleCtrl>},
    {CtrlName::Main, &Make<MainCtrl>},
    {CtrlName::Public, &Make<PublicCtrl>},
    {CtrlName::Monster, &Make<MonsterCtrl>},
    {CtrlName::BattleSquad, &Make<BattleSquadCtrl>},
    {CtrlName::SelMonster, &Make<SelMonsterCtrl>},
    {CtrlName::Notice, &Make<NoticeCtrl>},
    {CtrlName::Strengthen, &Make<StrengthenCtrl>},
    {CtrlName::WndClassUp, &Make<WndClassUpCtrl>},
    {CtrlName::WndBreakUp, &Make<WndBreakUpCtrl>},
    {CtrlName::WndStrengthen, &Make<WndStrengthenCtrl>},
    {CtrlName::WndLeaderStrengthen, &Make<WndLeaderStrengthenCtrl>},
    {CtrlName::MonsterDetails, &Make<MonsterDetailsCtrl>},
    {CtrlName::Summon, &Make<SummonCtrl>},
    {CtrlName::WndDiamondSummon, &Make<WndDiamondSummonCtrl>},
    {CtrlName::WndGoldSummon, &Make<WndGoldSummonCtrl>},
    {CtrlName::WndSummonList, &Make<WndSummonListCtrl>},
    {CtrlName::WndPackage, &Make<WndPackageCtrl>},
    {CtrlName::WndPackageExpand, &Make<WndPackageExpandCtrl>},
    {CtrlName::MonsterGallery, &Make<MonsterGalleryCtrl>},
    {CtrlName::PvpMain, &Make<PvpMainCtrl>},
    {CtrlName::RankingPvp, &Make<RankingPvpCtrl>},
    {CtrlName::WndWorldRanking, &Make<WndWorldRankingCtrl>},
    {CtrlName::WndRankingPvpRule, &Make<WndRankingPvpRuleCtrl>},
    {CtrlName::WndExchangeAward, &Make<WndExchangeAwardCtrl>},
    {CtrlName::Compound, &Make<CompoundCtrl>},
    {CtrlName::WndComPreview, &Make<WndComPreviewCtrl>},
    {CtrlName::MonsterFired, &Make<MonsterFiredCtrl>},
    {CtrlName::WndMessageBox, &Make<WndMessageBoxCtrl>},
    {CtrlName::WndGetReward, &Make<WndGetRewardCtrl>},
    {CtrlName::Active, &Make<ActiveCtrl>},
    {CtrlName::WndBatchBuy, &Make<WndBatchBuyCtrl>},
    {CtrlName::MonsterList, &Make<MonsterListCtrl>},
    {CtrlName::WndMonsterFilter, &Make<WndMonsterFilterCtrl>},
    {CtrlName::MonsterTransfer, &Make<MonsterTransferCtrl>},
    {CtrlName::WndExpend, &Make<WndExpendCtrl>},
    {CtrlName::WndGiftBox, &Make<WndGiftBoxCtrl>},
    {CtrlName::WndCompoundRecipe, &Make<WndCompoundRecipeCtrl>},
    {CtrlName::WndSetting, &Make<WndSettingCtrl>},
    {CtrlName::BuyDiamonds, &Make<BuyDiamondsCtrl>},
    {CtrlName::LeaderSkill, &Make<LeaderSkillCtrl>},
    {CtrlName::Loading, &Make<LoadingCtrl>},
    {CtrlName::ArenaPvp, &Make<ArenaPvpCtrl>},
    {CtrlName::WndWinningStreak, &Make<WndWinningStreakCtrl>},
    {CtrlName::WndBattleTips, &Make<WndBattleTipsCtrl>},
    {CtrlName::WndMonthCard, &Make<WndMonthCardCtrl>},
    {CtrlName::WndFirstCharge, &Make<WndFirstChargeCtrl>},
    {CtrlName::TowerMain, &Make<TowerMainCtrl>},
    {CtrlName::WndTowerEvent, &Make<WndTowerEventCtrl>},
    {CtrlName::SelFloor, &Make<SelFloorCtrl>},
    {CtrlName::Shop, &Make<ShopCtrl>},
    {CtrlName::BlackShop, &Make<BlackShopCtrl>},
    {CtrlName::GameIdle, &Make<GameIdleCtrl>},
    {CtrlName::SelLevel, &Make<SelLevelCtrl>},
    {CtrlName::WndBestDrop, &Make<WndBestDropCtrl>},
    {CtrlName::WndExploreResult, &Make<WndExploreResultCtrl>},
    {CtrlName::WndBreakChapter, &Make<WndBreakChapterCtrl>},
    {CtrlName::WndSignIn, &Make<WndSignInCtrl>},
    {CtrlName::Achievement, &Make<AchievementCtrl>},
    {CtrlName::WndTowerPackage, &Make<WndTowerPackageCtrl>},
    {CtrlName::WndTowerExplore, &Make<WndTowerExploreCtrl>},
    {CtrlName::WndTowerAudio, &Make<WndTowerAudioCtrl>},
    {CtrlName::WndBatchUse, &Make<WndBatchUseCtrl>},
};

}  // namespace

// The position in this array is the registry rank that Init sorts by, so moving a name changes the
// order in which controllers are built. The size is written out here and in the header: one name
// too many does not compile, but one too few leaves an empty name at the end without any message.
// A new screen therefore needs both sizes raised, a name here and a factory line above.
const std::array<std::string_view, 68>& CtrlManager::ScreenNames() {
  using namespace CtrlName;
  static constexpr std::array<std::string_view, 68> kNames = {
      Guide,          Login,           Register,          SelServer,        RegNickName,
      Battle,         Main,            Public,            Monster,          BattleSquad,
      SelMonster,     CtrlName::Notice,         GameIdle,          Strengthen,       WndClassUp,
      WndBreakUp,     WndStrengthen,   WndLeaderStrengthen, SelLevel,       WndBestDrop,
      WndExploreResult, MonsterDetails, Summon,           WndDiamondSummon, WndGoldSummon,
      WndSummonList,  WndPackage,      WndPackageExpand,  Compound,         WndComPreview,
      MonsterGallery, PvpMain,         RankingPvp,        WndWorldRanking,  WndRankingPvpRule,
      WndExchangeAward, MonsterFired,  TowerMain,         WndTowerEvent,    WndMessageBox,
      SelFloor,       WndGetReward,    Active,            WndTowerPackage,  WndBatchBuy,
      WndSignIn,      CtrlName::MonsterList,    WndMonsterFilter,  MonsterTransfer,  WndExpend,
      WndGiftBox,     LeaderSkill,     WndCompoundRecipe, Shop,             WndSetting,
      Achievement,    BuyDiamonds,     Loading,           ArenaPvp,         WndWinningStreak,
      WndBreakChapter, WndTowerExplore, WndBattleTips,    WndTowerAudio,    WndMonthCard,
      BlackShop,      WndBatchUse,     WndFirstCharge,
  };
  // The array is static, so the returned reference stays valid for the whole run of the program.
  return kNames;
}

CtrlManager::CtrlManager(Runtime& rt) : rt_(rt) {}

void CtrlManager::Init() {
  // Registry order, whatever order the factory lines are written in.
  const auto& names = ScreenNames();
  // Yields the index of a name: Guide is 0, Login is 1 and GameIdle is 12. A name that is not in
  // the list gives 68, the end position, and so sorts behind the listed ones.
  auto rank = [&](std::string_view s) { return std::find(names.begin(), names.end(), s) - names.begin(); };
  // Pointers are sorted because the factory table itself is constant.
  std::vector<const Factory*> sorted;
  for (const Factory& f : kFactories) sorted.push_back(&f);
  // GameIdle shows the effect: its factory line stands far down the table, yet it is built right
  // after Notice and before Strengthen. Entries of equal rank keep the order in which they are
  // written.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const Factory* a, const Factory* b) { return rank(a->screen) < rank(b->screen); });
  // Each controller is fetched and entered before the next one is asked for, so the building order
  // equals the order that Registered reports. Running Init again replaces the pointers without
  // doubling any name in order_.
  for (const Factory* f : sorted) AddCtrl(f->screen, f->make(rt_));
}

void CtrlManager::Open(std::string_view screen) {
  if (ScreenController* c = GetCtrl(screen)) c->Awake();
}

// The map is keyed by std::string, hence the temporary copy of the name. The result is null for an
// unknown screen, so callers have to test it as Open does.
ScreenController* CtrlManager::GetCtrl(std::string_view screen) const {
  auto it = ctrls_.find(std::string(screen));
  return it == ctrls_.end() ? nullptr : it->second;
}

// Only the address is stored, so the controller must live until its entry is removed or replaced.
void CtrlManager::AddCtrl(std::string_view screen, ScreenController& ctrl) {
  std::string key(screen);
  // The second member of the result is true for a new name alone. Replacing the controller of
  // "Main" therefore keeps its old place in order_ and adds no duplicate. The map copies key
  // before the move into order_ takes it away.
  if (ctrls_.insert_or_assign(key, &ctrl).second) order_.push_back(std::move(key));
}

void CtrlManager::RemoveCtrl(std::string_view screen) {
  std::string key(screen);
  // The erase count is 0 for an unknown name, and order_ is then left alone. The controller itself
  // is not destroyed. A screen that is removed and added again goes to the end of order_.
  if (ctrls_.erase(key)) std::erase(order_, key);
}

}  // namespace game
