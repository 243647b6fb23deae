/*
 * Joins the host services behind one object: saved strings go straight to the LocalStore, while
 * random offsets and analytics dictionaries are made here. The store, log and random source are
 * held from outside, whereas the shield words and the GameTime belong to the manager. Bad
 * arguments give an empty or default result instead of an exception.
 */
#include "host/native/KoGameManager.h"

#include <cmath>

#include "host/Log.h"
#include "host/loop/RandomSource.h"
#include "host/native/LocalStore.h"

namespace host {

KoGameManager::KoGameManager(const Clock& clock, Log& log, LocalStore& store, RandomSource& random,
                             ShieldWords shieldWords, ChannelCallback* callback)
    : log_(log),
      store_(store),
      random_(random),
      shield_(std::move(shieldWords)),
      callback_(callback),
      time_(clock, &log) {}

bool KoGameManager::SetSaveString(std::string_view key, std::string_view value) {
  return store_.SetSaveString(key, value);
}

std::optional<std::string> KoGameManager::GetSaveString(std::string_view key) { return store_.GetSaveString(key); }

Offset3 KoGameManager::RandomSphere(double radius) {
  // Written as a negation so that NaN is refused along with zero and negative radii.
  if (!(radius > 0) || !std::isfinite(radius)) return {};
  // Rejection from the cube keeps the spread uniform over the ball.
  for (int tries = 0; tries < 64; ++tries) {
    // Each try draws three numbers, so how far one call advances the random source varies.
    double x = random_.Real(-1, 1), y = random_.Real(-1, 1), z = random_.Real(-1, 1);
    if (x * x + y * y + z * z <= 1.0) return {x * radius, y * radius, z * radius};
  }
  return {};
}

// Key sets are numbered from 1. The order within a set matters, because SetDictionary pairs keys
// with texts by position.
const std::vector<std::string>* KoGameManager::KeySet(int keySet) {
  static const std::vector<std::string> sets[5] = {
      {"Tower", "exploreUnknown", "exploreCost", "accountID"},
      {"refreshTime", "restartfiendTower", "killfiendMyLevel", "accountID"},
      {"restartfiendTime", "restartfiendLevel", "restartfiendNumber", "killfiendMyLevel", "restartfiendTower",
       "accountID"},
      {"killfiendTime", "killfiendLevel", "killfiendMyLevel", "accountID"},
      {"killTime", "restartfiendTower", "killfiendMyLevel", "accountID"},
  };
  if (keySet < 1 || keySet > 5) return nullptr;
  return &sets[keySet - 1];
}

AnalyticsDictionary KoGameManager::SetDictionary(const std::vector<std::string>& texts, int keySet) const {
  AnalyticsDictionary dict;
  const auto* keys = KeySet(keySet);
  if (!keys) {
    log_.Warning("KoGameManager.SetDictionary: no key set " + std::to_string(keySet));
    return dict;
  }
  // A wrong count is only logged. Pairing stops at the shorter list: three texts for set 1 leave
  // out accountID, and surplus texts are dropped.
  if (texts.size() != keys->size())
    log_.Warning("KoGameManager.SetDictionary: key set " + std::to_string(keySet) + " takes " +
                 std::to_string(keys->size()) + " texts, got " + std::to_string(texts.size()));
  for (size_t i = 0; i < keys->size() && i < texts.size(); ++i) dict.emplace_back((*keys)[i], texts[i]);
  return dict;
}

}  // namespace host
