/*
 * Lists the differences between two player-state stores as readable lines, leaving out those that
 * a divergence rule allows. ComparePlayerState passes one Comparer through a helper for each part
 * of the state; the helpers pair up records and hand each pair to it, and it applies Same first
 * and the rules second. CompareReEntry fills a second store from an EnterSection reply and
 * compares the client's store with it, so SendReEntry has to run first to obtain that reply. The
 * client's store is only read here, never changed.
 */
#include "Logic/PlayerStateCompare.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "Common/NetConst.h"
#include "Common/functions.h"
#include "Controller/SelServerCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

// Texts count when they parse as a number, so 500 against "480" passes. The presence check comes
// before text(), which makes an absent value fail rather than be read.
bool BothNumbers(const Value& client, const Value& server) {
  auto number = [](const Value& v) { return v.isNumber() || (v.present() && host::ParseDouble(v.text())); };
  return number(client) && number(server);
}

// BothNumbers(v, v) serves as a test of one value. The text "0" counts as zero, an unparsable text
// does not; 0 against 3 is refused.
bool ZeroOrAbsent(const Value& client, const Value& server) {
  auto zero = [](const Value& v) { return !v.present() || (BothNumbers(v, v) && v.num() == 0); };
  return zero(client) && zero(server);
}

namespace {

// One direction only: client 3 with server 5 is allowed, client 5 with server 3 is reported.
bool ServerAhead(const Value& client, const Value& server) {
  return BothNumbers(client, server) && server.num() >= client.num();
}

// The client's gallery (a sorted ";" list) is part of the server's.
bool GalleryBehind(const Value& client, const Value& server) {
  std::set<std::string> have;
  // Only ids missing on the server count: client "1001;1003" passes against server
  // "1001;1002;1003", while the reverse fails on 1002.
  for (const std::string& id : FormatTab(server.text(), ';')) have.insert(id);
  for (const std::string& id : FormatTab(client.text(), ';'))
    if (!have.count(id)) return false;
  return true;
}

}  // namespace

const Divergences& KnownDivergences() {
  // Built on the first call and kept until the program ends, so callers may hold the reference, as
  // Comparer does.
  static const Divergences rules = {
      // The idle clock counts on the client every second; the server settles
      // the same counters by its own clock, so between the last tick and the
      // re-entry the two differ by the seconds in between.
      {"UserGameData.Gold", "idle clock: gold credited per tick on the client", BothNumbers},
      {"UserGameData.Experience", "idle clock: experience credited per tick on the client", BothNumbers},
      {"CurIdlePonit.IdleRun", "idle clock: seconds counted per tick on the client", BothNumbers},
      {"CurIdlePonit.RewardRun", "idle clock: seconds counted per tick on the client", BothNumbers},
      // The server stamps the idle point with the time it last counted it up
      // (every idle request and every entry); the client keeps the stamp it got.
      {"CurIdlePonit.CurTime", "idle clock: the server's counting stamp moves at each entry", BothNumbers},
      // The server files the progress each lesson's request marker reports;
      // the client keeps the value it loaded until the next entry.
      {"UserGameData.LearningPhase", "guide progress: filed by the server from lesson markers", ServerAhead},
      // A stack spent to 0 stays in the client's list; the server may drop it.
      {"Item.*", "a spent stack: 0 on one side, none on the other", ZeroOrAbsent},
      // The server records every species it grants; the client only those
      // whose card has opened (a skipped reveal opens none).
      {"Gallery", "species granted whose card never opened: the server's list holds the client's", GalleryBehind},
  };
  return rules;
}

