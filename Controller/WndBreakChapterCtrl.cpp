/*
 * Compares the squad's battle power with the next chapter's threshold and, on confirmation, asks
 * the server before moving there. OnCreate notes the panel underneath and draws the two power
 * figures. GotoNextChapter checks the power again and either opens the strengthen screen or sends
 * the request, whose reply handler closes the window and enters the chapter. The noted panel
 * decides whether the level selection has to be closed as well.
 */
#include "Controller/WndBreakChapterCtrl.h"

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/GameIdleCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GameIdlePanel.h"
#include "View/WndBreakChapterPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {
constexpr std::string_view kNeedPower = "升战力，打破章节限制！";
constexpr std::string_view kNeedColour = "F8F7C5";
std::string Text(std::optional<std::string_view> v) { return v ? Trim(*v) : std::string(); }
// Drops the first and last character, so "[abc]" becomes "abc", because TextColor is given the
// bare colour. The markup must not be empty: substr would throw.
std::string Colour(std::string_view markup) { return std::string(markup.substr(1, markup.size() - 2)); }
}  // namespace

WndBreakChapterCtrl::WndBreakChapterCtrl(Runtime& rt)
    : ScreenController(rt, "WndBreakChapter"), view_(rt.Get<WndBreakChapterPanel>()) {}

void WndBreakChapterCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  auto& scene = HostRef().scene;
  // Read before AddWndPanel, so that it names the panel the window was opened from.
  view_.m_PreOpenPanel = scene.GetName(ui.GetCurOpenPanel()).value_or("");
  ui.AddWndPanel(obj);
  Keep(obj);
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_GotoNextChapter);
  const ExcelManager& excel = rt_.Excel();
  const int64_t k = view_.GetNextChapter();
  auto set = [&](host::ObjRef w, const std::string& text) {
    if (auto* l = scene.Get<host::Label>(w)) l->text = text;
  };
  set(view_.Lbl_Title, Bold(Text(excel.GetExcel_Chapter(k, "ChapterName"))));
  set(view_.Lbl_Des, Bold(Text(excel.GetExcel_Chapter(k, "Describe"))));
  const int64_t p = rt_.Data().GetAllBattlePower();
  const double n = ReadNumber(Text(excel.GetExcel_Chapter(k, "MinBattlePower")));
  // Power equal to the threshold is enough.
  const bool enough = static_cast<double>(p) >= n;
  set(view_.Lbl_CurBattlePower, Bold(TextColor(host::NumberText(p), Colour(enough ? COLOR_ITEM_GREEN : COLOR_ITEM_RED))));
  // With too little power only the caption changes; the button still works and leads to the
  // strengthen screen.
  if (!enough) set(scene.FindChild(view_.Btn_GotoNextChapter, "Label"), Bold(kNeedPower));
  set(view_.Lbl_NeedBattlePower, Bold(TextColor(Text(excel.GetExcel_Chapter(k, "MinBattlePower")), kNeedColour)));
}

void WndBreakChapterCtrl::OpenStrengthen() {
  rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  rt_.Get<CtrlManager>().Open(CtrlName::Strengthen);
}

void WndBreakChapterCtrl::GotoNextChapter() {
  const int64_t k = view_.GetNextChapter();
  const double n = ReadNumber(Text(rt_.Excel().GetExcel_Chapter(k, "MinBattlePower")));
  // The power is read again at the click, since it may differ from the figure drawn when the
  // window was created.
  if (static_cast<double>(rt_.Data().GetAllBattlePower()) < n) return OpenStrengthen();
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  const std::string chapter = host::NumberText(k);
  // Copied for the reply, because opening the window again would overwrite the view's field.
  const std::string opener = view_.m_PreOpenPanel;
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_CheckHP, {{"userID", uid}, {"chapter", chapter}},
      RequestOrigin{obj_, ButtonGuard("WndBreakChapter.Btn_GotoNextChapter", obj_)},
      [this, k, opener](const BoundReply& r) {
        if (!NetConst::IsCheckHpReplyId(r.Id())) return;
        auto& h = rt_.Host();
        const std::string result = h.json.GetJsonRootString(r.Object(), "result").value_or("");
        auto& ui = rt_.Get<SceneUIManager>();
        if (result != NetConst::SERVER_SUCC) {
          // A refusal that arrives after the window is gone is dropped without a message.
          if (!r.ScreenAlive()) return;
          ui.ShowMsgInfo(result);
          // The server can find the power too low even though the local check passed; that refusal
          // leads to the same screen as the local one.
          if (ReadNumber(result) == StrDefin::MsgCode::HP_NOT_ENOUGH && r.ScreenCurrent()) OpenStrengthen();
          return;
        }
        // An approval that comes when this is no longer the current screen is ignored, so a late
        // reply does not move the player.
        if (!r.ScreenCurrent()) return;
        ui.ExitWndPanel(obj_);
        auto& idle = rt_.Get<GameIdlePanel>();
        // From the level selection, that panel is exited too, after this window, and the idle
        // panel's selection is set to the new chapter at difficulty 1 before it is refreshed.
        if (opener == SceneUIManager::SelLevelPanel) {
          ui.ExitPanel();
          idle.SetSelChapter(k);
          idle.SetSelDiff(1);
          idle.RefreshLevelInfo();
        }
        rt_.Get<GameIdleCtrl>().EnterChapter(k);
      });
}

void WndBreakChapterCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Close") {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  } else if (name == "Btn_GotoNextChapter") {
    GotoNextChapter();
  }
}

}  // namespace game
