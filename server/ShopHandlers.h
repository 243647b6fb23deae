#pragma once
#include <memory>

#include "server/BuyShopRouter.h"
#include "server/GameServer.h"

namespace server {

// Registers "BuyShop" and returns the router the shops add their types to.
std::shared_ptr<BuyShopRouter> RegisterShopHandlers(GameServer& server);

}  // namespace server
