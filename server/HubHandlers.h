#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/GameServer.h"

namespace server {

// What the server keeps of one player's activity, mail and achievement
// progress. Lists are ";"-separated ids; counters are whole numbers.
struct HubProgress {
  std::string sign = "20000101000000";  // last daily sign-in, yyyyMMddHHmmss (never: a date long past)
  std::string constant, week, day7;     // claimed activity rewards
  std::string act = "0;1;0;0;0;0;0;1";  // the eight activity counters
  int64_t pvp = -1;                     // ladder place; -1 none
  std::string card;                     // month card "start,end,lastClaim" (yyyymmdd); "" none
  std::string dayCharge, otherCharge;   // claimed charge rewards
  int64_t dayAmount = 0, otherAmount = 0;
  // Mails in order: key and MailEntry text ("id^title^-^rewardId^count").
  std::vector<std::pair<std::string, std::string>> mails = {{"1", "1^欢迎来到魔界^0^300^100"}};
  std::string p1 = "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0";  // seventeen achievement counters
  std::string hp;
  std::string reward;  // claimed achievements
};

// Progress per user, kept in memory for the life of the server and used only
// under the server's lock (by handlers, or by tests through GameServer::WithState).
class HubStates {
 public:
  // The user's progress, made with the starting values on first use.
  HubProgress& Of(int64_t uid) { return states_[uid]; }
  const HubProgress* Find(int64_t uid) const {
    auto it = states_.find(uid);
    return it == states_.end() ? nullptr : &it->second;
  }

 private:
  std::map<int64_t, HubProgress> states_;
};

// The hub's progress requests:
//  ActivityIn  userID -> 200 with sign, constant, week, day7, act, pvp, card,
//              dayCharge, otherCharge, dayAmount, otherAmount; 801 unknown user
//  Mail        userID, mailID, a=1 -> 200 and one member per mail; 801 unknown
//              user or another "a"
//  AchieveIn   userID -> 200 with p1, hp, reward; 801 unknown user
// Registering again replaces the handlers with ones over fresh states.
std::shared_ptr<HubStates> RegisterHubHandlers(GameServer& server);

}  // namespace server
