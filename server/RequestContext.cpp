#include "server/RequestContext.h"

namespace server {

RequestContext::RequestContext(const Request& r, ServerState& s, int64_t now)
    : request(r), state(s), nowMillis(now), random(s.Random()), account_(s.PeekAccountOf(r)) {
  // Peeked, not found: the store marks an entry for saving only when a handler asks to change it.
  if (account_ && account_->section != 0)
    player_ = const_cast<Json*>(s.Sections().Peek(account_->uid, account_->section));
}

Account* RequestContext::EditAccount() { return account_ ? state.FindAccount(account_->uid) : nullptr; }

Json* RequestContext::Player() {
  if (!player_) return nullptr;
  return state.Sections().Find(account_->uid, account_->section);
}

void RequestContext::Enter(int64_t section) {
  Account* a = EditAccount();
  if (!a) return;
  a->section = section;
  player_ = const_cast<Json*>(state.Sections().Peek(a->uid, section));
}

}  // namespace server
