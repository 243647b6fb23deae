#pragma once
// What the tower screen hands the tower windows it opens by name: the devil
// event window and the ten-explore drop list. Those windows register their
// views here while they exist; a setter of a window that is not registered
// does nothing.
#include <cstdint>
#include <string>

namespace game {

class Runtime;

class TowerEventSetters {
 public:
  virtual ~TowerEventSetters() = default;
  virtual void SetEventID(int64_t eventId) = 0;
  virtual void SetEventType(int kind) = 0;
  // True: offer to put the new event in the place of the waiting one.
  virtual void SetIsChange(bool change) = 0;
};

class TowerExploreSetters {
 public:
  virtual ~TowerExploreSetters() = default;
  virtual void SetExp(int64_t exp) = 0;
  // The reply's ";"-lists as received.
  virtual void SetItemIDTab(const std::string& ids) = 0;
  virtual void SetItemNumTab(const std::string& nums) = 0;
  virtual void SetFiend(int64_t fiends) = 0;
  virtual void SetEvent(int64_t eventId) = 0;
};

// The registry, one per runtime.
class TowerWindows {
 public:
  explicit TowerWindows(Runtime&) {}
  void SetEventWindow(TowerEventSetters* v) { event_ = v; }
  void SetExploreWindow(TowerExploreSetters* v) { explore_ = v; }
  TowerEventSetters* EventWindow() const { return event_; }
  TowerExploreSetters* ExploreWindow() const { return explore_; }

 private:
  TowerEventSetters* event_ = nullptr;
  TowerExploreSetters* explore_ = nullptr;
};

}  // namespace game
