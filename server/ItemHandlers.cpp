/*
 * Serves shop purchases, item uses, bag expansion, summons and mail claims against the stored
 * player state. A changing handler gets the state through StateOf, refuses bad input, short funds
 * or a full roster or bag, then applies costs and grants, and answers through Ok. The checks must
 * stay ahead of the changes, because nothing here undoes a half-applied request. Random results
 * use the server's one random source, so adding or reordering draws changes the outcomes that
 * follow. The summon and chest tables are loaded at registration and shared read-only by the
 * handlers that draw from them.
 */
#include "server/ItemHandlers.h"

#include <cmath>
#include <fstream>

#include "Common/define.h"
#include "Logic/ExcelManager.h"
#include "server/GalleryRules.h"
#include "server/JsonText.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Draws.h"
#include "server/rules/Tower.h"
#include "server/rules/Grants.h"

namespace server {

namespace {

constexpr const char* kDiamondShort = "811";
constexpr const char* kGoldShort = "814";
constexpr const char* kBagFull = "823";
constexpr const char* kRosterFull = "825";
// Also bounds the work of one request: using magic boxes rolls once per box, so at most 9999
// times.
constexpr int64_t kMaxBatch = 9999;  // purchases or uses in one request
constexpr int64_t kDiamondOne = game::Diamond_One_Summon_Price;
constexpr int64_t kDiamondTen = game::Diamond_Ten_Summon_Price;
constexpr int64_t kGoldInit = game::Init_Gold_Summon_Price;
constexpr const char* kDiamondEggs = "diamondEggs";  // state key: diamond summons made (not read by the client)

// Gives one number per part of the list, in order, so that a library list and its weight list
// still match by index.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  for (const std::string& p : Split(text, ';')) out.push_back(Number(p));
  return out;
}

// Gives the parameter as a whole number from 1 to kMaxBatch. Missing, malformed, zero, negative or
// larger values all come back as nullopt, which the callers answer with kResultInvalidInput.
std::optional<int64_t> Count(const Request& r, const char* key) {
  auto n = WholeNumber(r.Param(key));
  if (!n || *n < 1 || *n > kMaxBatch) return std::nullopt;
  return n;
}

// Returns null in two cases that the callers tell apart by *who: a null account is an unknown
// user, while a set account with a null state means the user has no data in the section. *who is
// written on both paths, so it can be read after a failure.
Json* StateOf(RequestContext& ctx, const Account** who) {
  *who = ctx.Who();
  return *who ? ctx.Player() : nullptr;
}

// Sets "result" last, over whatever the body holds under that key, so handlers fill in only their
// own members.
Reply Ok(ServerState& s, const std::string& function, Json body) {
  body["result"] = kResultOk;
  return Reply{s.IdFor(function), body.dump()};
}

// Repairs as it reads: a missing or non-array "role" is replaced by an empty array in the stored
// state. RosterSize goes through here, so it needs a mutable state too and counts a new player as
// 0.
Json& Roles(Json& state) {
  Json& roles = state["role"];
  if (!roles.is_array()) roles = Json::array();
  return roles;
}

size_t RosterSize(Json& state) { return Roles(state).size(); }

// The monsters of a library that the tables know.
std::vector<int64_t> LibraryStock(const ServerState& s, int64_t library) {
  // An unknown library gives an empty list, and ids missing from the role table are left out.
  // DrawMonster relies on both to keep a draw from landing on something that cannot be granted.
  std::vector<int64_t> out;
  const auto& t = s.Tables();
  auto stock = t.GetExcel_Gacha_Library(game::ExcelId(library), "stock");
  if (!stock) return out;
  for (const std::string& p : Split(std::string(*stock), ';'))
    if (auto id = WholeNumber(p); id && t.GetExcel_role(game::ExcelId(*id), "MonsterId")) out.push_back(*id);
  return out;
}

// One monster from weighted libraries; libraries with no known monster drop out of the draw.
std::optional<int64_t> DrawMonster(ServerState& s, const std::vector<int64_t>& libraries, std::vector<double> weights) {
  // The weight list is made as long as the library list: surplus weights are cut, and a library
  // without a weight gets 0 and cannot be drawn.
  weights.resize(libraries.size(), 0);
  std::vector<std::vector<int64_t>> stocks;
  for (size_t i = 0; i < libraries.size(); ++i) {
    stocks.push_back(LibraryStock(s, libraries[i]));
    // Zeroing the weight, not removing the library, keeps the indexes of libraries, stocks and
    // weights aligned. The other libraries then share the whole draw: weights 50;30;20 with an
    // empty first stock act as 30 to 20.
    if (stocks.back().empty()) weights[i] = 0;
  }
  const int64_t pick = PickWeighted(weights, s.Random());
  if (pick < 0) return std::nullopt;
  const auto& stock = stocks[static_cast<size_t>(pick)];
  // The stock cannot be empty here, since an empty one had its weight set to 0 and PickWeighted
  // passes over zero weights.
  return PickFrom(stock, s.Random());
}

// Units held in the idle bag (items of bag group 1), as the client counts them.
double IdleUnits(const ServerState& s, const Json& state) {
  // Adds up amounts, not kinds: 3 of one item and 4 of another count as 7 units. Items whose Group
  // is not "1" take no room, and a map missing from the state counts as 0.
  double n = 0;
  for (const char* map : {"expbook", "goldbook", "reel", "magicbox", "stone", "prop"}) {
    auto it = state.find(map);
    if (it == state.end() || !it->is_object()) continue;
    for (auto e = it->begin(); e != it->end(); ++e)
      if (s.Tables().GetExcel_GameProp(game::ExcelId(e.key()), "Group").value_or("") == "1")
        n += Number(TextOf(e.value()));
  }
  return n;
}

// Only rows with a CostCoin of 300 pass, because the price is always taken from the diamonds.
// Price and item amount both scale with num: a row of CostNum 60 and ItemNum 5 bought 3 times
// costs 180 and grants 15.
Reply BuyRmbShop(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = nullptr;
  Json* state = StateOf(ctx, &who);
  if (!state) return s.Result(r.function, who ? kResultNoSectionData : kResultInvalidInput);
  auto n = Count(r, "num");
  if (!n) return s.Result(r.function, kResultInvalidInput);
  const game::ExcelRow* row = nullptr;
  for (const game::ExcelRow* e : s.Tables().GetExcel_RMBShopList())
    if (e->Get("Id").value_or("") == r.Param("id")) row = e;
  if (!row || Number(std::string(row->Get("CostCoin").value_or(""))) != 300)
    return s.Result(r.function, kResultInvalidInput);
  const double price = Number(std::string(row->Get("CostNum").value_or(""))) * static_cast<double>(*n);
  const double items = Number(std::string(row->Get("ItemNum").value_or(""))) * static_cast<double>(*n);
  if (GameValue(*state, kDiamond) < price) return s.Result(r.function, kDiamondShort);
  SetGameValue(*state, kDiamond, GameValue(*state, kDiamond) - price);
  GrantItem({s, who->uid, who->section, *state}, std::string(row->Get("Item").value_or("")), NumberText(items));
  return Ok(s, r.function, Json::object());
}

// Picks the effect by the kind of item id, applies it, and takes the used items away at the end.
// One check up front covers every kind: the id and count must parse, the player must hold at least
// that many, and the item's Uselimit must be "1".
Reply UseProp(RequestContext& ctx, const SummonPools& pools) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = nullptr;
  Json* state = StateOf(ctx, &who);
  if (!state) return s.Result(r.function, who ? kResultNoSectionData : kResultInvalidInput);
  auto id = WholeNumber(r.Param("prop"));
  auto n = Count(r, "num");
  if (!id || !n || ItemCount(*state, *id) < static_cast<double>(*n) ||
      s.Tables().GetExcel_GameProp(game::ExcelId(*id), "Uselimit").value_or("") != "1")
    return s.Result(r.function, kResultInvalidInput);
  Json body = Json::object();
  const double k = static_cast<double>(*n);
  if (game::IsReelId(*id)) {
    // A scroll is used one at a time, since the reply carries a single role record and the roster
    // check below makes room for just one monster.
    if (*n != 1) return s.Result(r.function, kResultInvalidInput);
    if (static_cast<double>(RosterSize(*state)) >= GameValue(*state, kHeroLimit))
      return s.Result(r.function, kRosterFull);
    auto libs = s.Tables().GetExcel_Reel(game::ExcelId(*id), "Library");
    auto weights = s.Tables().GetExcel_Reel(game::ExcelId(*id), "Weight");
    std::vector<int64_t> libraries;
    for (double v : Numbers(std::string(libs.value_or("")))) libraries.push_back(IntegerIn(v));
    auto monster = DrawMonster(s, libraries, Numbers(std::string(weights.value_or(""))));
    if (!monster) {
      // Logged because the fault lies in the tables, not in the request. The scroll is still in
      // the bag at this point, as the deduction comes after all the branches.
      s.Log("UseProp: scroll " + std::to_string(*id) + " draws from no known monster");
      return s.Result(r.function, kResultInvalidInput);
    }
    Granted got;
    GrantItem({s, who->uid, who->section, *state}, *monster, 1, &got);
    body["role"] = got.roles.empty() ? Json("") : got.roles[0];
  } else if (game::IsExpBookId(*id) || game::IsGoldBookId(*id)) {
    // TransNum is the yield of one book, so 4 books of 500 grant 2000 experience or gold in a
    // single grant.
    const double each = Number(std::string(s.Tables().GetExcel_PropUse(game::ExcelId(*id), "TransNum").value_or("")));
    GrantItem({s, who->uid, who->section, *state}, game::IsExpBookId(*id) ? game::Item_Experience : game::Item_Gold,
              IntegerIn(each * k));
  } else if (game::IsMagicBoxId(*id)) {
    // Rolls are summed per item before granting, and order remembers when each item first
    // appeared. Rolls of 7 x2, 9 x1 and 7 x2 give "ID" 7;9 and "num" 4;1, so the two lists match
    // by position.
    std::map<int64_t, int64_t> got;
    std::vector<int64_t> order;
    auto it = pools.chests.find(*id);
    for (int64_t i = 0; it != pools.chests.end() && !it->second.empty() && i < *n; ++i) {
      const auto& [item, count] = PickFrom(it->second, s.Random());
      if (!got.count(item)) order.push_back(item);
      got[item] += count;
    }
    std::string ids, nums;
    for (int64_t item : order) {
      GrantItem({s, who->uid, who->section, *state}, item, got[item]);
      ids += (ids.empty() ? "" : ";") + std::to_string(item);
      nums += (nums.empty() ? "" : ";") + std::to_string(got[item]);
    }
    body["ID"] = ids;
    body["num"] = nums;
  } else if (*id == game::RICEROLL_ID) {
    // Rice rolls refill the tower stamina, past its limit too.
    TowerProgress& t = s.Towers().Of(who->uid, who->section);
    // Settled to the request's time first, then topped up, so the grant is added to an up-to-date
    // tower record.
    SettleTower(t, *state, ctx.NowSeconds());
    const double each = Number(std::string(s.Tables().GetExcel_PropUse(game::ExcelId(*id), "TransNum").value_or("")));
    GrantTowerItem(t, game::Item_VitPoint, IntegerIn(each * k));
  }
  // Reached only when no branch refused, so a refusal costs no items. The negative amount is what
  // takes them out of the bag.
  GrantToState(*state, std::to_string(*id), NumberText(-k));
  return Ok(s, r.function, std::move(body));
}

