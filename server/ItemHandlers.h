#pragma once
// The item and summon requests of the section server: the diamond shop's
// batch purchase, using an item from the bag, the bag expansion, summons,
// and the claim of a kept mail. Each applies to the stored player state the
// same costs and grants the client applies to its copy; every random outcome
// (summoned monsters, scroll monsters, magic-box contents) comes from the
// server's seeded source.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/loop/RandomSource.h"
#include "server/GameServer.h"
#include "server/BuyShopRouter.h"

namespace server {

// The draw tables the server keeps beside the client's: the summon pools
// (rows of one pool by paid amount and by the number of summons made) and
// the magic boxes' contents. Read once from <dataRoot>/Excel.
struct SummonPools {
  struct PoolRow {
    int64_t pool = 0;
    double chargeAmount = 0;
    int64_t startNum = 0, endNum = -1;  // -1: open upper bound
    bool bonus = false;
    std::vector<int64_t> libraries;
    std::vector<double> weights;
  };
  std::vector<PoolRow> rows;
  std::map<int64_t, std::vector<std::pair<int64_t, int64_t>>> chests;  // box id -> (item, count) entries

  static SummonPools Load(const std::string& dataRoot, std::string* error);
  // The row of the pool for a player who has paid `amount` and made `count`
  // summons of it: among the non-bonus rows whose range holds the count, the
  // one with the highest amount not above what was paid. Null when none.
  const PoolRow* RowFor(int64_t pool, double amount, int64_t count) const;
};

// Index of a weighted pick (weights <= 0 never win); -1 when none can.
int64_t PickWeighted(const std::vector<double>& weights, host::RandomSource& random);

//  BuyShop type 1  userID, id (diamond-shop row), num >= 1 -> 200; 811 diamonds short; 801 bad row or count
//  UseProp         userID, prop, num >= 1 -> 200 (+ "role" for a scroll, "ID"/"num" for a magic box;
//                  rice rolls add tower stamina);
//                  801 not held or not usable; 825 roster full (scroll)
//  UpBackPack      userID -> 200; 811 diamonds short; 801 the size has no price row
//  GetToyEgg       userID, num (1 or 10 for type 2, 1 for type 1), type (2 diamonds, 1 gold)
//                  -> 200, "role" [records], "game"; 811/814 short; 825 roster full; 801 bad input
//  Mail a=1        userID, mailID -> 200 and one member per mail (the hub progress)
//  Mail a=3        userID, mailID -> 200 (+ "role" for a monster mail); 801 no such mail; 825; 823
//  Mail            801 unknown user or another "a"
void RegisterItemHandlers(GameServer& server, BuyShopRouter& shops, const std::string& dataRoot);

}  // namespace server
