#pragma once
// What the player sees: the stack of base screens, the windows open on each
// base screen, the shared top and bottom bar, the floating tips, the item
// tooltip and the openers of the shared dialogs.
//
// Every screen registers its freshly built panel here from its controller's
// OnCreate (AddPanel, AddWndPanel or SetPublicPanel) and leaves through here
// (ExitPanel, ExitWndPanel, or being replaced or cleared by a later base
// screen). After each change the bar is shown or hidden, the novice guide is
// told which panel is in front and the panel's sounds are applied.
//
// Panels are destroyed through DestroyUI: the host calls "<Panel>.OnDestroy"
// by name (a view without one is skipped) and then the object dies.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Common/RewardEntry.h"
#include "Logic/ExcelManager.h"
#include "View/WndMessageBoxPanel.h"
#include "host/HostValue.h"
#include "host/ObjRef.h"
#include "host/scene/AssetLoader.h"

namespace game {

class Runtime;
class SceneUIManager;
struct UserMonster;

// The setters of an item window (the batch purchase and the batch use) that
// ShowBuyItem and ShowUseItem hand their data to. The view of such a window
// derives from this and so registers itself under its screen name for as
// long as it exists; without a registered view the opener opens nothing.
class ItemWindowSetters {
 public:
  // The purchase window calls it with the item id and the number bought once
  // the purchase has succeeded; the use window keeps it and never calls it.
  using BackFunc = std::function<void(const ExcelId& itemId, int64_t amount)>;

  ItemWindowSetters(const ItemWindowSetters&) = delete;
  ItemWindowSetters& operator=(const ItemWindowSetters&) = delete;

  virtual void SetItemID(const ExcelId& itemId) = 0;
  virtual void SetBackFunc(BackFunc back) = 0;

 protected:
  // screen: CtrlName::WndBatchBuy or CtrlName::WndBatchUse.
  ItemWindowSetters(Runtime& rt, std::string_view screen);
  virtual ~ItemWindowSetters();

 private:
  // Built before the view (the constructor asks for it), so it outlives it.
  SceneUIManager& ui_;
  std::string screen_;
};

// The setter of the new-monster reveal (WndSummonList) that ShowMonsterReveal
// hands the new records to. Its view derives from this and so registers
// itself for as long as it exists; without it the opener opens nothing.
class MonsterRevealSetters {
 public:
  MonsterRevealSetters(const MonsterRevealSetters&) = delete;
  MonsterRevealSetters& operator=(const MonsterRevealSetters&) = delete;

  virtual void SetListMonsterTab(std::vector<std::shared_ptr<UserMonster>> monsters) = 0;

 protected:
  explicit MonsterRevealSetters(Runtime& rt);
  virtual ~MonsterRevealSetters();

 private:
  SceneUIManager& ui_;
};

class SceneUIManager {
 public:
  // Add modes of AddPanel.
  static constexpr int kPush = 0;     // hide the current screen and its windows, push
  static constexpr int kReplace = 1;  // destroy the top and its windows, take its place
  static constexpr int kClear = 2;    // destroy everything on the stack, push

  // How many floating tips may be on screen at once, and how long one lives.
  static constexpr size_t kMaxTips = 1;
  static constexpr double kTipSeconds = 1.4;