// The present bag size is itself the key of the price row: a size of 50 pays the Cost of row 50
// and becomes 55. The table must therefore have a row for each size in steps of 5 up to the last
// that may be expanded.
Reply UpBackPack(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = nullptr;
  Json* state = StateOf(ctx, &who);
  if (!state) return s.Result(r.function, who ? kResultNoSectionData : kResultInvalidInput);
  const double size = GameValue(*state, kBackPackLimit);
  auto cost = s.Tables().GetExcel_BagUnlock(game::ExcelId(size), "Cost");
  if (!cost) return s.Result(r.function, kResultInvalidInput);  // no expansion beyond the last row
  const double price = Number(std::string(*cost));
  if (GameValue(*state, kDiamond) < price) return s.Result(r.function, kDiamondShort);
  SetGameValue(*state, kDiamond, GameValue(*state, kDiamond) - price);
  SetGameValue(*state, kBackPackLimit, size + 5);
  return Ok(s, r.function, Json::object());
}

// Runs in the order price, roster room, draws, grants, payment. All monsters are drawn before the
// first is granted, so a failed draw in the middle of a ten-summon leaves neither monsters nor a
// charge behind.
Reply GetToyEgg(RequestContext& ctx, const SummonPools& pools) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = nullptr;
  Json* state = StateOf(ctx, &who);
  if (!state) return s.Result(r.function, who ? kResultNoSectionData : kResultInvalidInput);
  const std::string& type = r.Param("type");
  const std::string& num = r.Param("num");
  const bool diamond = type == "2";
  // Leaves just three valid pairs: type 2 with num 1 or 10, and type 1 with num 1. This is also
  // what makes the stoll below unable to throw.
  if (!(diamond && (num == "1" || num == "10")) && !(type == "1" && num == "1"))
    return s.Result(r.function, kResultInvalidInput);
  const int64_t n = diamond ? std::stoll(num) : 1;
  double price = 0;
  if (diamond) {
    price = n == 1 ? kDiamondOne : kDiamondTen;
    if (GameValue(*state, kDiamond) < price) return s.Result(r.function, kDiamondShort);
  } else {
    // The gold price doubles with every gold summon counted in kGetEggByGoldNum: after 3 of them
    // it is 8 times the initial price. The counter goes up only when a gold summon succeeds.
    price = static_cast<double>(kGoldInit) * std::pow(2.0, GameValue(*state, kGetEggByGoldNum));
    if (GameValue(*state, kGold) < price) return s.Result(r.function, kGoldShort);
  }
  // Same as roster + n > limit for whole numbers. With a limit of 50, ten summons pass at 40
  // monsters (49 >= 50 is false) and fill the roster exactly; at 41 they are refused.
  if (static_cast<double>(RosterSize(*state)) + static_cast<double>(n) - 1 >= GameValue(*state, kHeroLimit))
    return s.Result(r.function, kRosterFull);
  // Diamond summons draw from pool 1 by what the player has paid and how
  // many diamond summons came before; gold summons from pool 2.
  const double paid = GameValue(*state, kTotalRefund);
  int64_t made =
      diamond && state->contains(kDiamondEggs) ? IntegerIn(TextOf((*state)[kDiamondEggs])) : 0;
  std::vector<int64_t> drawn;
  for (int64_t i = 0; i < n; ++i) {
    // made + i counts the summons before this one, so each summon of a batch may fall in a
    // different row. With 5 made earlier, a batch of ten looks up counts 5 to 14. Gold summons
    // always look up count 0.
    const SummonPools::PoolRow* row = pools.RowFor(diamond ? 1 : 2, paid, diamond ? made + i : 0);
    auto monster = row ? DrawMonster(s, row->libraries, row->weights) : std::nullopt;
    if (!monster) {
      s.Log("GetToyEgg: no summon pool row for type " + type);
      return s.Result(r.function, kResultFailure);
    }
    drawn.push_back(*monster);
  }
  Granted got;
  for (int64_t m : drawn) GrantItem({s, who->uid, who->section, *state}, m, 1, &got);
  Json roles = std::move(got.roles);
  if (diamond) {
    SetGameValue(*state, kDiamond, GameValue(*state, kDiamond) - price);
    (*state)[kDiamondEggs] = made + n;
  } else {
    SetGameValue(*state, kGold, GameValue(*state, kGold) - price);
    SetGameValue(*state, kGetEggByGoldNum, GameValue(*state, kGetEggByGoldNum) + 1);
  }
  Json body = Json::object();
  body["role"] = std::move(roles);
  body["game"] = TextOf((*state)["game"]);
  return Ok(s, r.function, std::move(body));
}