namespace {

// Matches from left to right, remembering the last '*' (star) and the text position up to which it
// has swallowed (mark). "Item.*" covers "Item.ItemProp.5001", but without a star the whole path
// has to be equal.
bool Glob(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p, ++t;
    } else if (star != std::string_view::npos) {
      // Mismatch after a star: let that star swallow one more character and try again right behind
      // it. Going back to the last star is enough, since an earlier one gains nothing by taking
      // more.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Equal as stored, or as numbers when both read fully as numbers (the client
// writes numbers where the server sent texts: 500 and "500" agree, "2.5" and 2 do not).
bool Same(const Value& a, const Value& b) {
  // An absent value differs even from 0 here; forgiving that is left to a rule such as
  // ZeroOrAbsent.
  if (a.present() != b.present()) return false;
  if (!a.present()) return true;
  const std::string* ta = a.textPtr();
  const std::string* tb = b.textPtr();
  // Texts are compared before any parsing, so equal texts that are no numbers still agree.
  if (ta && tb && *ta == *tb) return true;
  auto number = [](const Value& v) -> std::optional<double> {
    if (v.isNumber()) return v.num();
    return host::ParseDouble(*v.textPtr());
  };
  auto na = number(a), nb = number(b);
  // An exact comparison without tolerance; when either side fails to parse, the pair differs.
  return na && nb && *na == *nb;
}

// The marker keeps an absent value apart from an empty text in the report.
std::string Show(const Value& v) { return v.present() ? v.text() : std::string("<none>"); }

std::string Show(const ValueList& l) {
  std::string out = "[";
  for (size_t i = 0; i < l.size(); ++i) out += (i ? "," : "") + Show(l[i]);
  return out + "]";
}

// A UCID or an item id as one key whatever its form ("1003", 1003, "01003").
std::string Key(const Value& v) {
  // Both sides must build their keys here, or one record would show up as two. A value that is no
  // whole number keeps its own text as key.
  if (auto w = v.whole()) return host::NumberText(*w);
  return v.text();
}

// Gathers the report lines in the order of the calls. It keeps a reference to the rules, so the
// list has to outlive it.
class Comparer {
 public:
  explicit Comparer(const Divergences& rules) : rules_(rules) {}

  // what: how the difference is named ("monster 1003"); path: the record
  // and field a divergence names ("Monster.MonsterLevel").
  void Field(std::string_view what, std::string_view record, std::string_view field, const Value& c, const Value& s) {
    // Equal pairs leave here, so a rule is asked only about values that differ.
    if (Same(c, s)) return;
    std::string path = std::string(record) + "." + std::string(field);
    if (Allowed(path, c, s)) return;
    Add(std::string(what) + " field " + std::string(field) + ": client " + Show(c) + ", server " + Show(s));
  }
  // A value without fields of its own (an item count, the gallery, a text).
  void Pair(std::string_view what, std::string_view path, const Value& c, const Value& s) {
    if (Same(c, s) || Allowed(path, c, s)) return;
    Add(std::string(what) + ": client " + Show(c) + ", server " + Show(s));
  }
  // A record on one side only; the rule sees "1" for the side that has it.
  void Presence(std::string_view what, std::string_view path, bool onClient) {
    // One side is absent in each such pair, so a rule with BothNumbers never excuses a missing
    // record; one without `allows` does.
    if (Allowed(path, onClient ? Value("1") : Value(), onClient ? Value() : Value("1"))) return;
    Add(std::string(what) + (onClient ? ": on the client only" : ": on the server only"));
  }
  void Add(std::string line) { out_.push_back(std::move(line)); }
  bool Allowed(std::string_view path, const Value& c, const Value& s) const {
    // One rule that allows the pair is enough. A rule that matches the path but refuses the values
    // does not stop a later one from allowing them.
    for (const Divergence& d : rules_)
      if (Glob(d.field, path) && (!d.allows || d.allows(c, s))) return true;
    return false;
  }
  // Empties the comparer, so it is the last call on it.
  std::vector<std::string> Take() { return std::move(out_); }

 private:
  const Divergences& rules_;
  std::vector<std::string> out_;
};

template <class Record>
void Fields(Comparer& cmp, std::string_view what, std::string_view record, const Record& c, const Record& s) {
  // Both records share one type and so one field order: index i is the same field on either side.
  for (size_t i = 0; i < Record::kSize; ++i) cmp.Field(what, record, Record::KeyOf(i), c[i], s[i]);
}

template <class Record>
void Whole(Comparer& cmp, std::string_view what, std::string_view record, const std::shared_ptr<Record>& c,
           const std::shared_ptr<Record>& s) {
  if (!c || !s) {
    // Two missing records agree. With just one missing, a single line stands for the record
    // instead of one for each field.
    if (c || s) cmp.Presence(what, std::string(record) + ".present", c != nullptr);
    return;
  }
  Fields(cmp, what, record, *c, *s);
}

void Monsters(Comparer& cmp, const GameDataManager& client, const GameDataManager& server) {
  static const MonsterList kNone;
  // Held until the end of the function, because c, s and the raw pointers in byUcid point into
  // these lists. A missing list is read as an empty one.
  auto cl = client.Monsters(), sl = server.Monsters();
  const MonsterList& c = cl ? *cl : kNone;
  const MonsterList& s = sl ? *sl : kNone;
  std::unordered_map<std::string, const UserMonster*> byUcid;
  byUcid.reserve(s.size());
  // emplace keeps the first record when a UCID comes up again in the server's list.
  for (const auto& m : s)
    if (m) byUcid.emplace(Key((*m)[UserMonster::UCID]), m.get());
  std::unordered_map<std::string, bool> seen;
  seen.reserve(c.size());
  for (const auto& m : c) {
    if (!m) continue;
    const std::string ucid = Key((*m)[UserMonster::UCID]);
    const std::string what = "monster " + ucid;
    // The first record with this UCID has been compared already; a repeat yields this one line and
    // no field comparison.
    if (!seen.emplace(ucid, true).second) {
      cmp.Add(what + ": twice in the client's list");
      continue;
    }
    auto it = byUcid.find(ucid);
    if (it == byUcid.end()) {
      cmp.Presence(what, "Monster.present", true);
      continue;
    }
    Fields(cmp, what, "Monster", *m, *it->second);
  }
  // What the client's list never named. The map is unordered, so these lines come in no fixed
  // order.
  for (const auto& [ucid, m] : byUcid)
    if (!seen.count(ucid)) cmp.Presence("monster " + ucid, "Monster.present", false);

  // The client's map must hold the very records of its list: a fault of the
  // client's own, which no divergence excuses.
  auto dic = client.MonsterDic();
  // Counts distinct UCIDs, not list entries, since a map holds one record for each key: a list
  // with 1003 twice and 1004 once gives 2.
  const size_t listed = seen.size();
  if (!dic) {
    if (listed) cmp.Add("client monster map: missing");
    return;
  }
  if (dic->size() != listed)
    cmp.Add("client monster map: " + std::to_string(dic->size()) + " entries, list " + std::to_string(listed));
  for (const auto& m : c) {
    if (!m) continue;
    // The map is keyed by whole numbers, so a record whose UCID is not one cannot be found and is
    // reported.
    auto w = (*m)[UserMonster::UCID].whole();
    auto it = w ? dic->find(*w) : dic->end();
    // Compares addresses, not contents: an equal copy would fall behind as soon as the list's
    // record changed.
    if (it == dic->end() || it->second.get() != m.get())
      cmp.Add("client monster map: monster " + Key((*m)[UserMonster::UCID]) + " is not its list record");
  }
}

void Squads(Comparer& cmp, const GameDataManager& client, const GameDataManager& server) {
  auto c = client.Embattle(), s = server.Embattle();
  if (!c || !s) {
    if (c || s) cmp.Presence("squads", "EmbattleInfo.present", c != nullptr);
    return;
  }
  cmp.Field("squads", "EmbattleInfo", "Default", c->Default, s->Default);
  for (std::string_view name : {"s1", "s2", "s3"}) {
    // The dereference relies on Squad returning a list for each of these three names.
    const ValueList& a = *c->Squad(name);
    const ValueList& b = *s->Squad(name);
    // Positions count: [1003,1005] and [1005,1003] are different squads.
    bool same = a.size() == b.size();
    for (size_t i = 0; same && i < a.size(); ++i) same = Same(a[i], b[i]);
    // A rule for a squad receives the whole list as its shown text, such as "[1003,1005]", not the
    // single members.
    if (same || cmp.Allowed("EmbattleInfo." + std::string(name), Value(Show(a)), Value(Show(b)))) continue;
    cmp.Add("squads field " + std::string(name) + ": client " + Show(a) + ", server " + Show(b));
  }
}

void Chapters(Comparer& cmp, const GameDataManager& client, const GameDataManager& server) {
  static const ChapterList kNone;
  auto cl = client.Chapters(), sl = server.Chapters();
  const ChapterList& c = cl ? *cl : kNone;
  const ChapterList& s = sl ? *sl : kNone;
  cmp.Field("chapters", "ChapterInfo", "count", Value(static_cast<int64_t>(c.size())),
            Value(static_cast<int64_t>(s.size())));
  // Entries are paired by position, and only as far as both lists reach. With 5 against 3 entries,
  // the count line above reports the gap and entries 1 to 3 are still compared.
  for (size_t i = 0; i < std::min(c.size(), s.size()); ++i)
    Whole(cmp, "chapter entry " + std::to_string(i + 1), "ChapterInfo", c[i], s[i]);
}

void Items(Comparer& cmp, const GameDataManager& client, const GameDataManager& server) {
  for (size_t k = 0; k < kItemListKeys.size(); ++k) {
    const std::string list(kItemListKeys[k]);
    // Turns a stack list into a map sorted by item id. A second stack of the same id is reported
    // and its count is left out of the comparison.
    auto count = [&](const std::shared_ptr<ItemList>& l, const char* side) {
      std::map<std::string, Value> out;
      if (l)
        for (const auto& e : *l)
          if (e && !out.emplace(Key(e->key), e->value).second)
            cmp.Add(list + " item " + Key(e->key) + ": two stacks on the " + side);
      return out;
    };
    auto kind = static_cast<ItemListKind>(k);
    const auto c = count(client.Items(kind), "client");
    const auto s = count(server.Items(kind), "server");
    auto ci = c.begin(), si = s.begin();
    // Walks both sorted maps together, taking the smaller id first and both sides when the ids are
    // equal. Client {5001, 5003} and server {5001, 5002} give 5001 as a pair, then 5002 on the
    // server only, then 5003 on the client only. Ids sort as texts, which is enough because both
    // maps use the same order.
    while (ci != c.end() || si != s.end()) {
      const bool takeC = si == s.end() || (ci != c.end() && ci->first <= si->first);
      const bool takeS = ci == c.end() || (si != s.end() && si->first <= ci->first);
      const std::string& id = takeC ? ci->first : si->first;
      // Stands for the side without the stack; it is absent rather than 0, which is the case
      // ZeroOrAbsent looks for.
      const Value none;
      const Value& cv = takeC ? ci->second : none;
      const Value& sv = takeS ? si->second : none;
      cmp.Pair(list + " item " + id, "Item." + list + "." + id, cv, sv);
      if (takeC) ++ci;
      if (takeS) ++si;
    }
  }
}

void Gallery(Comparer& cmp, const GameDataManager& client, const GameDataManager& server) {
  auto sorted = [](const std::shared_ptr<ValueList>& l) {
    std::vector<std::string> out;
    if (l)
      for (const Value& v : *l) out.push_back(Key(v));
    // Sorting takes the order of the lists out of the comparison.
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto c = sorted(client.Gallery()), s = sorted(server.Gallery());
  if (c == s) return;
  auto join = [](const std::vector<std::string>& l) {
    std::string out;
    for (const auto& x : l) out += (out.empty() ? "" : ";") + x;
    return out;
  };
  // Joined with ';' because GalleryBehind splits the texts at that sign.
  cmp.Pair("gallery", "Gallery", Value(join(c)), Value(join(s)));
}

}  // namespace

std::vector<std::string> ComparePlayerState(const GameDataManager& client, const GameDataManager& server,
                                            const Divergences& allowed) {
  namespace Attr = GameAttributeName;
  Comparer cmp(allowed);
  Whole(cmp, "player", "UserGameData", client.UserData(), server.UserData());
  Monsters(cmp, client, server);
  Squads(cmp, client, server);
  Whole(cmp, "idle point", "CurIdlePonit", client.IdlePoint(), server.IdlePoint());
  Chapters(cmp, client, server);
  Items(cmp, client, server);
  Gallery(cmp, client, server);
  // These single values have no record, so the key is both the name shown and the path a rule
  // matches.
  for (std::string_view key : {Attr::orderID, Attr::chgConfID, Attr::roleCTime}) {
    cmp.Pair(key, key, client.GetValue(key), server.GetValue(key));
  }
  return cmp.Take();
}

bool SendReEntry(Runtime& rt, std::function<void(std::string reply)> onReply, std::string* error) {
  namespace Attr = GameAttributeName;
  auto& data = rt.Data();
  // The chosen section supplies the request's sectionID, so nothing can be sent without one.
  auto section = data.SelectServer();
  if (!section) {
    if (error) *error = "re-entry: no section chosen";
    return false;
  }
  // No screen and no guard: the reply only hands its text over.
  const bool sent = rt.Get<GameNetManager>().Request(
      NetConst::Server_FunName_EnterSection,
      {{"userID", data.GetValue(Attr::UserID).text()},
       {"sectionID", (*section)[SectionInfo::SectionID].text()},
       {"session", data.GetValue(Attr::Session).text()}},
      {host::ObjRef{}, ""}, [onReply = std::move(onReply)](const BoundReply& r) { onReply(std::string(r.Text())); });
  // The caller may pass a null error and rely on the result alone.
  if (!sent && error) *error = "re-entry: EnterSection not sent";
  return sent;
}

std::vector<std::string> CompareReEntry(Runtime& rt, const std::string& reply, const Divergences& allowed) {
  // Each step needs the one before it, so the first failure returns at once as the only line and
  // no state is compared.
  if (GetNetMsg(reply) != NetConst::ENTER_SECTION) return {"re-entry: reply " + reply};
  auto root = rt.Get<GameNetManager>().ReplyObject(reply);
  if (!root) return {"re-entry: unreadable reply"};
  const std::string result = rt.Host().json.GetJsonRootString(*root, "result").value_or("");
  if (result != NetConst::SERVER_SUCC) return {"re-entry: result " + result};
  std::string missing;
  auto load = SelServerCtrl::ReadPlayerState(*root, &missing);
  if (!load) return {"re-entry: reply without \"" + missing + "\""};
  // Uses the same log and tables that Runtime gave the client's store, so differing tables cannot
  // cause a difference.
  GameDataManager fresh(rt.Host().log, &rt.Excel());
  fresh.LoadPlayerState(*load);
  return ComparePlayerState(rt.Data(), fresh, allowed);
}

}  // namespace game