  // Panel object names other modules compare with (the screen name + "Panel").
  static constexpr std::string_view LoginPanel = "LoginPanel";
  static constexpr std::string_view RegisterPanel = "RegisterPanel";
  static constexpr std::string_view SelServerPanel = "SelServerPanel";
  static constexpr std::string_view BattlePanel = "BattlePanel";
  static constexpr std::string_view MainPanel = "MainPanel";
  static constexpr std::string_view PublicPanel = "PublicPanel";
  static constexpr std::string_view MonsterPanel = "MonsterPanel";
  static constexpr std::string_view BattleSquadPanel = "BattleSquadPanel";
  static constexpr std::string_view SelMonsterPanel = "SelMonsterPanel";
  static constexpr std::string_view NoticePanel = "NoticePanel";
  static constexpr std::string_view GameIdlePanel = "GameIdlePanel";
  static constexpr std::string_view StrengthenPanel = "StrengthenPanel";
  static constexpr std::string_view WndClassUpPanel = "WndClassUpPanel";
  static constexpr std::string_view WndBreakUpPanel = "WndBreakUpPanel";
  static constexpr std::string_view WndStrengthenPanel = "WndStrengthenPanel";
  static constexpr std::string_view WndLeaderStrengthenPanel = "WndLeaderStrengthenPanel";
  static constexpr std::string_view SelLevelPanel = "SelLevelPanel";
  static constexpr std::string_view WndBestDropPanel = "WndBestDropPanel";
  static constexpr std::string_view WndExploreResultPanel = "WndExploreResultPanel";
  static constexpr std::string_view MonsterDetailsPanel = "MonsterDetailsPanel";
  static constexpr std::string_view SummonPanel = "SummonPanel";
  static constexpr std::string_view WndDiamondSummonPanel = "WndDiamondSummonPanel";
  static constexpr std::string_view WndGoldSummonPanel = "WndGoldSummonPanel";
  static constexpr std::string_view WndSummonListPanel = "WndSummonListPanel";
  static constexpr std::string_view WndPackagePanel = "WndPackagePanel";
  static constexpr std::string_view WndPackageExpandPanel = "WndPackageExpandPanel";
  static constexpr std::string_view CompoundPanel = "CompoundPanel";
  static constexpr std::string_view MonsterGalleryPanel = "MonsterGalleryPanel";
  static constexpr std::string_view PvpMainPanel = "PvpMainPanel";
  static constexpr std::string_view RankingPvpPanel = "RankingPvpPanel";
  static constexpr std::string_view WndWorldRankingPanel = "WndWorldRankingPanel";
  static constexpr std::string_view WndRankingPvpRulePanel = "WndRankingPvpRulePanel";
  static constexpr std::string_view MonsterFiredPanel = "MonsterFiredPanel";
  static constexpr std::string_view TowerMainPanel = "TowerMainPanel";
  static constexpr std::string_view WndTowerEventPanel = "WndTowerEventPanel";
  static constexpr std::string_view WndMessageBoxPanel = "WndMessageBoxPanel";
  static constexpr std::string_view SelFloorPanel = "SelFloorPanel";
  static constexpr std::string_view WndGetRewardPanel = "WndGetRewardPanel";
  static constexpr std::string_view ActivePanel = "ActivePanel";
  static constexpr std::string_view WndTowerPackagePanel = "WndTowerPackagePanel";
  static constexpr std::string_view WndBatchBuyPanel = "WndBatchBuyPanel";
  static constexpr std::string_view WndSignInPanel = "WndSignInPanel";
  static constexpr std::string_view MonsterListPanel = "MonsterListPanel";
  static constexpr std::string_view WndMonsterFilterPanel = "WndMonsterFilterPanel";
  static constexpr std::string_view MonsterTransferPanel = "MonsterTransferPanel";
  static constexpr std::string_view WndExpendPanel = "WndExpendPanel";
  static constexpr std::string_view WndGiftBoxPanel = "WndGiftBoxPanel";
  static constexpr std::string_view LeaderSkillPanel = "LeaderSkillPanel";
  static constexpr std::string_view WndCompoundRecipePanel = "WndCompoundRecipePanel";
  static constexpr std::string_view ShopPanel = "ShopPanel";
  static constexpr std::string_view WndSettingPanel = "WndSettingPanel";
  static constexpr std::string_view AchievementPanel = "AchievementPanel";
  static constexpr std::string_view BuyDiamondsPanel = "BuyDiamondsPanel";
  static constexpr std::string_view ArenaPvpPanel = "ArenaPvpPanel";
  static constexpr std::string_view WndWinningStreakPanel = "WndWinningStreakPanel";
  static constexpr std::string_view WndBreakChapterPanel = "WndBreakChapterPanel";
  static constexpr std::string_view WndTowerExplorePanel = "WndTowerExplorePanel";
  static constexpr std::string_view WndBattleTipsPanel = "WndBattleTipsPanel";
  static constexpr std::string_view WndTowerAudioPanel = "WndTowerAudioPanel";
  static constexpr std::string_view WndMonthCardPanel = "WndMonthCardPanel";
  static constexpr std::string_view BlackShopPanel = "BlackShopPanel";
  static constexpr std::string_view WndBatchUsePanel = "WndBatchUsePanel";
  static constexpr std::string_view WndFirstChargePanel = "WndFirstChargePanel";

