#pragma once
// A returning player at the black market against the local server, whose
// clock is the test's: the game world opened on 2016-03-01 (the section
// list's date), and the test sets the date it plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "Controller/BlackShopCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/SceneUIManager.h"
#include "host/native/DateTime.h"
#include "server/SectionHandlers.h"
#include "tests/driver/Driver.h"

namespace shops {

inline driver::DriverOptions MarketOptions(std::shared_ptr<std::atomic<int64_t>> clock) {
  driver::DriverOptions o = driver::DriverOptions::WithServer();
  o.serverSetup = [clock](server::ServerOptions& s) { s.clockMillis = [clock] { return clock->load(); }; };
  return o;
}

class MarketFixture : public ::testing::Test {
 protected:
  // Roster: 1 the leader, 2 a squad member of species 10001, 3, 4 and 7
  // untouched 10001 outside the squads, 5 a raised 10001, 6 a 10007.
  static constexpr const char* kState = R"({
    "game":"Lord;3;300000;500;900;55;7000;4;2100;0;60;20;9;0;80;120;0;5;11;1",
    "sudoku":{"default":"s1","s1":"1;2","s2":"","s3":""},
    "timer":{"chapter":"4","timer":"415","t":"0","f":"1"},"run":0,"runj":0,
    "expbook":{},"goldbook":{},"reel":{},"magicbox":{},"stone":{"4001":150,"4012":30,"4013":3},
    "role":["1;10001;1;1;0;1;0;1;0;0;0;0;0","2;10001;1;1;0;1;0;0;0;0;0;0;0",
            "3;10001;1;1;0;1;0;0;0;0;0;0;0","4;10001;1;1;0;1;0;0;0;0;0;0;0",
            "5;10001;4;1;0;1;0;0;0;0;0;0;0","6;10007;1;1;0;1;0;0;0;0;0;0;0",
            "7;10001;1;1;0;1;0;0;0;0;0;0;0"],
    "chapter":{"1":"1;1","2":"1;1","3":"1;1","4":"416;0"},
    "gallery":"10001;10007","skill":"0","prop":{"5001":4},
    "orderID":"","chgConfID":"","roleCTime":"2016-03-01 12:00:00"})";

  MarketFixture() : clock(std::make_shared<std::atomic<int64_t>>(0)), d(MarketOptions(clock)) {
    SetDate(2016, 3, 3, 10);
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
    d.Server().WithState([&](server::ServerState& s) {
      s.AddAccount("marketer", "secret12", &uid);
      s.Sections().Put(uid, 1, server::Json::parse(kState));
      return 0;
    });
  }

  void Enter() {
    ASSERT_TRUE(d.LogInThroughForm("marketer", "secret12"));
    ASSERT_TRUE(d.EnterSectionToHub());
  }
  // The device clock and the server's clock both read this date (UTC).
  void SetDate(int y, int m, int day, int h = 0, int mi = 0, int s = 0) {
    const int64_t ms = host::DateTimeValue::FromParts(y, m, day, h, mi, s)->Millis();
    d.Host().clock.SetDeviceMillis(ms);
    clock->store(ms);
  }
  void Advance(double seconds) {
    d.Advance(seconds);
    clock->store(d.Host().clock.DeviceMillis());
  }
  void OpenMarket() {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::BlackShop); });
    ASSERT_TRUE(d.Reach("BlackShopPanel"));
    ASSERT_TRUE(d.Settle());
  }
  // Drags the list up by dy as a finger would.
  void DragList(double dy) {
    auto& screen = d.Host().screen;
    screen.PointerDown(640, 200);
    Advance(1.0 / 30);
    screen.PointerMove(640, 200 + dy);
    Advance(1.0 / 30);
    screen.PointerUp(640, 200 + dy);
    Advance(1.0 / 30);
  }
  // Scrolls a freshly opened list so that row n is at its top.
  void ScrollTo(int n) { DragList(-d.Host().scene.LocalPosition(Row(n))->y); }
  host::ObjRef Row(int n) { return d.FindIn("BlackShopPanel", "shop_items_" + std::to_string(n)); }
  host::ObjRef InRow(int n, const std::string& path) { return d.Host().scene.FindChild(Row(n), path); }
  // The monster icon of cost slot k of row n.
  host::ObjRef CostIcon(int n, int k) {
    auto kids = d.Host().scene.Children(InRow(n, "cost/cost_" + std::to_string(k)));
    return kids.empty() ? host::ObjRef{} : kids.front();
  }
  // Picks the monster of that UCID for slot k of row n through the picker.
  bool Choose(int n, int k, int64_t ucid) {
    if (!d.Host().Click(CostIcon(n, k)) || !d.Reach("SelMonsterPanel")) return false;
    if (!d.ClickIn("SelMonsterPanel", "Sp_MonsterIcon_" + std::to_string(ucid))) return false;
    return d.Reach("BlackShopPanel");
  }
  host::ObjRef ExchangeButton(int n) {
    for (host::ObjRef c : d.Host().scene.Children(Row(n)))
      if (d.Host().scene.GetName(c).value_or("").rfind("Btn_Change", 0) == 0) return c;
    return {};
  }
  size_t Sent(const std::string& function) {
    size_t n = 0;
    for (auto& r : d.Server().Requests()) n += r.function == function;
    return n;
  }
  bool Owns(int64_t ucid) {
    auto dic = d.Rt().Data().MonsterDic();
    return dic && dic->count(ucid);
  }
  // The headers on screen, top to bottom.
  std::vector<std::string> Headers() {
    std::vector<std::pair<double, std::string>> found;
    auto& scene = d.Host().scene;
    for (host::ObjRef c : scene.Children(d.FindIn("BlackShopPanel", "Grid_shop"))) {
      const std::string name = scene.GetName(c).value_or("");
      if (name.rfind("Item_showtime_", 0) == 0) found.emplace_back(-scene.LocalPosition(c)->y, name.substr(14));
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
  }
  // Sets the clocks and redraws the countdowns at once (frames move the
  // device clock on, so a test that reads exact seconds sets them first).
  void CountdownsAt(int y, int m, int day, int h, int mi, int s) {
    SetDate(y, m, day, h, mi, s);
    d.Host().Dispatch([&] { d.Rt().Get<game::BlackShopCtrl>().TimerUpdate(); });
  }
  // The countdown of a header, markup removed.
  std::string HeaderText(const std::string& header) {
    auto* l = d.Host().scene.Get<host::Label>(
        d.Host().scene.FindChild(d.FindIn("BlackShopPanel", "Item_showtime_" + header), "Label"));
    return l ? host::PlainText(l->text) : "";
  }

  std::shared_ptr<std::atomic<int64_t>> clock;
  driver::Driver d;
  int64_t uid = 0;
};

}  // namespace shops
