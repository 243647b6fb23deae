#pragma once
// The large roster the monster-screen benchmarks list: the leader plus
// monsters 2..n whose species, levels and classes vary so the comparators
// see every key, in squad s1 and on the first chapter.
#include <string>
#include <string_view>

#include "Logic/GameDataManager.h"

namespace bench {

inline game::PlayerStateLoad MonsterRoster(int monsters, std::string_view heroLimit) {
  game::PlayerStateLoad load;
  load.game = "魔王;1;1200;100;5000;30;10;0;1;0;0;50;20;0;" + std::string(heroLimit) + ";60;0;3;7;,1";
  load.squadDefault = "s1";
  load.s1 = "1;2;3;4;5";
  load.role = {"1;12003;5;2;0;1;0;1;0;0;0;0;0"};
  for (int i = 2; i <= monsters; ++i) {
    const int species = 10001 + (i * 37) % 200;
    load.role.push_back(std::to_string(i) + ";" + std::to_string(species) + ";" + std::to_string(1 + i % 30) + ";" +
                        std::to_string(1 + i % 10) + ";0;1;" + std::to_string(i % 5) + ";0;0;0;0;0;0");
  }
  load.chapter = {{"1", "1213;0"}};
  load.idleChapter = "1";
  load.idleWarId = "111";
  load.idleTime = "0";
  load.idleFirst = "1";
  return load;
}

}  // namespace bench
