#pragma once
// The battlefield's models and effects: one slot object per placed monster
// (its model holder, the model and its shadow), the gold shine of special
// monsters, the row containers dissolved once every model stands, the effect
// cache of the screen and the effects kept on screen (at most ten).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/ObjRef.h"
#include "host/scene/AssetLoader.h"

namespace game {

class Runtime;

class BattleModels {
 public:
  static constexpr size_t MaxLiveEffects = 10;
  static constexpr int kModelOrder = 2;
  static constexpr int kEffectOrder = 3;

  explicit BattleModels(Runtime& rt) : rt_(rt) {}

  // The stage widgets and the slot template of the screen being built.
  void Bind(host::ObjRef leftQueue, host::ObjRef rightQueue, host::ObjRef queueTemplate);
  // The row container `GridTeam_<row>` of a side, null when it is gone or missing.
  host::ObjRef FindEmbattle(bool side, int row) const;

  // Places one model in row `row` as running number n; false when the slot
  // template or row container is missing (the model is left out).
  bool CreateOneMonster(const host::Asset& asset, bool side, int row, int place, int n, bool flash);
  void CreateShanJin(host::ObjRef model);
  void DelGrid();
  void HideOrShowShadow(bool show);

  // The effect asset of that name (loaded once per screen), or nothing.
  std::optional<host::Asset> CreateBattleEffect(const std::string& name);
  // One effect at an anchor, with its sound; the eleventh destroys the oldest.
  void PlayBattleEffect(const host::Asset& asset, host::ObjRef anchor, const std::string& name);
  // Unloads every cached effect pack with its assets (the exit click).
  void UnLoadEffectBundle();
  // The screen closes: the lists are emptied.
  void Clear();

  // The sound of an effect: "BuffUp"/"BuffDown" for the raise and cut
  // effects, else "Ss_" and the second "_" part; empty when it has none.
  static std::string EffectSound(const std::string& name);
  // A clone's name without the suffix cloning adds.
  static std::string StripClone(std::string name);

  const std::vector<host::ObjRef>& Models(bool side) const { return side ? allyModels_ : enemyModels_; }
  const std::vector<host::ObjRef>& Queues(bool side) const { return side ? allyQueues_ : enemyQueues_; }
  // Row of the slot object with running number n (1-based), 0 when unknown.
  int RowOf(bool side, int n) const;
  const std::vector<host::ObjRef>& LiveEffects() const { return live_; }
  size_t CachedEffects() const { return cache_.size(); }
  int EffectPackLoads() const { return packLoads_; }

 private:
  Runtime& rt_;
  host::ObjRef left_, right_, queue_;
  std::vector<host::ObjRef> allyModels_, enemyModels_, allyQueues_, enemyQueues_;
  std::vector<int> allyRows_, enemyRows_;
  struct Cached {
    host::PackRef bundle;
    host::Asset obj;
  };
  std::map<std::string, Cached> cache_;
  std::vector<host::ObjRef> live_;
  int packLoads_ = 0;
};

}  // namespace game
