// The local server's gallery: each owned species once, exact ids.
#include <gtest/gtest.h>

#include "server/GalleryRules.h"

namespace {

TEST(ServerGallery, RecordsEachSpeciesOnceAndLeavesOddStatesAlone) {
  struct Case {
    const char* state;
    const char* id;
    bool added;
    const char* gallery;  // nullptr: the state is unchanged
  };
  const Case cases[] = {
      {R"({"gallery":"12003;10001"})", "10004", true, "12003;10001;10004"},
      {R"({"gallery":"12003;10001"})", "10001", false, "12003;10001"},
      {R"({"gallery":"12003;10001"})", "1000", true, "12003;10001;1000"},  // 1000 is not 10001
      {R"({"gallery":""})", "10002", true, "10002"},
      {R"({})", "11082", true, "11082"},
      {R"({"gallery":"10082"})", "11082", true, "10082;11082"},  // a variant is its own species
      {R"({"gallery":7})", "10002", false, nullptr},
      {R"({"gallery":"1"})", "x;2", false, nullptr},
  };
  for (const Case& c : cases) {
    server::Json state = server::Json::parse(c.state);
    const server::Json before = state;
    const bool added = server::RecordGallerySpecies(state, c.id);
    EXPECT_EQ(added, c.added) << c.state << " " << c.id;
    if (c.gallery) {
      EXPECT_EQ(state["gallery"], c.gallery) << c.state << " " << c.id;
    } else {
      EXPECT_EQ(state, before) << c.state << " " << c.id;
    }
  }
}

}  // namespace
