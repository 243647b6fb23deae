/*
 * Gives the message id for a server function name by searching a fixed table from the top.
 */
#include "server/Vocabulary.h"

#include <string_view>
#include <utility>

namespace server {

namespace {

// Ids are text and have gaps (no 6, nothing between 55 and 81), so an id cannot be worked out from
// its position. Names must stay unique, because the first match wins and a later duplicate would
// never be reached.
constexpr std::pair<std::string_view, std::string_view> kIds[] = {
    {"addUser", "1"},        {"oneFight", "2"},         {"ChangeTimer", "3"},     {"Login", "4"},
    {"SectionRegister", "5"}, {"EnterSection", "7"},    {"Formation", "8"},       {"Strong", "9"},
    {"CharClassUp", "10"},   {"BreakUp", "11"},         {"CharLevelUp", "12"},    {"WakeUp", "13"},
    {"Transfer", "14"},      {"GetTimerResult", "15"},  {"Merge", "16"},          {"InPVP1", "17"},
    {"PVPfight", "18"},      {"PVPRank", "19"},         {"BuyShop", "20"},        {"Mail", "21"},
    {"UseProp", "22"},       {"InChapter", "23"},       {"GetToyEgg", "24"},      {"CDKEY", "25"},
    {"Fire", "26"},          {"UpBackPack", "27"},      {"Sign1", "28"},          {"Activity", "29"},
    {"TowerIn", "30"},       {"TowerExplore", "31"},    {"TowerBossFight", "32"}, {"TowerFiendFight", "33"},
    {"TowerEventFight", "34"}, {"TowerEvent", "35"},    {"TowerMine", "36"},      {"TowerGetSoul", "37"},
    {"TowerEventBuy", "38"}, {"TowerReset", "39"},      {"ActivityIn", "40"},     {"MajorSkill", "41"},
    {"SetLP", "42"},         {"MajorStrong", "43"},     {"GetOrder", "44"},       {"Refund", "45"},
    {"GetMonthCard", "46"},  {"AchieveIn", "47"},       {"Achieve", "48"},        {"InPVPWar", "49"},
    {"PVPwar", "50"},        {"PVPref", "51"},          {"TowerDig", "52"},       {"ExchgIn", "53"},
    {"Exchg", "54"},         {"ActivityCharge", "55"},  {"CheckHP", "81"},
};

}  // namespace

// The match is exact, including case: "TowerIn" gives "30", "towerin" gives an empty string. That
// empty string is not kUnknownId; a caller that wants "0" has to put it in itself.
std::string MessageIdFor(const std::string& function) {
  for (const auto& [name, id] : kIds)
    if (name == function) return std::string(id);
  return {};
}

}  // namespace server
