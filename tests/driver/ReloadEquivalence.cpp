#include "tests/driver/ReloadEquivalence.h"

#include <optional>

#include "tests/driver/Driver.h"

namespace driver {

std::vector<std::string> CheckReloadEquivalence(Driver& d, const Divergences& allowed) {
  std::optional<std::string> reply;
  std::string error;
  if (!game::SendReEntry(d.Rt(), [&reply](std::string r) { reply = std::move(r); }, &error)) return {error};
  if (!d.RunUntil([&] { return reply.has_value(); })) return {"re-entry: no EnterSection reply"};
  return game::CompareReEntry(d.Rt(), *reply, allowed);
}

}  // namespace driver
