#pragma once
#include <functional>
#include <memory>
#include <string>

#include "host/Clock.h"
#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/loop/RandomSource.h"
#include "host/loop/Scheduler.h"
#include "host/native/AnalyticsClient.h"
#include "host/native/AppInfo.h"
#include "host/native/BuildConfig.h"
#include "host/native/ChannelCallback.h"
#include "host/native/ChannelSdk.h"
#include "host/native/CredentialStore.h"
#include "host/native/KoGameManager.h"
#include "host/native/KoJsonManager.h"
#include "host/native/LocalStore.h"
#include "host/net/NetBase.h"
#include "host/scene/AssetLoader.h"
#include "host/scene/KoUIWrapContent.h"
#include "host/scene/PanelHost.h"
#include "host/scene/SceneGraph.h"
#include "host/scene/ScreenService.h"
#include "host/scene/ScrollViews.h"
#include "host/scene/TemplateLibrary.h"
#include "host/scene/UiInput.h"

namespace host {

struct HostOptions {
  // Folder holding Excel/ and data/ (panels, assets, settings, replies).
  std::string dataRoot = KO_DATA_ROOT;
  Clock::Mode clockMode = Clock::Mode::Manual;
  // Local storage database; ":memory:" keeps nothing after the run, "" puts
  // it in the user's data folder.
  std::string storePath = LocalStore::kInMemory;
  // Ask the platform's secret service for the saved password (else memory only).
  bool systemCredentials = false;
  uint64_t randomSeed = 0x5EED;
  // Settings file (empty: the data root's default) and key=value overrides.
  std::string settingsPath;
  std::vector<std::pair<std::string, std::string>> overrides;
  bool echoLog = false;
  // Where log lines go from the first one on, so that what the services
  // report while the host is built (settings, storage) reaches it too.
  std::function<void(const Log::Line&)> logSink;
};

// The whole host a logic runtime lives in: one of every platform service,
// wired together, and the frame loop that drives them on one thread.
class Host {
  HostOptions options_;  // first: every service below is built from it

 public:
  explicit Host(HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  const HostOptions& Options() const { return options_; }

  // One frame: in manual mode the clock moves by dt (real mode reads the
  // machine clock and ignores dt); then the held pointer's drag of a scroll
  // view, replies, timers and routines,
  // tweens and delayed destroys, asset requests, and queued panel builds.
  void Frame(double dt);
  // Frames of `step` seconds until `seconds` have passed.
  void Advance(double seconds, double step = 1.0 / 30);

  // Runs a host->logic call, then builds the panels it asked for.
  template <class F>
  void Dispatch(F&& call) {
    call();
    panels.Drain();
  }
  // Input from the player, test or console: a tap on the object's centre
  // (by object or path), which reaches the top-most collider there as on a
  // phone; true only when the object itself was reached and answered.
  // `reached` (when given) receives what the tap landed on.
  bool Click(ObjRef obj, ObjRef* reached = nullptr);
  bool ClickPath(std::string_view path);
  bool Press(ObjRef obj, bool pressed);
  // Types a value into a TextInput (by object); false when it has none.
  bool Type(ObjRef obj, std::string_view text);

  Clock clock;
  Log log;
  MethodRegistry methods;
  RandomSource random;
  Scheduler scheduler;
  BuildConfig config;
  AppInfo app;

  SceneGraph scene;
  TemplateLibrary templates;
  PanelHost panels;
  UiInput input;
  ScreenService screen;
  ScrollViews scrolls;
  AssetLoader assets;

  LocalStore store;
  std::unique_ptr<CredentialStore> credentials;
  ChannelCallback channelCallback;
  ChannelSdk channel;
  AnalyticsClient analytics;
  KoJsonManager json;
  KoGameManager game;
  NetBase net;
};

}  // namespace host
