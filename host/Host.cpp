/*
 * Builds the platform services in dependency order and drives them from one frame loop. Settings
 * come first, since the storage path, credentials, channel and analytics are derived from them. A
 * frame then passes through scrolling, replies, timers and the scene, and the panel queue is
 * drained between these stages so that panels asked for by one stage are built before the next
 * runs. Input calls drain the same queue before they return.
 */
#include "host/Host.h"

namespace host {

namespace {
BuildConfig LoadConfig(const HostOptions& o, Log& log) {
  std::string path = o.settingsPath.empty() ? DefaultSettingsPath(o.dataRoot) : o.settingsPath;
  return LoadBuildConfig(path, o.overrides, log);
}
// An explicit path wins, the in-memory name included. Only an empty one is derived from the
// settings, so the config must be loaded before this is called.
std::string StorePath(const HostOptions& o, const BuildConfig& c, Log& log) {
  if (!o.storePath.empty()) return o.storePath;
  return LocalStorePath(ResolveDataFolder(c.dataFolder, c.appName), c.databaseFile, log);
}
}  // namespace

// Members are initialised in the order the header declares them, whatever the order here, so
// moving a declaration can hand a service an unbuilt dependency. The comma expression for config
// sets the log's echo and sink before LoadConfig can write its first line. Read options_ here, as
// options has been moved from.
Host::Host(HostOptions options)
    : options_(std::move(options)),
      clock(options_.clockMode),
      log(),
      methods(),
      random(options_.randomSeed),
      scheduler(&log),
      config((log.SetEcho(options_.echoLog), log.SetSink(options_.logSink), LoadConfig(options_, log))),
      app(config.appVersion),
      scene(),
      templates(log, options_.dataRoot + "/data/panels"),
      panels(scene, templates, methods, log),
      input(scene),
      screen(scene),
      scrolls(scene, screen, input, methods),
      assets(scene, templates, log),
      store(log, StorePath(options_, config, log)),
      // The credentialStore setting "memory" keeps the system's store out as well.
      credentials(CreateCredentialStore(log, config.appName,
                                        options_.systemCredentials && config.credentialStore == "system")),
      channelCallback(scheduler, methods, log, config.refundRetrySeconds),
      channel(scheduler, methods, channelCallback, config, log),
      analytics(log, config.analyticsLogPath),
      json(&log),
      game(clock, log, store, random, ShieldWords::LoadFile(options_.dataRoot + "/data/settings/shield_words.txt", log),
           &channelCallback),
      net(methods, log, NetSettings{}) {
  scene.MakeStandardRoots();
  scene.Create("Container", scene.Find("UIRoot"));
  assets.LoadManifest(options_.dataRoot + "/data/assets/manifest.json");
}

// Requests and routines are ended while the services they may use still exist; the members are
// destroyed only after this body.
Host::~Host() {
  net.CancelAll();
  scheduler.StopAll();
}

void Host::Frame(double dt) {
  if (clock.GetMode() == Clock::Mode::Manual)
    clock.Advance(dt);
  else
    dt = clock.Sync();
  // From here on dt is the time the clock really moved in real mode, so the scheduler and the
  // scene step by the same amount.
  screen.BeginFrame();
  scrolls.Frame();
  panels.Drain();
  net.Pump();
  panels.Drain();
  scheduler.Step(dt);
  panels.Drain();
  scene.Step(dt);
  assets.Step();
  panels.Drain();
}

// The last frame is shortened to fit: 0.1 s in steps of 0.04 runs 0.04, 0.04 and 0.02. The 1e-9
// margin stops rounding in the sum from adding a sliver of a frame. A step of zero or less makes
// one frame of the whole time, and zero seconds runs none.
void Host::Advance(double seconds, double step) {
  if (step <= 0) step = seconds;
  double done = 0;
  while (done + 1e-9 < seconds) {
    double dt = std::min(step, seconds - done);
    Frame(dt);
    done += dt;
  }
}

bool Host::Click(ObjRef obj, ObjRef* reached) {
  bool handled = input.Tap(obj, reached);
  panels.Drain();
  return handled;
}

bool Host::ClickPath(std::string_view path) { return Click(scene.Find(path)); }

bool Host::Press(ObjRef obj, bool pressed) {
  bool handled = input.Press(obj, pressed);
  panels.Drain();
  return handled;
}

bool Host::Type(ObjRef obj, std::string_view text) {
  // The value is written straight into the component, without a tap or a key event.
  auto* in = scene.Get<TextInput>(obj);
  if (!in) return false;
  in->value = std::string(text);
  return true;
}

}  // namespace host
