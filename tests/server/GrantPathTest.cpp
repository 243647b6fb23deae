// Every way the server grants items files each kind where the player record
// keeps it, so the next entry (EnterSection and the tower's TowerIn, what
// the client reads its copy from) hands back what was granted: resources
// and limit raisers in the record, speeders and vouchers in the tower climb,
// relics in the owned list, monsters in the roster and the gallery, the rest
// in their stacks.
#include <gtest/gtest.h>

#include <map>

#include "server/rules/Grants.h"
#include "tests/server/OnePlayerServer.h"

namespace {

using server::GrantKind;
using server::Json;
using server_test::Body;
using Deltas = std::map<int64_t, int64_t>;

// Counts what a reply lists as ";"-separated ids and counts.
Deltas Listed(const Json& body, const char* ids, const char* nums, const std::function<bool(int64_t)>& keep) {
  Deltas out;
  const auto i = server::Split(body.contains(ids) ? server::TextOf(body[ids]) : "", ';');
  const auto n = server::Split(body.contains(nums) ? server::TextOf(body[nums]) : "", ';');
  for (size_t k = 0; k < i.size() && k < n.size(); ++k)
    if (keep(std::stoll(i[k]))) out[std::stoll(i[k])] += std::stoll(n[k]);
  return out;
}

class GrantPath : public server_test::OnePlayerServer {
 public:
  void Edit(const std::function<void(server::ServerState&, Json&, server::HubProgress&)>& f) {
    OnePlayerServer::Edit([&](server::ServerState& s, Json& st, server::HubProgress& hub, server::TowerProgress&) {
      f(s, st, hub);
    });
  }

