#pragma once
// The moving upper half of the idle screen: the chapter's sky and a scrolling
// landscape, the first five monsters of the active squad, enemies of the
// chapter that walk up, scuffle and are knocked away in bouncing arcs, the
// blade flash while a scuffle lasts, and the cache of enemy model packs.
// Decoration only: it changes no player state.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/ObjRef.h"
#include "host/scene/AssetLoader.h"

namespace game {

class Runtime;
class GameIdlePanel;

class IdleScenery {
 public:
  // One enemy on the scene and its flight values.
  struct Enemy {
    host::ObjRef gm;
    double movestep = 0, deathX = 0, deathY = 0, a = 0, b = 0;
  };
  static constexpr double kStrikeX = -15;
  static constexpr double kSpawnX = -300;
  static constexpr size_t kMaxEnemies = 5;
  static constexpr int kBladeStart = 40;
  static constexpr int kBladeFrames = 35;

  IdleScenery(Runtime& rt, GameIdlePanel& view);

  // A fresh screen: empty lists, weight 0, blade counter 40, empty cache.
  void Reset();
  void SetIdleBg(int64_t chapter);
  void CreateMonster();
  void RefreshMonster();
  void LoadMonsterList(int64_t chapter);
  void ClearMonsterBundleTab();
  // Scroll (always) and enemy motion (only while the idle screen is in front).
  void MoveScene(bool idleInFront);
  void RandomMonsterAppear(int64_t chapter);
  // Spawns one enemy of the chapter when fewer than five are on the scene.
  void CreateMonsters(int64_t chapter);
  // The screen closes: cache cleared, background packs unloaded.
  void Close();

  // The motion values of a new enemy from its random draws (the rules that
  // keep the strike point on the flight's parabola).
  static Enemy MotionValues(double movestep, double deathY, double deathX, double b);

  const std::vector<Enemy>& Walking() const { return walking_; }
  const std::vector<Enemy>& Flying() const { return flying_; }
  std::vector<Enemy>& WalkingMut() { return walking_; }
  std::vector<Enemy>& FlyingMut() { return flying_; }
  const std::vector<host::ObjRef>& MonsterObjTab() const { return squad_; }
  double Weight() const { return weight_; }
  int BladeCounter() const { return blade_; }
  size_t CachedModels() const { return bundles_.size(); }
  bool IsCached(const std::string& model) const { return bundles_.count(model) != 0; }

 private:
  void PlaceModel(host::ObjRef parent, host::ObjRef prefab, double scaleX, int64_t monsterId);
  void SetBladeOrder(int queue);
  void UnloadBg(std::optional<host::PackRef>& pack);
  std::string ModelOf(int64_t monsterId) const;

  Runtime& rt_;
  GameIdlePanel& view_;
  std::vector<host::ObjRef> squad_;
  std::vector<Enemy> walking_, flying_;
  double weight_ = 0;
  int blade_ = kBladeStart;
  int bladeQueue_ = -1;
  // Model name -> loaded pack; nothing when the load failed (never asked again).
  std::map<std::string, std::optional<host::PackRef>> bundles_;
  std::optional<host::PackRef> skyPack_, scenePack_;
  std::string skyPackName_, scenePackName_;
  host::ObjRef sky_, scene1_, scene2_;
};

}  // namespace game
