#pragma once
// The start-up entry points the host calls by name: "GameManager.ScriptPanel"
// (the screens the logic drives) and "GameManager.OnInitOK" (start the logic).
#include <string>
#include <vector>

namespace game {

class Runtime;

class GameManager {
 public:
  explicit GameManager(Runtime& rt);
  ~GameManager();
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // The 68 screen names in registry order; the host must have every listed
  // view loaded before it builds that view's panel.
  static std::vector<std::string> ScriptPanel();

  // Registers the controllers, runs every manager's Init in order and opens
  // the login screen (built on the host's next drain).
  void OnInitOK();

  // The start-up of a client: loads the configuration tables and, when they
  // load, runs OnInitOK. When they do not, start-up stops with one log line
  // (the table reader has already named the file) and false is returned.
  bool StartUp();

  void Awake() {}
  void Start() {}
  void OnDestroy() {}

 private:
  Runtime& rt_;
};

}  // namespace game
