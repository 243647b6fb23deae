#pragma once
#include <cstddef>
#include <string>

#include "Logic/PlayerRecords.h"
#include "server/ReplyFiles.h"

namespace server {

// The player record: the ";"-separated "game" field of a stored player state,
// read and changed by field name through these accessors only (the names
// are the client's, game::UserGameData), so that no rule writes a position.
enum GameField : size_t {
  kNickName = game::UserGameData::NickName,
  kContinousLogin = game::UserGameData::ContinousLogin,
  kGold = game::UserGameData::Gold,
  kDiamond = game::UserGameData::Diamond,
  kExperience = game::UserGameData::Experience,
  kVit = game::UserGameData::Vit,
  kSoulNum = game::UserGameData::SoulNum,
  kGetEggByGoldNum = game::UserGameData::GetEggByGoldNum,
  kLearningPhase = game::UserGameData::LearningPhase,
  kIsVip = game::UserGameData::IsVip,
  kTotalRefund = game::UserGameData::TotalRefund,
  kBackPackLimit = game::UserGameData::BackPackLimit,
  kGuaJiLimit = game::UserGameData::GuaJiLimit,
  kHeroOnCallLimit = game::UserGameData::HeroOnCallLimit,
  kHeroLimit = game::UserGameData::HeroLimit,
  kVitLimit = game::UserGameData::VitLimit,
  kDiamondCost = game::UserGameData::DiamondCost,
  kRiceRoll = game::UserGameData::RiceRoll,
  kPvpPoint = game::UserGameData::PvpPoint,
  kDiscountInfo = game::UserGameData::DiscountInfo,
};

// A field as a number (0 when missing) and its replacement (a field past the
// record's end is left alone).
double GameValue(const Json& state, GameField field);
void SetGameValue(Json& state, GameField field, double value);
// A field as text ("" when missing) and its replacement; a field past the
// end is added only right after the last one, so no later field moves.
std::string GameText(const Json& state, GameField field);
bool SetGameText(Json& state, GameField field, const std::string& text);

}  // namespace server
