#pragma once
#include <cstdint>
#include <string>

#include "host/loop/RandomSource.h"
#include "server/Message.h"
#include "server/ServerState.h"

namespace server {

// What one request is about, resolved by the dispatcher once before any
// handler runs: who asks, the section that player entered last (kept with
// the account, so it outlives a restart), the player's state there, the
// server's time for the whole request and the server's one seeded random
// source. Every handler works from this and from nothing else of its own:
// no handler reads the wall clock or works out the section by itself.
//
// The account and the player state are looked up without marking them for
// saving: a handler that changes one goes through EditAccount or Player,
// which mark it (a request that only reads costs no comparison with the
// file at its end).
struct RequestContext {
  RequestContext(const Request& r, ServerState& s, int64_t now);

  const Request& request;
  ServerState& state;
  // Milliseconds since the epoch (UTC) from the server's one clock, read
  // once: every rule of the request sees the same instant.
  const int64_t nowMillis;
  host::RandomSource& random;

  const std::string& Function() const { return request.function; }
  // The account named by "userID"; null when it names none (Login, addUser).
  const Account* Who() const { return account_; }
  int64_t Uid() const { return account_ ? account_->uid : 0; }
  // The same account for changing: marked for saving at the request's end.
  Account* EditAccount();
  // The section the player entered last; 0 none.
  int64_t Section() const { return account_ ? account_->section : 0; }
  // The player's state in that section, for reading; null when there is none.
  const Json* PeekPlayer() const { return player_; }
  // The same for changing: marked for saving at the request's end.
  Json* Player();
  // Makes the section the one entered last (EnterSection, a new role).
  void Enter(int64_t section);

  int64_t NowSeconds() const { return nowMillis / 1000; }
  // "<id>|{"result":"<code>"}" of the request's function.
  Reply Result(const std::string& code) const { return state.Result(request.function, code); }
  void Log(const std::string& line) const { state.Log(line); }

 private:
  const Account* account_ = nullptr;
  Json* player_ = nullptr;
};

}  // namespace server
