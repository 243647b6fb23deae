#include "tests/driver/ReloadEquivalence.h"

#include <memory>
#include <optional>

#include "tests/driver/Driver.h"

namespace driver {

std::vector<std::string> CheckReloadEquivalence(Driver& d, const Divergences& allowed) {
  // Shared with the reply function, which outlives this call when the reply
  // comes after the wait is given up.
  auto reply = std::make_shared<std::optional<std::string>>();
  std::string error;
  if (!game::SendReEntry(d.Rt(), [reply](std::string r) { *reply = std::move(r); }, &error)) return {error};
  if (!d.RunUntil([&] { return reply->has_value(); })) return {"re-entry: no EnterSection reply"};
  return game::CompareReEntry(d.Rt(), **reply, allowed);
}

}  // namespace driver
