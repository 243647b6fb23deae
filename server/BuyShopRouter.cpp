/*
 * Hands each shop request to the handler stored under its type number and refuses one that matches
 * none.
 */
#include "server/BuyShopRouter.h"

#include <charconv>

#include "server/Vocabulary.h"

namespace server {

Reply BuyShopRouter::Dispatch(RequestContext& ctx) const {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const std::string& text = r.Param("type");
  int type = 0;
  // The whole text must be a number: "3x", " 3" and "" find no handler.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), type);
  auto it = byType_.end();
  if (ec == std::errc() && end == text.data() + text.size()) it = byType_.find(type);
  if (it == byType_.end()) return s.Result(r.function, kResultInvalidInput);
  return it->second(ctx);
}

}  // namespace server
