/*
 * Draws the player's head, nickname and two on/off switches, stores a flipped switch, and signs
 * the player out. OnCreate registers the window and its clicks but reads no saved setting;
 * InitInfo fills a window in later. The two switch states belong to the controller and are shared
 * by all open settings windows, while a click redraws just the button it hit. ReadSwitches and
 * AudioText are the two ends of one saved text, music first and sound second, so their order must
 * change together.
 */
#include "Controller/WndSettingCtrl.h"

#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WindowData.h"
#include "View/WndSettingPanel.h"
#include "host/Host.h"

namespace game {

namespace {
// Only the exact text "false" is off; an unset state or an odd word counts as on, and the next
// flip then writes "false".
bool IsOn(const std::optional<std::string>& s) { return !s || *s != "false"; }
}  // namespace

WndSettingCtrl::WndSettingCtrl(Runtime& rt) : ScreenController(rt, "WndSetting"), view_(rt.Get<WndSettingPanel>()) {}

void WndSettingCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitEventListener();
  SetTestLabel();
}

void WndSettingCtrl::InitEventListener() {
  ListenClick(view_.Btn_Signout);
  ListenClick(view_.Btn_Audio);
  ListenClick(view_.Btn_Music);
  ListenClick(view_.Btn_back);
}

void WndSettingCtrl::SetTestLabel() {
  auto& h = rt_.Host();
  host::ObjRef label = view_.Lbl_ServerTest;
  // The test server wins over the build check and keeps the label's own text; the build check
  // needs both a version other than the release one and the marker.
  if (h.config.serverTest == kTestServerValue) {
    h.scene.SetActive(label, true);
  } else if (h.app.Version() != kReleaseVersion && h.config.testMarker == kTestBuildMarker) {
    h.scene.SetActive(label, true);
    if (auto* l = h.scene.Get<host::Label>(label)) l->text = ".";
  } else {
    h.scene.SetActive(label, false);
  }
}

void WndSettingCtrl::ReadSwitches() {
  const std::vector<std::string> parts = FormatTab(rt_.Get<GameSaveManager>().GetAudio().value_or(""), '_');
  // "true_false" gives music on and sound off; a text that does not split into exactly two parts
  // turns both on.
  if (parts.size() == 2) {
    music_ = parts[0];
    audio_ = parts[1];
  } else {
    music_ = "true";
    audio_ = "true";
  }
}

std::string WndSettingCtrl::AudioText() const { return music_.value_or("true") + "_" + audio_.value_or("true"); }

void WndSettingCtrl::InitInfo() { InitInfo(view_.Object()); }

void WndSettingCtrl::InitInfo(host::ObjRef window) {
  auto& h = rt_.Host();
  auto& scene = h.scene;
  if (window.IsNull() || !scene.IsAlive(window)) return;
  // Widgets are found by path under the given window, so a drawing reaches that window even when a
  // newer one is open.
  auto at = [&](std::string_view rest) { return view_.WidgetOf(window, rest); };
  GameDataManager& data = rt_.Data();
  if (MonsterPtr leader = data.GetLeaderInfo()) {
    if (auto icon = rt_.Excel().GetExcel_role((*leader)[UserMonster::MonsterID].text(), "MonsterIcon"))
      if (auto* s = scene.Get<host::Sprite>(at("Sp_HeadBg/Sp_Head"))) s->spriteName = std::string(*icon);
    if (auto* l = scene.Get<host::Label>(at("Sp_HeadBg/Lbl_PlayerLv"))) l->text.clear();
    if (auto* l = scene.Get<host::Label>(at("Sp_Level/day"))) l->text = Bold(0);
  }
  if (view_.m_UserGameData)
    if (auto* l = scene.Get<host::Label>(at("Sp_NickNameBg/Lbl_NickName")))
      l->text = Bold((*view_.m_UserGameData)[UserGameData::NickName].text());
  // Storage replaces the states in memory on each drawing; no flip is lost, because FlipSwitch
  // saves at once.
  ReadSwitches();
  DrawSwitch(at("Btn_Music"), IsOn(music_));
  DrawSwitch(at("Btn_Audio"), IsOn(audio_));
}

void WndSettingCtrl::DrawSwitch(host::ObjRef btn, bool on) {
  auto& scene = rt_.Host().scene;
  host::ObjRef label = scene.FindChild(btn, "Label");
  host::ObjRef knob = scene.FindChild(btn, "Sprite");
  if (auto* l = scene.Get<host::Label>(label)) l->text = Bold(on ? "开" : "关");
  // Text and knob sit on opposite sides: on puts the text at x 20 and the knob at -20, off swaps
  // them.
  scene.SetLocalPosition(label, {on ? 20.0 : -20.0, -1, 0});
  if (auto* s = scene.Get<host::Sprite>(knob)) s->spriteName = on ? "Switch_open" : "Switch_close";
  scene.SetLocalPosition(knob, {on ? -20.0 : 20.0, 0, 0});
}

void WndSettingCtrl::FlipSwitch(bool music, host::ObjRef btn) {
  // A click before the first reply has drawn the window reads the stored
  // state first, so an incomplete setting is never stored.
  if (!music_ || !audio_) ReadSwitches();
  std::optional<std::string>& state = music ? music_ : audio_;
  state = IsOn(state) ? "false" : "true";
  DrawSwitch(btn, IsOn(state));

  // One text holds both switches, so it is built after the flip: music on and sound off, with
  // music clicked, gives "false_false". The save and the game attribute both get it before the
  // panels' audio is set again.
  const std::string text = AudioText();
  rt_.Get<GameSaveManager>().SaveAudio(text);
  rt_.Data().SetGameAttribute(GameAttributeName::Audio, Value(text));
  auto& audio = rt_.Get<AudioManager>();
  audio.SetAudios(SceneUIManager::MainPanel);
  audio.SetAudios(SceneUIManager::PublicPanel);
  audio.SetAudios(SceneUIManager::WndSettingPanel);
}

void WndSettingCtrl::SignOut() {
  rt_.Get<CtrlManager>().Open(CtrlName::Login);
  rt_.Get<SceneUIManager>().DelPublicPanel();
  rt_.Host().channelCallback.islogin = false;
}

void WndSettingCtrl::OnClick(host::ObjRef widget) {
  auto& scene = rt_.Host().scene;
  const std::string name = scene.GetName(widget).value_or("");
  // Several settings windows may be open: each button acts on its own one.
  if (name == "Btn_Music") {
    FlipSwitch(true, widget);
  } else if (name == "Btn_Audio") {
    FlipSwitch(false, widget);
  } else if (name == "Btn_Signout") {
    SignOut();
  } else if (name == "Btn_back") {
    // The clicked button leads to its own window; obj_ is the fallback when no panel root is found
    // above the button.
    host::ObjRef window = PanelRootOf(scene, widget);
    rt_.Get<SceneUIManager>().ExitWndPanel(window.IsNull() ? obj_ : window);
  }
}

}  // namespace game
