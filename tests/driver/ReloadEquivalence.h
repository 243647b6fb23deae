#pragma once
// Reload equivalence for the tests: the comparison lives with the logic
// (Logic/PlayerStateCompare.h), shared with the console client; the driver
// plays the re-entry on its own clock.
#include <string>
#include <vector>

#include "Logic/PlayerStateCompare.h"

namespace driver {

class Driver;

using game::BothNumbers;
using game::ComparePlayerState;
using game::Divergence;
using game::Divergences;
using game::KnownDivergences;
using game::ZeroOrAbsent;

// Sends "EnterSection" for the chosen section as the section screen does,
// with no screen behind it, so nothing on screen changes; parses the reply
// with the section screen's own reader into a fresh store and compares it
// with the client's copy. A failed re-entry is one difference.
std::vector<std::string> CheckReloadEquivalence(Driver& d, const Divergences& allowed = KnownDivergences());

}  // namespace driver
