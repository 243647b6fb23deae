/*
 * Holds the steps the PvP screens share: drawing an opponent's head, looking up a rank's award,
 * measuring elapsed server time and checking a reply. Succeeded gets the reply's code through
 * ResultOf and shows a refusal through ShowResult. The functions keep no state of their own.
 */
#include "View/PvpWidgets.h"

#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/PlayerRecords.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game::pvp {

void SetBold(host::SceneGraph& scene, host::ObjRef label, std::string_view text) {
  if (auto* l = scene.Get<host::Label>(label)) l->text = Bold(text);
}

void SetSprite(host::SceneGraph& scene, host::ObjRef sprite, std::string_view name) {
  // An object for which no Sprite is found is left as it is.
  if (auto* s = scene.Get<host::Sprite>(sprite)) s->spriteName = std::string(name);
}

void ShowHead(const ExcelManager& excel, host::SceneGraph& scene, host::ObjRef frame, host::ObjRef icon,
              host::ObjRef star, host::ObjRef mark, std::string_view headId) {
  SetSprite(scene, frame, WndGetRewardCtrl::QualitySprite(excel.GetExcel_role(headId, "Quality")));
  SetSprite(scene, icon, excel.GetExcel_role(headId, "MonsterIcon").value_or(""));
  auto isOne = [&](std::string_view column) {
    // Wrapped in a Value so the cell's text is compared with 1 as a number; a missing cell is
    // compared as empty text.
    return Value(std::string(excel.GetExcel_role(headId, column).value_or(""))).NumEquals(Value(1));
  };
  scene.SetActive(star, isOne("MonsterFlash"));
  scene.SetActive(mark, isOne("Evolution"));
}

std::string BandAward(const ExcelManager& excel, std::string_view rank) {
  const auto award = excel.GetExcel_PvP_Reward(std::string(rank), "RewardNum");
  return award ? std::string(*award) : "0";
}

std::optional<double> SecondsSince(Runtime& rt, const std::optional<std::string>& start) {
  if (!start || Trim(*start).empty()) return std::nullopt;
  auto& game = rt.Host().game;
  const auto span = game.SubStrTime(game.GetServerTime().Text(), *start);
  if (!span) return std::nullopt;
  // The whole span in seconds: a start five minutes before the server time gives 300.
  return span->TotalSeconds();
}

std::string ResultOf(Runtime& rt, const host::JsonNode& root) {
  // A reply without a result reads as an empty code, which is not "200" and for which ShowResult
  // shows no tip.
  return rt.Host().json.GetJsonRootString(root, "result").value_or("");
}

void ShowResult(Runtime& rt, const std::string& code) {
  if (!code.empty()) rt.Get<SceneUIManager>().ShowMsgInfo(ExcelId(code));
}

std::optional<host::JsonNode> Succeeded(Runtime& rt, const BoundReply& r, std::string_view id, std::string_view who,
                                        bool tip) {
  auto root = r.ObjectFor(id, who);
  // Without an object there is no code to show, so no tip appears here even when it is asked for.
  if (!root) return std::nullopt;
  const std::string result = ResultOf(rt, *root);
  if (result == "200") return root;
  if (tip) ShowResult(rt, result);
  return std::nullopt;
}

}  // namespace game::pvp
