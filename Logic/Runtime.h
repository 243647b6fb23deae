#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host {
class Host;
}

namespace game {

class ExcelManager;
class GameDataManager;

// Owns exactly one of every logic module (managers, controllers, views) for
// one run of the client on one host. Modules are built on first use with
// `T(Runtime&)` and destroyed in the reverse order of their building, so a
// test gets a fresh logic by building a fresh Runtime.
class Runtime {
 public:
  explicit Runtime(host::Host& host);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  host::Host& Host() const { return host_; }
  // The configuration tables, loaded by LoadTables (start-up stops when they fail).
  ExcelManager& Excel() const { return *excel_; }
  bool LoadTables();
  // The player-state store (built with the tables it reads).
  GameDataManager& Data() const { return *data_; }

  template <class T>
  T& Get() {
    auto it = modules_.find(std::type_index(typeid(T)));
    if (it != modules_.end()) return *static_cast<T*>(it->second);
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    modules_.emplace(std::type_index(typeid(T)), raw);
    order_.push_back(Holder{raw, [](void* p) { delete static_cast<T*>(p); }});
    owned.release();
    return *raw;
  }
  template <class T>
  bool Has() const {
    return modules_.count(std::type_index(typeid(T))) != 0;
  }

 private:
  struct Holder {
    void* ptr;
    void (*destroy)(void*);
  };
  host::Host& host_;
  std::unique_ptr<ExcelManager> excel_;
  std::unique_ptr<GameDataManager> data_;
  std::unordered_map<std::type_index, void*> modules_;
  std::vector<Holder> order_;
};

}  // namespace game