  // Scene paths of the UI root's container (parent of tips and tooltips) and camera.
  static constexpr std::string_view kContainerPath = "UIRoot/Container";
  static constexpr std::string_view kCameraPath = "UIRoot/Camera";

  // The two texts the stack logs at error level.
  static constexpr std::string_view kNothingToShow = "已经没有场景可以显示了!";
  static constexpr std::string_view kNothingToGoBack = "已经没有场景可以倒退了!";

  explicit SceneUIManager(Runtime& rt);
  ~SceneUIManager();
  SceneUIManager(const SceneUIManager&) = delete;
  SceneUIManager& operator=(const SceneUIManager&) = delete;

  // Start-up: one log line.
  void Init();

  // ---- stack ----
  // Registers a base screen with mode kPush, kReplace or kClear.
  void AddPanel(host::ObjRef panel, int mode);
  // Attaches a window to the current base screen, in front of that screen
  // and of the windows already open on it, whatever depths its template
  // gives (a bag's item list drawn over the bag's own expansion window would
  // take the taps meant for the window's buttons).
  void AddWndPanel(host::ObjRef window);
  // Pops and destroys the top base screen (not its windows: callers close
  // them first) and shows the one below with its windows.
  void ExitPanel();
  // Closes one window of the current base screen; the guide re-examines the
  // current base screen either way.
  void ExitWndPanel(host::ObjRef window);
  // Runs "<Panel>.OnDestroy" by name with "", then destroys the object.
  void DestroyUI(host::ObjRef panel);

  // ---- the shared top and bottom bar ----
  // Recorded by the bar's own OnCreate.
  void SetPublicPanel(host::ObjRef bar);
  // Shows (creating it on first use) or hides the bar for a base screen.
  void ShowPublicPanel(std::string_view panelName);
  void DelPublicPanel();
  host::ObjRef GetPublicPanel() const { return bar_; }

  // ---- lists and look-ups ----
  static bool IsShowPublicPanel(std::string_view panelName);
  static bool IsWndPanel(std::string_view panelName);
  // Bar screens on which the bar hides its location title.
  static const std::vector<std::string_view>& GetHideLocationTab();
  static const std::vector<std::string_view>& GetPublicPanelTab();
  static const std::vector<std::string_view>& GetWndPanelTab();

  // The top of the stack (the opener, seen from a screen being registered).
  host::ObjRef GetPreOpenPanel() const;
  host::ObjRef GetCurOpenPanel() const { return current_; }
  host::ObjRef GetUICamera() const;
  host::ObjRef GetUIRootContainer() const;
  // The "jinshan" monster effect pack, loaded on first call and held.
  std::optional<host::PackRef> GetJinShanBundle();
  // Copies the saved sound switches into the "Audio" attribute ("true_true"
  // when nothing is saved).
  void InitAudio();

  // Bulk steps (public for the hub and tests; the algorithms above use them).
  void HidePanel(host::ObjRef panel);
  void ShowPanel(host::ObjRef panel);
  void HideAllWndPanel();
  void ShowAllWndPanel();
  void DelCurPanelAllWndPanel();
  void DelAllWndPanel();
  void DelAllPanel();

  // Diagnostics: told of every hook the stack runs, in order, as
  // ("guide" | "audio" | "initAudio", panel name); empty to stop.
  using HookListener = std::function<void(std::string_view hook, std::string_view panelName)>;
  void SetHookListener(HookListener listener) { hookListener_ = std::move(listener); }

  // The base screens, bottom first, and the windows of one of them.
  std::vector<host::ObjRef> StackPanels() const { return stack_; }
  std::vector<host::ObjRef> WindowsOf(host::ObjRef base) const;

