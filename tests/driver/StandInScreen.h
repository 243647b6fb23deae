#pragma once
// A base screen for tests to put windows on: it builds from an existing
// template, registers in clear mode and keeps its panel. One type per screen
// name, since the runtime holds one module of each type.
#include <algorithm>
#include <cstddef>

#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"

namespace driver {

template <size_t N>
struct ScreenName {
  constexpr ScreenName(const char (&s)[N]) { std::copy_n(s, N, text); }
  char text[N];
};

template <ScreenName Name>
class StandInPanel : public game::ScreenPanel {
 public:
  explicit StandInPanel(game::Runtime& rt) : ScreenPanel(rt, Name.text) {}
};

template <ScreenName Name>
class StandInScreen : public game::ScreenController {
 public:
  explicit StandInScreen(game::Runtime& rt) : ScreenController(rt, Name.text) { rt.Get<StandInPanel<Name>>(); }
  void OnCreate(host::ObjRef obj) override {
    rt_.Get<game::SceneUIManager>().AddPanel(obj, game::SceneUIManager::kClear);
    Keep(obj);
  }
};

}  // namespace driver