// The mail list only reads: nothing it looks at is marked for saving.
Reply ListMail(RequestContext& ctx) {
  static const HubProgress kStart;
  const Account* who = ctx.Who();
  if (!who) return ctx.Result(kResultInvalidInput);
  // Find gives null for a user with no kept progress, and the list then shows the mails of a
  // default HubProgress.
  const HubProgress* kept = ctx.state.Hub().Find(who->uid);
  // "result" first, then the mails in their order.
  std::string body = "{\"result\":\"" + std::string(kResultOk) + "\"";
  for (const auto& [key, text] : (kept ? *kept : kStart).mails) {
    body += ',';
    AppendJsonString(&body, key);
    body += ':';
    AppendJsonString(&body, text);
  }
  body += "}";
  return Reply{ctx.state.IdFor(ctx.Function()), std::move(body)};
}

// Finds the mail by its first field, checks that the reward fits, grants it, and only then erases
// the mail. Every refusal leaves the mail in place, so the player can claim it again after making
// room. The mails belong to the account, while the reward goes to the state of its current
// section.
Reply ClaimMail(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = nullptr;
  Json* state = StateOf(ctx, &who);
  if (!state) return s.Result(r.function, who ? kResultNoSectionData : kResultInvalidInput);
  HubProgress& hub = s.Hub().Of(who->uid);
  auto mail = hub.mails.end();
  for (auto it = hub.mails.begin(); it != hub.mails.end(); ++it) {
    // A mail is "^"-separated text: field 0 is the id that mailID must equal, field 3 the reward
    // id and field 4 the count. If two mails shared an id, the later one would be taken.
    auto f = Split(it->second, '^');
    if (!f.empty() && f[0] == r.Param("mailID")) mail = it;
  }
  if (mail == hub.mails.end()) return s.Result(r.function, kResultInvalidInput);
  auto f = Split(mail->second, '^');
  auto reward = f.size() >= 5 ? WholeNumber(f[3]) : std::nullopt;
  auto count = f.size() >= 5 ? WholeNumber(f[4]) : std::nullopt;
  if (!reward || !count || *count > 2'147'483'647) {
    s.Log("Mail: mail " + r.Param("mailID") + " of user " + std::to_string(who->uid) + " is malformed");
    return s.Result(r.function, kResultInvalidInput);
  }
  Json body = Json::object();
  const GrantKind kind = GrantKindOf(*reward);
  if (kind == GrantKind::Monster) {
    // The whole count must fit: at a limit of 50, 48 monsters leave room for a mail of 2 but not
    // of 3.
    if (static_cast<double>(RosterSize(*state) + static_cast<size_t>(*count)) > GameValue(*state, kHeroLimit))
      return s.Result(r.function, kRosterFull);
  } else {
    // The bag limit applies only to items that IdleUnits counts; other rewards are granted however
    // full the bag is.
    const bool idle = s.Tables().GetExcel_GameProp(game::ExcelId(*reward), "Group").value_or("") == "1";
    if (idle && GameValue(*state, kBackPackLimit) < IdleUnits(s, *state) + static_cast<double>(*count))
      return s.Result(r.function, kBagFull);
  }
  Granted got;
  if (!GrantItem({s, who->uid, who->section, *state}, *reward, *count, &got)) {
    s.Log("Mail: mail " + r.Param("mailID") + " of user " + std::to_string(who->uid) + " grants nothing");
    return s.Result(r.function, kResultInvalidInput);
  }
  if (kind == GrantKind::Monster) body["role"] = std::move(got.roles);
  hub.mails.erase(mail);
  return Ok(s, r.function, std::move(body));
}

}  // namespace