  // ---- floating tips and the item tooltip ----
  // A bold text that rises 200 units while it fades for 1.4 s, above every
  // panel; a new tip removes the previous one at once.
  void ShowMessageTips(std::string_view text);
  // The message table's text for the code as a tip; nothing without a row.
  void ShowMsgInfo(const ExcelId& code);
  // As ShowMsgInfo with the row's "%s" placeholders filled by the values in turn.
  void ShowMsgFormatInfo(const ExcelId& code, const std::vector<std::string>& values);
  // Removes the tooltip on screen; with a target shows a new one above it.
  host::ObjRef ShowItemDescribe(host::ObjRef target, const ExcelId& itemId);
  // Highest PanelLayer depth under the UI root: the container with its tips
  // and every panel the host built beside it; 0 without any.
  int GetPanelMaxDepth() const;
  host::ObjRef GetMessageTipsBundle();
  host::ObjRef GetItemDescribeBundle();
  // The tips kept now (oldest first; dead handles of expired tips may remain).
  std::vector<host::ObjRef> KeptTips() const { return tips_; }
  // The text (markup removed) of the tip on screen, or "" when none is.
  std::string TipText() const;
  host::ObjRef CurrentTooltip() const { return tooltip_; }

  // ---- dialog openers: Open, then the window view's setters ----
  void ShowMessageBox(std::string title, std::string text, DialogBack okBack = {}, host::HostValue okParam = {},
                      DialogBack cancelBack = {}, host::HostValue cancelParam = {});
  // The cost item id and the cost amount may be numbers or their texts.
  void ShowExpendPanel(std::string title, std::string text, std::string expend, const ExcelId& costItem,
                       const ExcelId& costNum, DialogBack okBack = {}, host::HostValue okParam = {},
                       DialogBack cancelBack = {}, host::HostValue cancelParam = {});
  void ShowGetReward(std::vector<RewardEntry> items, std::function<void()> back = {});
  // Opens the batch purchase (WndBatchBuy) or batch use (WndBatchUse) window,
  // then hands its view the item and the callback. Without a view registered
  // for the window nothing opens (one log line).
  void ShowBuyItem(const ExcelId& itemId, ItemWindowSetters::BackFunc back = {});
  void ShowUseItem(const ExcelId& itemId, ItemWindowSetters::BackFunc back = {});
  // The item window views' registration (done by ItemWindowSetters itself);
  // null clears the entry.
  void SetItemWindow(std::string_view screen, ItemWindowSetters* view);
  ItemWindowSetters* GetItemWindow(std::string_view screen) const;
  // Every feature that gets monsters from a reply adds them to the roster
  // first, then calls this: opens the reveal window (WndSummonList) and hands
  // it the new records. Without the reveal in this build nothing opens (one
  // log line); the monsters are in the roster either way.
  void ShowMonsterReveal(std::vector<std::shared_ptr<UserMonster>> monsters);
  void SetMonsterReveal(MonsterRevealSetters* view) { reveal_ = view; }
  MonsterRevealSetters* GetMonsterReveal() const { return reveal_; }
  // A message box that ends the session (the session time-out, the stop
  // of service, the quit box): in front of every window and the guide's
  // overlay, whatever opens after it, so that its buttons always take a tap.
  void ShowSessionEndBox(std::string title, std::string text, DialogBack okBack = {}, DialogBack cancelBack = {});
  // The draw depth from which such a box is drawn.
  static constexpr int kSessionEndDepth = 1000;
  // The quit box the host asks for (also "SceneUIManager.ShowExitBox"), and its question.
  static constexpr std::string_view kExitQuestion = "您确定退出游戏吗？";
  void ShowExitBox();
  // OK of the quit box: the channel's exit, then the application quits.
  void ShowExitBoxOkBack();

 private:
  std::string NameOf(host::ObjRef panel) const;
  // The hooks after a panel comes to the front.
  void GuideHook(std::string_view panelName);
  void AudioHook(std::string_view panelName);
  void DestroyList(const std::vector<host::ObjRef>& windows);
  void ShowItemWindow(std::string_view screen, const ExcelId& itemId, ItemWindowSetters::BackFunc back);

  Runtime& rt_;
  host::ObjRef current_;
  std::vector<host::ObjRef> stack_;  // bottom first; its size is the next free position minus one
  std::unordered_map<host::ObjRef, std::vector<host::ObjRef>> windows_;
  host::ObjRef bar_;
  bool barRequested_ = false;

  std::vector<host::ObjRef> tips_;
  host::ObjRef tooltip_;
  host::ObjRef tipTemplate_, describeTemplate_;
  std::optional<host::PackRef> jinshan_;
  HookListener hookListener_;
  std::unordered_map<std::string, ItemWindowSetters*> itemWindows_;
  MonsterRevealSetters* reveal_ = nullptr;
};

}  // namespace game
