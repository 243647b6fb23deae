#pragma once
#include <map>

#include "server/GameServer.h"

namespace server {

// "BuyShop" serves several shops told apart by its "type" field (the diamond
// item shop, the medal shop...). Each shop adds its own type here; a type no
// shop has added is refused with 801.
class BuyShopRouter {
 public:
  void Add(int type, Handler handler) { byType_[type] = std::move(handler); }
  Reply Dispatch(RequestContext& ctx) const;

 private:
  std::map<int, Handler> byType_;
};

}  // namespace server
