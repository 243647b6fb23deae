/*
 * Joins one to three draws from the first list, repeats allowed, and closes with one from the
 * second.
 */
#include "server/rules/Names.h"

#include "server/rules/Draws.h"

namespace server {

std::string GeneratedName(host::RandomSource& random) {
  std::string name = PickFrom(kNameFirsts, random);
  const int64_t extra = Between(0, 2, random);
  for (int64_t i = 0; i < extra; ++i) name += PickFrom(kNameFirsts, random);
  name += PickFrom(kNameLasts, random);
  return name;
}

}  // namespace server
