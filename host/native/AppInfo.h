#pragma once
#include <string>
#include <utility>

namespace host {

// Application facts and the quit request: the logic asks to quit, the
// console client's frame loop checks QuitRequested and ends the run.
class AppInfo {
 public:
  explicit AppInfo(std::string version = "2.1.0") : version_(std::move(version)) {}
  const std::string& Version() const { return version_; }
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

 private:
  std::string version_;
  bool quit_ = false;
};

// The app's start-up loading screen; the logic removes it once the login
// screen stands.
class StartupScreen {
 public:
  void DelLoadRes() {
    ++delCalls_;
    shown_ = false;
  }
  bool IsShown() const { return shown_; }
  int DelLoadResCalls() const { return delCalls_; }

 private:
  bool shown_ = true;
  int delCalls_ = 0;
};

}  // namespace host
