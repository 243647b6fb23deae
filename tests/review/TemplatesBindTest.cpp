// Every registered screen, opened over the login screen through the host,
// finds each widget it looks up in its template and logs no template error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Logic/CtrlManager.h"
#include "Logic/GameManager.h"
#include "Logic/Runtime.h"
#include "tests/driver/Driver.h"

namespace {

// Registered screens as a fresh start-up leaves them.
std::vector<std::string> RegisteredScreens() {
  driver::Driver d;
  d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
  return d.Rt().Get<game::CtrlManager>().Registered();
}

bool NamesTemplate(const std::string& text) {
  return text.find(".json") != std::string::npos || text.find("template") != std::string::npos;
}

class TemplatesBind : public ::testing::TestWithParam<std::string> {};

TEST_P(TemplatesBind, OpenedOverTheLoginScreenItFindsEveryWidget) {
  const std::string screen = GetParam();
  driver::Driver d;
  d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
  d.Settle();
  d.Host().log.Clear();

  d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(screen); });
  d.Settle();
  d.Step(2);  // routines and next-frame work of the new screen

  for (const auto& line : d.Host().log.Lines()) {
    EXPECT_EQ(line.text.find("no widget"), std::string::npos) << screen << ": " << line.text;
    if (line.level == host::LogLevel::Error) {
      EXPECT_FALSE(NamesTemplate(line.text)) << screen << ": " << line.text;
    }
  }
  // The panel was really built, so its lookups did run.
  EXPECT_TRUE(d.Exists("UIRoot/" + screen + "Panel")) << screen << " was not built";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TemplatesBind, ::testing::ValuesIn(RegisteredScreens()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