// Walks the weights, subtracting each from a point drawn between 0 and the total. With weights 0,
// 3, 1 and a draw of 3.5, index 1 leaves 0.5, which is below 1, so index 2 wins. NaN and infinite
// weights are skipped in both loops, which must agree on what counts.
int64_t PickWeighted(const std::vector<double>& weights, host::RandomSource& random) {
  double total = 0;
  for (double w : weights)
    if (w > 0 && std::isfinite(w)) total += w;
  if (total <= 0) return -1;
  double x = random.Real(0, total);
  int64_t last = -1;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (!(weights[i] > 0) || !std::isfinite(weights[i])) continue;
    last = static_cast<int64_t>(i);
    if (x < weights[i]) return last;
    x -= weights[i];
  }
  // Reached when the draw equals the total or rounding leaves a small rest; the last index with a
  // usable weight wins then.
  return last;
}

// Fills the pools from two files of one JSON object per line. Blank lines and lines that do not
// parse to an object are skipped. An unreadable file leaves its part empty and sets *error; if
// both fail, the second message replaces the first.
SummonPools SummonPools::Load(const std::string& dataRoot, std::string* error) {
  SummonPools p;
  auto lines = [&](const std::string& file, auto&& take) {
    std::ifstream in(dataRoot + "/Excel/" + file);
    if (!in) {
      if (error) *error = "cannot read " + file;
      return;
    }
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      Json j = Json::parse(line, nullptr, false);
      if (j.is_object()) take(j);
    }
  };
  // An absent key reads as an empty string, so the rows below need no separate checks for missing
  // members.
  auto text = [](const Json& j, const char* k) { return j.contains(k) ? TextOf(j[k]) : std::string(); };
  lines("Excel_Gacha.jsonl", [&](const Json& j) {
    PoolRow row;
    row.pool = IntegerIn(text(j, "Gachapond"));
    row.chargeAmount = Number(text(j, "ChargeAmount"));
    row.startNum = IntegerIn(text(j, "StartNum"));
    row.endNum = IntegerIn(text(j, "EndNum"));
    row.bonus = text(j, "Bonus") == "1";
    for (double v : Numbers(text(j, "Library"))) row.libraries.push_back(IntegerIn(v));
    row.weights = Numbers(text(j, "weight"));
    p.rows.push_back(std::move(row));
  });
  lines("Excel_Chest_Library.jsonl", [&](const Json& j) {
    auto& entries = p.chests[IntegerIn(text(j, "ID"))];
    // Stock is a list of item:count pairs: "101:2;305:1" becomes (101, 2) and (305, 1). Entries of
    // another shape are dropped, and lines with the same ID add to one box.
    for (const std::string& e : Split(text(j, "stock"), ';')) {
      auto parts = Split(e, ':');
      auto item = parts.size() == 2 ? WholeNumber(parts[0]) : std::nullopt;
      auto count = parts.size() == 2 ? WholeNumber(parts[1]) : std::nullopt;
      if (item && count) entries.emplace_back(*item, *count);
    }
  });
  return p;
}

