/*
 * Fills the summon screen's price labels and routes clicks on its three tiles to the window each
 * one leads to. OnCreate registers and keeps the panel object, draws the prices and then hooks up
 * the clicks. The two free functions hold no state of their own: they read or extend the player's
 * data through the Runtime passed in.
 */
#include "Controller/SummonCtrl.h"

#include <cmath>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/SummonPanel.h"
#include "host/Host.h"

namespace game {

SummonCtrl::SummonCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::Summon)), view_(rt.Get<SummonPanel>()) {}

double GetGoldSummonPrice(const Runtime& rt) {
  // Without user data the count is 0, so the base price is returned. With the base of 3000, three
  // gold summons made give 3000 * 2^3 = 24000.
  const auto user = rt.Data().UserData();
  const double n = user ? (*user)[UserGameData::GetEggByGoldNum].num() : 0;
  return Init_Gold_Summon_Price * std::pow(2.0, n);
}

std::vector<std::shared_ptr<UserMonster>> AddReplyMonsters(Runtime& rt, const host::JsonNode& root) {
  auto& json = rt.Host().json;
  auto roles = json.GetJsonRootData(root, "role");
  std::vector<std::shared_ptr<UserMonster>> got;
  const size_t n = json.GetCount(roles);
  // A refused record comes back null and is skipped, so the result can be shorter than the reply's
  // array and its indexes need not match.
  for (size_t i = 0; i < n; ++i)
    if (MonsterPtr m = rt.Data().AddUserMonster(json.GetJsonString(roles, static_cast<long long>(i)))) got.push_back(m);
  return got;
}

void SummonCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  Keep(obj);
  InitPanel();
  InitEventListener();
}

void SummonCtrl::InitPanel() {
  ShowDiamondSummon();
  ShowGoldSummon();
}

void SummonCtrl::ShowDiamondSummon() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.lbl_DiamondSummonNum))
    l->text = Bold(std::to_string(Diamond_One_Summon_Price) + "/" + std::to_string(Diamond_Ten_Summon_Price));
}

void SummonCtrl::ShowGoldSummon() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.lbl_GoldSummonNum))
    l->text = Bold(ToBigNum(GetGoldSummonPrice(rt_)));
}

void SummonCtrl::InitEventListener() {
  ListenClick(view_.Sp_DiamondSummon);
  ListenClick(view_.Sp_GoldSummon);
  ListenClick(view_.Sp_SacrificeSummon);
}

void SummonCtrl::OnClick(host::ObjRef widget) {
  // A widget without a name becomes the empty text, which matches no tile, so the click does
  // nothing.
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ctrls = rt_.Get<CtrlManager>();
  if (name == "Sp_DiamondSummon") {
    ctrls.Open(CtrlName::WndDiamondSummon);
  } else if (name == "Sp_GoldSummon") {
    ctrls.Open(CtrlName::WndGoldSummon);
  } else if (name == "Sp_SacrificeSummon") {
    // An open level of 0 means the feature can be used now; another value is the level still
    // needed and goes into the message.
    const Value level = rt_.Data().GetOpenLevelByType(OpenFuncType::Compound);
    if (level.num() == 0)
      ctrls.Open(CtrlName::Compound);
    else
      rt_.Get<SceneUIManager>().ShowMsgFormatInfo(StrDefin::MsgCode::STR_CURFUNCTION_IS_LEVEL_OPEN,
                                                  {GameDataManager::GetLevelStrInfo(level)});
  }
}

}  // namespace game
