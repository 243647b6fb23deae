// Numbers in a stored state that lie outside every integer (a hand-edited
// record, a prepared player's file) are read as nothing: the requests that
// reach them answer as for an empty field instead of casting them.
#include <gtest/gtest.h>

#include "Common/define.h"
#include "tests/server/OnePlayerServer.h"

namespace {

using server::Json;

class StoredNumbers : public server_test::OnePlayerServer {};

TEST_F(StoredNumbers, FiguresOutsideEveryIntegerReadAsNothing) {
  Json state = server_test::RichState();
  auto game = server::Split(state["game"].get<std::string>(), ';');
  game[game::UserGameData::GuaJiLimit] = "1e300";  // the idle bag's cap
  state["game"] = server::Join(game, ';');
  state["stone"] = Json{{"1e300", 3}, {"4001", 2}};
  state["timer"] = Json{{"chapter", "3"}, {"timer", "313"}, {"t", "0"}, {"f", "0"}};
  ASSERT_NO_FATAL_FAILURE(NewPlayer("numbers01", state));
  // An hour of idle time: the accrual reads the cap, the claim the stacks.
  Wait(3600);
  const Entry again = Reenter();
  EXPECT_EQ(again.state.value("result", ""), "200");
  EXPECT_EQ(Result(Call("GetTimerResult", "&warID=313")), "200");
  const Json stored = Stored();
  EXPECT_EQ(stored["stone"]["1e300"], 3);
  EXPECT_EQ(stored["stone"]["4001"], 2);
}

}  // namespace