// Both ends of the count range are inclusive. With rows at 0, 30 and 100 and a paid amount of 50,
// the row at 30 wins. Between equal amounts the earlier row in the file stays, as the comparison
// is strict.
const SummonPools::PoolRow* SummonPools::RowFor(int64_t pool, double amount, int64_t count) const {
  const PoolRow* best = nullptr;
  for (const PoolRow& r : rows) {
    if (r.pool != pool || r.bonus || r.chargeAmount > amount || count < r.startNum) continue;
    if (r.endNum != -1 && count > r.endNum) continue;
    if (!best || r.chargeAmount > best->chargeAmount) best = &r;
  }
  return best;
}

void RegisterItemHandlers(GameServer& server, BuyShopRouter& shops, const std::string& dataRoot) {
  std::string error;
  // The handlers capture this pointer by value, so the tables live as long as the handlers that
  // use them.
  auto pools = std::make_shared<const SummonPools>(SummonPools::Load(dataRoot, &error));
  // A missing table file is logged but does not stop registration, so requests that need no pools
  // still work.
  if (!error.empty()) server.WithState([&](ServerState& s) { s.Log("item handlers: " + error); });
  shops.Add(game::BuyShopType::RmbShop, [](RequestContext& ctx) { return BuyRmbShop(ctx); });
  server.RegisterHandler("UseProp", [pools](RequestContext& ctx) { return UseProp(ctx, *pools); });
  server.RegisterHandler("UpBackPack", [](RequestContext& ctx) { return UpBackPack(ctx); });
  server.RegisterHandler("GetToyEgg", [pools](RequestContext& ctx) { return GetToyEgg(ctx, *pools); });
  // One function: a=1 lists the mails, a=3 claims one.
  server.RegisterHandler("Mail", [](RequestContext& ctx) {
    const std::string& a = ctx.request.Param("a");
    if (a == "1") return ListMail(ctx);
    if (a == "3") return ClaimMail(ctx);
    return ctx.Result(kResultInvalidInput);
  });
}

}  // namespace server
