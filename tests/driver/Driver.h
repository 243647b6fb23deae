#pragma once
// The test driver: a fresh host and logic runtime per test, a clock the test
// drives, input by widget path, and an optional local game server on loopback.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Logic/Runtime.h"
#include "host/Host.h"
#include "server/GameServer.h"

namespace driver {

struct DriverOptions {
  bool startServer = false;  // start a local server and point both endpoints at it
  bool loadTables = true;    // load the configuration tables into the runtime
  std::vector<std::pair<std::string, std::string>> settings;  // extra settings overrides
  bool echoLog = false;
  // Changes to the local server's options before it starts (a prepared player, a database...).
  std::function<void(server::ServerOptions&)> serverSetup;
  // The local server's clock follows the client's server time (moved by Step
  // and Advance) instead of the machine's, so periods and cooldowns that both
  // sides count agree under the test clock.
  bool serverOnClientClock = false;

  // The two common set-ups, without designated initialisers (GCC warns on those).
  static DriverOptions Offline() { DriverOptions o; o.loadTables = false; return o; }
  static DriverOptions WithServer() { DriverOptions o; o.startServer = true; return o; }
};

class Driver {
 public:
  explicit Driver(DriverOptions options = {});
  ~Driver();

  host::Host& Host() { return *host_; }
  game::Runtime& Rt() { return *rt_; }
  server::GameServer& Server() { return *server_; }
  bool HasServer() const { return server_ != nullptr; }
  // For tests that seed an account on the server instead of logging in: gives
  // the client the user's id and a fresh session of that user, as a login does
  // (every request naming a user must carry the user's current session).
  void SignInAs(int64_t uid);

  // A failing transport: while on, every request the client sends fails as
  // a lost connection does (the busy tip, no reply), as with the server gone.
  void FailingTransport(bool on) { host_->net.SetOffline(on); }

  // Frames of 1/30 s.
  void Step(int frames = 1);
  void Advance(double seconds);
  // Steps frames until pred holds or `wallSeconds` of real time have passed;
  // returns pred's last value. While a request is on its way the clock waits
  // a while for its reply, so that a reply costs one frame however busy the
  // machine is.
  bool RunUntil(const std::function<bool()>& pred, double wallSeconds = 5);
  // Steps until no request is in flight and nothing is waiting to be built.
  bool Settle(double wallSeconds = 5);

  host::ObjRef Find(std::string_view path) const { return host_->scene.Find(path); }
  // The first object named `name` below the panel (depth first, child order),
  // so tests need not spell a widget's whole path.
  host::ObjRef FindIn(std::string_view panel, std::string_view name) const;
  bool ClickIn(std::string_view panel, std::string_view name) { return host_->Click(FindIn(panel, name)); }
  // Moves the list holding obj (at once, no frame passing) until obj is in
  // its view; false when obj is in no list or the list cannot show it.
  bool ScrollToShow(host::ObjRef obj) {
    host::ObjRef view = host_->scrolls.ViewOf(obj);
    auto delta = host_->scrolls.DeltaToShow(view, obj);
    if (!delta) return false;
    host_->scrolls.ScrollBy(view, *delta);
    return !host_->input.Map().ReachOf(obj).outOfView;
  }
  bool TypeIn(std::string_view panel, std::string_view name, std::string_view text) {
    return host_->Type(FindIn(panel, name), text);
  }
  bool Exists(std::string_view path) const { return !Find(path).IsNull(); }
  bool Active(std::string_view path) const;
  // Taps the widget at the path as a finger would (Host::Click): the top-most
  // collider at its centre takes the tap, so a widget under a window's mask
  // or the guide overlay answers nothing. False when it is missing, not
  // clickable or covered.
  bool Click(std::string_view path);
  bool Type(std::string_view path, std::string_view text);
  // The label's text without markup ("" when there is no label there).
  std::string Label(std::string_view path) const;
  std::string RawLabel(std::string_view path) const;
  std::string Sprite(std::string_view path) const;
  bool Logged(std::string_view text) const { return host_->log.Contains(text); }
  // The screen stack, base screens bottom first, each with its windows in
  // brackets: {"LoginPanel", "SelServerPanel[NoticePanel]"}.
  std::vector<std::string> Stack();
  // The text of the floating tip on screen (markup removed), or "".
  std::string Tip();
  // Plays the novice guide's lesson on screen as a player does (reads its
  // lines, presses the buttons it lifts) until its overlay closes; false when
  // it is still there after 60 steps.
  bool FinishGuideLesson();
  // A new player's first lessons played to their end as a player plays them:
  // from the hub to the idle screen, the first boss fight (watched to its
  // result), the chapter list with the first chapter's limit, the squad
  // member's card; then back to the hub through the bottom bar (settled).
  // False at the first step that does not go as the lessons say.
  bool PlayFirstLessonsToHub();

  // The name of the base screen on top of the stack ("" when there is none).
  std::string Top();
  // Steps until the top base screen is `panel`.
  bool Reach(std::string_view panel, double wallSeconds = 5) {
    return RunUntil([&] { return Top() == panel; }, wallSeconds);
  }
  // The entry road through the real screens, each part from where the last
  // one stops. Each returns false at the first step that fails and names the
  // step on stderr, so a test writes ASSERT_TRUE(d.RegisterThroughForm(...)).
  // From the login form: register through the form, which logs in at once;
  // ends on the section screen with its notice closed.
  bool RegisterThroughForm(std::string_view user, std::string_view password);
  // From the login form: an existing account logs in; ends as above.
  bool LogInThroughForm(std::string_view user, std::string_view password);
  // From the section screen: enter the section, name the new role, reach the hub.
  bool CreateRoleToHub(std::string_view nickname);
  // From the section screen: enter with a role the section already has.
  bool EnterSectionToHub();
  // The whole road of a new player: register, enter, create the role, reach
  // the hub (settled). The guide's first lesson is left on screen for the
  // test (FinishGuideLesson).
  bool RegisterAndEnterNewRole(std::string_view user, std::string_view password, std::string_view nickname);

 private:
  void MirrorClock();
  std::shared_ptr<std::atomic<int64_t>> serverClock_ = std::make_shared<std::atomic<int64_t>>(0);
  std::unique_ptr<server::GameServer> server_;
  std::unique_ptr<host::Host> host_;
  std::unique_ptr<game::Runtime> rt_;
};

}  // namespace driver
