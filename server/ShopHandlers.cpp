/*
 * Sends each BuyShop request through one router that the registered handler and the caller share,
 * keeping it alive.
 */
#include "server/ShopHandlers.h"

#include "server/Vocabulary.h"

namespace server {

std::shared_ptr<BuyShopRouter> RegisterShopHandlers(GameServer& server) {
  auto router = std::make_shared<BuyShopRouter>();
  server.RegisterHandler("BuyShop", [router](RequestContext& ctx) { return router->Dispatch(ctx); });
  return router;
}

}  // namespace server
