#include "Logic/GameManager.h"

#include "Common/define.h"
#include "Logic/AudioManager.h"
#include "Logic/ChannelManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr const char* kEntries[] = {"GameManager.ScriptPanel", "GameManager.OnInitOK", "GameManager.Awake",
                                    "GameManager.Start", "GameManager.OnDestroy"};
}

GameManager::GameManager(Runtime& rt) : rt_(rt) {
  auto& m = rt_.Host().methods;
  // A by-name call carries no result: the host reads the list through
  // ScriptPanel(); the call only notes how many screens there are.
  m.Register("GameManager.ScriptPanel", [this](const host::HostArgs&) {
    rt_.Host().log.Info("GameManager.ScriptPanel: " + std::to_string(ScriptPanel().size()) + " panels");
  });
  m.Register("GameManager.OnInitOK", [this](const host::HostArgs&) { OnInitOK(); });
  m.Register("GameManager.Awake", [](const host::HostArgs&) {});
  m.Register("GameManager.Start", [](const host::HostArgs&) {});
  m.Register("GameManager.OnDestroy", [](const host::HostArgs&) {});
}

GameManager::~GameManager() {
  for (const char* name : kEntries) rt_.Host().methods.Unregister(name);
}

std::vector<std::string> GameManager::ScriptPanel() {
  std::vector<std::string> names;
  for (std::string_view n : CtrlManager::ScreenNames()) names.emplace_back(n);
  return names;
}

void GameManager::OnInitOK() {
  // The request glue and the channel side answer the host, not a screen:
  // they must stand before the first screen can send anything.
  rt_.Get<GameNetManager>();
  rt_.Get<ChannelManager>();
  rt_.Get<CtrlManager>().Init();
  rt_.Data().Init();
  rt_.Get<SceneUIManager>().Init();
  rt_.Get<GameSaveManager>().Init();
  rt_.Get<NoviceGuidance>().Init();
  rt_.Get<AudioManager>().Init();
  rt_.Get<CtrlManager>().Open(CtrlName::Login);
  rt_.Host().log.Info("GameManager.OnInitOK: logic started");
}

bool GameManager::StartUp() {
  if (!rt_.LoadTables()) {
    rt_.Host().log.Error("GameManager: start-up stopped, the configuration tables did not load");
    return false;
  }
  OnInitOK();
  return true;
}

}  // namespace game