 protected:
  // How much of an item the entry hands out, read where the client reads it.
  static int64_t Held(const Entry& e, int64_t id) {
    switch (server::GrantKindOf(id)) {
      case GrantKind::Resource:
        return static_cast<int64_t>(server::GameValue(e.state, *server::GameFieldOf(id)));
      case GrantKind::TowerItem:
        return (*e.Record())[id == 650 ? game::TowerInfo::soulSpeeder : game::TowerInfo::ClimbTowerVoucher].i64();
      case GrantKind::Relic: {
        const auto owned = server::Split(server::TextOf(e.state["skill"]), ';');
        return std::count(owned.begin(), owned.end(), std::to_string(id));
      }
      case GrantKind::Monster: {
        int64_t n = 0;
        for (const Json& m : e.state["role"]) n += server::Split(server::TextOf(m), ';')[1] == std::to_string(id);
        const auto gallery = server::Split(server::TextOf(e.state["gallery"]), ';');
        // A monster held is in the gallery too.
        if (n > 0 && std::find(gallery.begin(), gallery.end(), std::to_string(id)) == gallery.end()) return -1;
        return n;
      }
      case GrantKind::Stack:
        return static_cast<int64_t>(server::ItemCount(e.state, id));
      case GrantKind::Nowhere:
        break;
    }
    return 0;
  }
};

TEST(GrantKinds, EachItemIdHasOnePlace) {
  const std::pair<int64_t, GrantKind> cases[] = {
      {100, GrantKind::Resource},  {200, GrantKind::Resource},  {300, GrantKind::Resource},
      {400, GrantKind::Resource},  {500, GrantKind::Resource},  {550, GrantKind::Resource},
      {660, GrantKind::Resource},  {670, GrantKind::Resource},  {680, GrantKind::Resource},
      {690, GrantKind::Resource},  {700, GrantKind::Resource},  {650, GrantKind::TowerItem},
      {801, GrantKind::TowerItem}, {4901, GrantKind::Relic},    {4920, GrantKind::Relic},
      {10105, GrantKind::Monster}, {601, GrantKind::Stack},     {1005, GrantKind::Stack},
      {2005, GrantKind::Stack},    {3043, GrantKind::Stack},    {4018, GrantKind::Stack},
      {5001, GrantKind::Stack},    {0, GrantKind::Nowhere},     {9999, GrantKind::Nowhere},
  };
  for (const auto& [id, kind] : cases) EXPECT_EQ(server::GrantKindOf(id), kind) << id;
}

// Each grant path with the kinds its tables hand out (mail carries any kind),
// each followed by a re-entry that must show exactly what was granted.
TEST_F(GrantPath, EveryPathFilesEveryKindWhereTheNextEntryFindsIt) {
  struct Case {
    const char* what;
    int month, day, hour;                // the clock of the case (2016)
    std::function<void(GrantPath&)> edit;  // the player before the request
    std::string function, params;
    std::function<Deltas(const Json& reply)> granted;
  };
  auto fixed = [](Deltas d) { return [d](const Json&) { return d; }; };
  auto nothing = [](GrantPath&) {};
  auto mail = [](int64_t item, int64_t count) {
    return [item, count](GrantPath& t) {
      t.Edit([&](server::ServerState&, Json&, server::HubProgress& hub) {
        hub.mails = {{"7", "7^礼物^0^" + std::to_string(item) + "^" + std::to_string(count)}};
      });
    };
  };
  const Case cases[] = {
      {"diamond shop: soul speeders", 3, 2, 12, nothing, "BuyShop", "&type=1&id=2&num=2", fixed({{650, 2}, {300, -80}})},
      {"diamond shop: tower vouchers", 3, 2, 12, nothing, "BuyShop", "&type=1&id=8&num=2", fixed({{801, 2}})},
      {"diamond shop: rice rolls", 3, 2, 12, nothing, "BuyShop", "&type=1&id=1&num=3", fixed({{500, 3}})},
      {"diamond shop: idle limit", 3, 2, 12, nothing, "BuyShop", "&type=1&id=3&num=1", fixed({{670, 1}})},
      {"diamond shop: stamina limit", 3, 2, 12, nothing, "BuyShop", "&type=1&id=4&num=1", fixed({{660, 5}})},
      {"diamond shop: roster limit", 3, 2, 12, nothing, "BuyShop", "&type=1&id=9&num=1", fixed({{690, 5}})},
      {"diamond shop: a magic box", 3, 2, 12, nothing, "BuyShop", "&type=1&id=5&num=2", fixed({{601, 2}})},
      {"diamond shop: a prop stack", 3, 2, 12, nothing, "BuyShop", "&type=1&id=10&num=1", fixed({{5001, 1}})},
      {"medal shop: soul speeders", 3, 2, 12,
       [](GrantPath& t) {
         t.Edit([](server::ServerState&, Json& st, server::HubProgress&) { server::SetGameValue(st, server::kPvpPoint, 40); });
       },
       "BuyShop", "&type=2&id=8&num=2", fixed({{650, 2}, {700, -40}})},
      {"month card: the day's reward", 3, 2, 12,
       [](GrantPath& t) {
         t.Edit([](server::ServerState&, Json&, server::HubProgress& hub) { hub.card = "20160301,20991231,0"; });
       },
       "GetMonthCard", "", fixed({{300, 60}, {400, 300}, {650, 1}, {801, 1}})},
      {"mail: diamonds", 3, 2, 12, mail(300, 100), "Mail", "&a=3&mailID=7", fixed({{300, 100}})},
      {"mail: soul speeders", 3, 2, 12, mail(650, 3), "Mail", "&a=3&mailID=7", fixed({{650, 3}})},
      {"mail: tower vouchers", 3, 2, 12, mail(801, 2), "Mail", "&a=3&mailID=7", fixed({{801, 2}})},
      {"mail: a relic", 3, 2, 12, mail(4905, 1), "Mail", "&a=3&mailID=7", fixed({{4905, 1}})},
      {"mail: a monster", 3, 2, 12, mail(10002, 1), "Mail", "&a=3&mailID=7", fixed({{10002, 1}})},
      {"mail: a stone stack", 3, 2, 12, mail(4018, 2), "Mail", "&a=3&mailID=7", fixed({{4018, 2}})},
      {"mail: a limit raiser", 3, 2, 12, mail(660, 5), "Mail", "&a=3&mailID=7", fixed({{660, 5}})},
      {"magic boxes", 3, 2, 12,
       [](GrantPath& t) {
         t.Edit([](server::ServerState&, Json& st, server::HubProgress&) { st["magicbox"] = Json{{"603", 3}}; });
       },
       "UseProp", "&prop=603&num=3",
       [](const Json& r) {
         Deltas d = Listed(r, "ID", "num", [](int64_t) { return true; });
         d[603] -= 3;
         return d;
       }},
      {"black market: soul speeders", 3, 2, 12, nothing, "Exchg", "&actID=113&confID=0", fixed({{650, 3}, {300, -90}})},
      {"seven-day activity", 3, 3, 12, nothing, "Activity", "&actID=32",
       fixed({{4012, 1}, {650, 1}, {601, 1}, {200, 27850}, {300, 110}})},
      {"first charge", 3, 3, 12, nothing, "Activity", "&actID=65",
       fixed({{300, 300}, {4018, 10}, {650, 5}, {603, 2}, {3043, 1}, {10105, 1}})},
      {"charge tier", 5, 15, 12,
       [](GrantPath& t) {
         t.Edit([](server::ServerState&, Json&, server::HubProgress& hub) {
           hub.chargeDay = "20160515";
           hub.dayAmount = 6;
         });
       },
       "ActivityCharge", "&actType=1&actID=1", fixed({{300, 30}, {801, 5}})},
      {"sign-in: the first slot", 3, 1, 13, nothing, "Sign1", "", fixed({{300, 100}})},
      {"sign-in: the evening slot", 3, 1, 19,
       [](GrantPath& t) {
         t.Edit([](server::ServerState&, Json&, server::HubProgress& hub) { hub.sign = "20160301130000"; });
       },
       "Sign1", "", fixed({{650, 3}})},
      {"gift code", 3, 2, 12, nothing, "CDKEY", "&cdkey=KOWELCOME2026", fixed({{300, 100}, {801, 5}, {4018, 2}})},
      {"gold summon", 3, 2, 12, nothing, "GetToyEgg", "&type=1&num=1",
       [](const Json& r) {
         Deltas d;
         for (const Json& m : r["role"]) ++d[std::stoll(server::Split(server::TextOf(m), ';')[1])];
         return d;
       }},
      {"tower finds", 3, 2, 12, nothing, "TowerExplore", "&floor=1",
       [](const Json& r) {
         Deltas d = Listed(r, "id", "num", [](int64_t id) { return game::IsTowerStone(id); });
         d[100] += r["exp"].get<int64_t>();
         return d;
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    At(2016, c.month, c.day, c.hour);
    ASSERT_NO_FATAL_FAILURE(NewPlayer("granted" + std::to_string(++n)));
    c.edit(*this);
    const Entry before = Reenter();
    const std::string reply = Call(c.function, c.params);
    const Json body = Body(reply);
    ASSERT_EQ(body.value("result", ""), "200") << reply;
    const Deltas granted = c.granted(body);
    ASSERT_FALSE(granted.empty());
    const Entry after = Reenter();
    for (const auto& [id, delta] : granted)
      EXPECT_EQ(Held(after, id) - Held(before, id), delta) << "item " << id << " after " << reply;
  }
}

// The issue's own loss: speeders and vouchers bought for diamonds stay bought
// across a re-entry, and so does a count granted before the climb was ever
// opened (the first look at the climb must not start it over).
TEST_F(GrantPath, PaidSpeedersAndVouchersSurviveTheNextEntry) {
  At(2016, 3, 2, 12);
  srv->WithState([&](server::ServerState& s) {
    s.AddAccount("payer", "secret12", &uid);
    session = s.OpenSession(uid);
    Json st = server_test::RichState();
    st["tower"] = "0;1;0;1;1;1;0;0;0;0;0;0;0;0;0;0;0;4;3";  // a prepared climb: 4 speeders, 3 vouchers
    s.Sections().Put(uid, 1, st);
    return 0;
  });
  client->Hooks().session = session;
  u = "userID=" + std::to_string(uid);
  ASSERT_EQ(Result(client->Call("EnterSection", u + "&sectionID=1&session=" + session)), "200");
  // Bought before the climb was ever opened: the first look at it keeps the purchase.
  EXPECT_EQ(Result(Call("BuyShop", "&type=1&id=8&num=2")), "200");
  const Entry first = Reenter();
  EXPECT_EQ((*first.Record())[game::TowerInfo::ClimbTowerVoucher].i64(), 3 + 2);
  EXPECT_EQ((*first.Record())[game::TowerInfo::soulSpeeder].i64(), 4);
  EXPECT_EQ(server::GameValue(first.state, server::kDiamond), 5000 - 30);
  EXPECT_EQ(Result(Call("BuyShop", "&type=1&id=2&num=1")), "200");
  const Entry second = Reenter();
  EXPECT_EQ((*second.Record())[game::TowerInfo::ClimbTowerVoucher].i64(), 3 + 2);
  EXPECT_EQ((*second.Record())[game::TowerInfo::soulSpeeder].i64(), 4 + 1);
  EXPECT_EQ(server::GameValue(second.state, server::kDiamond), 5000 - 30 - 40);
}

// A grant that names an item kept nowhere, or no count, changes nothing and
// says so; a mail of such an item stays to be looked at.
TEST_F(GrantPath, AnItemKeptNowhereIsNotGrantedAndItsMailStays) {
  At(2016, 3, 2, 12);
  ASSERT_NO_FATAL_FAILURE(NewPlayer("nowhere"));
  Edit([](server::ServerState&, Json&, server::HubProgress& hub) { hub.mails = {{"7", "7^礼物^0^9999^5"}}; });
  const Entry before = Reenter();
  EXPECT_EQ(Result(Call("Mail", "&a=3&mailID=7")), "801");
  EXPECT_EQ(Reenter().state, before.state);
  EXPECT_EQ(srv->WithState([&](server::ServerState& s) { return s.Hub().Of(uid).mails.size(); }), 1u);
  srv->WithState([&](server::ServerState& s) {
    Json& st = *s.Sections().Find(uid, 1);
    const Json kept = st;
    const server::GrantTarget to{s, uid, 1, st};
    EXPECT_FALSE(server::GrantItem(to, 300, 0));
    EXPECT_FALSE(server::GrantItem(to, "300", "-5"));
    EXPECT_FALSE(server::GrantItem(to, "abc", "5"));
    EXPECT_EQ(st, kept);
    return 0;
  });
}

}  // namespace
