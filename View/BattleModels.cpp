/*
 * Builds the two sides of the battlefield and plays the effects over them. Bind supplies the side
 * containers and the slot template that CreateOneMonster needs; each placement then fills the
 * holder, slot and row lists of its side at the same index, the running number less one. DelGrid
 * comes after the last placement, since it destroys the row containers new slots are cloned into.
 * Effects run separately: CreateBattleEffect loads and caches an asset, and PlayBattleEffect
 * clones it at an anchor. Emptying the lists and unloading the cached packs are two independent
 * calls.
 */
#include "View/BattleModels.h"

#include "Common/functions.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

namespace {

// A missing skeleton or animation is only logged under the object's name; the object stays in the
// scene without that animation.
void Animate(host::Host& h, host::ObjRef obj, const std::string& anim, bool loop, const std::string& missing) {
  auto* sk = h.scene.Get<host::SkeletalAnimation>(obj);
  if (sk && h.assets.IsHaveAnimation(obj, anim)) {
    sk->PlayAnimation(anim, loop);
  } else {
    h.log.Error(h.scene.GetName(obj).value_or("") + missing);
  }
}

void SetOrder(host::Host& h, host::ObjRef obj, int queue) {
  if (auto* r = h.scene.Add<host::RenderOrder>(obj)) r->queue = queue;
}

}  // namespace

std::string BattleModels::StripClone(std::string name) {
  static constexpr std::string_view kSuffix = "(Clone)";
  // Loops because a clone of a clone carries the suffix twice: "wolf(Clone)(Clone)" becomes
  // "wolf".
  while (name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
    name.resize(name.size() - kSuffix.size());
  return name;
}

std::string BattleModels::EffectSound(const std::string& name) {
  static const char* kUp[] = {"tx_304", "tx_305", "tx_306", "tx_307"};
  static const char* kDown[] = {"tx_308", "tx_309", "tx_310", "tx_311"};
  for (const char* n : kUp)
    if (name == n) return "BuffUp";
  for (const char* n : kDown)
    if (name == n) return "BuffDown";
  // Takes the text between the first and second "_", or up to the end: "tx_12_3" gives "Ss_12". A
  // name without "_", or with nothing after it as in "tx_", has no sound. The buff names above
  // must match whole, so "tx_304_1" gives "Ss_304".
  const size_t a = name.find('_');
  if (a == std::string::npos) return {};
  const size_t b = name.find('_', a + 1);
  std::string part = name.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  return part.empty() ? std::string() : "Ss_" + part;
}

void BattleModels::Bind(host::ObjRef leftQueue, host::ObjRef rightQueue, host::ObjRef queueTemplate) {
  left_ = leftQueue;
  right_ = rightQueue;
  queue_ = queueTemplate;
}

host::ObjRef BattleModels::FindEmbattle(bool side, int row) const {
  return rt_.Host().scene.FindChild(side ? left_ : right_, "GridTeam_" + std::to_string(row));
}

int BattleModels::RowOf(bool side, int n) const {
  // Rows are noted at placement, so this still answers after DelGrid has destroyed the containers.
  const auto& rows = side ? allyRows_ : enemyRows_;
  return n >= 1 && n <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(n - 1)] : 0;
}

bool BattleModels::CreateOneMonster(const host::Asset& asset, bool side, int row, int place, int n, bool flash) {
  (void)place;
  auto& h = rt_.Host();
  auto& scene = h.scene;
  const host::ObjRef grid = FindEmbattle(side, row);
  // Checked before anything is cloned, so a refused placement leaves no half-built slot and the
  // lists unchanged.
  if (queue_.IsNull() || !scene.IsAlive(queue_) || grid.IsNull()) {
    h.log.Error("BattleCtrl.CreateOneMonster: no slot template or row container for row " + std::to_string(row));
    return false;
  }
  const host::ObjRef slot = scene.Clone(queue_, grid);
  scene.SetName(slot, "Queue_" + std::to_string(row) + "_" + std::to_string(n));
  scene.SetActive(slot, true);
  scene.SetLocalPosition(slot, {0, 0, 0});
  scene.SetLocalRotation(slot, {0, 0, 0});
  scene.SetLocalScale(slot, {1, 1, 1});
  const host::ObjRef holder = scene.FindChild(slot, "MonsterChild");
  const host::ObjRef model = scene.Clone(asset.prefab, holder.IsNull() ? slot : holder);
  scene.SetName(model, StripClone(scene.GetName(model).value_or(asset.name)));
  scene.SetActive(model, true);
  // The negative x scale mirrors enemy models, so both sides can use the same prefab.
  scene.SetLocalScale(model, {side ? 60.0 : -60.0, 60, 1});
  scene.SetLocalPosition(model, {0, 0, 0});
  Animate(h, model, "idle", true, "-->>没有idle动作，请美术修改!");
  SetOrder(h, model, kModelOrder);
  if (flash) CreateShanJin(model);
  const size_t idx = static_cast<size_t>(n > 0 ? n - 1 : 0);
  auto& models = side ? allyModels_ : enemyModels_;
  auto& queues = side ? allyQueues_ : enemyQueues_;
  auto& rows = side ? allyRows_ : enemyRows_;
  // The three lists grow together to keep their indexes aligned. Placing n = 3 first gives size 3,
  // with null objects and row 0 for numbers 1 and 2 until they are placed.
  if (models.size() <= idx) models.resize(idx + 1), queues.resize(idx + 1), rows.resize(idx + 1);
  // The list keeps the holder, not the model inside it; the entry is null when the slot template
  // has no MonsterChild.
  models[idx] = holder;
  queues[idx] = slot;
  rows[idx] = row;
  scene.Reposition(grid);
  return true;
}

void BattleModels::CreateShanJin(host::ObjRef model) {
  auto& h = rt_.Host();
  // The shine is optional: without its pack or prefab the model simply stands without it. This
  // pack belongs to SceneUIManager and is not among those UnLoadEffectBundle releases.
  auto pack = rt_.Get<SceneUIManager>().GetJinShanBundle();
  if (!pack) return;
  auto asset = h.assets.LoadAsset(*pack, "jinshan");
  if (!asset || asset->prefab.IsNull()) return;
  const host::ObjRef shine = h.scene.Clone(asset->prefab, model);
  h.scene.SetName(shine, StripClone(h.scene.GetName(shine).value_or("jinshan")));
  h.scene.SetActive(shine, true);
  h.scene.SetLocalPosition(shine, {0, 0, 0});
  Animate(h, shine, "animation", true, "-->>没有animation动作，请美术修改!");
  SetOrder(h, shine, kEffectOrder);
}

void BattleModels::DelGrid() {
  auto& scene = rt_.Host().scene;
  for (bool side : {true, false}) {
    const host::ObjRef parent = side ? left_ : right_;
    for (host::ObjRef slot : Queues(side)) {
      if (!scene.IsAlive(slot)) continue;
      // Read before the parent changes and written back after, so the slot stays where the row
      // layout had put it.
      auto world = scene.WorldPosition(slot);
      scene.SetParent(slot, parent);
      if (world) scene.SetWorldPosition(slot, *world);
    }
    // Runs after the slots have moved out, because destroying a container takes its children with
    // it.
    for (int row = 1; row <= 4; ++row)
      if (host::ObjRef g = FindEmbattle(side, row); !g.IsNull()) scene.Destroy(g);
  }
}

void BattleModels::HideOrShowShadow(bool show) {
  auto& scene = rt_.Host().scene;
  for (bool side : {true, false})
    for (host::ObjRef slot : Queues(side))
      if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(slot, "MonsterChild/Sp_Shadow"))) sp->enabled = show;
}

std::optional<host::Asset> BattleModels::CreateBattleEffect(const std::string& name) {
  const std::string n = Trim(name);
  if (n.empty() || n == "null") return std::nullopt;
  // The trimmed name is the key, so " tx_12 " and "tx_12" share one entry. Failed loads are not
  // cached and are tried again on the next request.
  if (auto it = cache_.find(n); it != cache_.end()) return it->second.obj;
  auto& assets = rt_.Host().assets;
  auto pack = assets.LoadPack(n);
  ++packLoads_;
  if (!pack) return std::nullopt;
  auto asset = assets.LoadAsset(*pack, n);
  if (!asset) {
    // The pack is not in the cache yet, so nothing else would release it.
    assets.Unload(*pack, true);
    return std::nullopt;
  }
  cache_[n] = {*pack, *asset};
  return asset;
}

void BattleModels::PlayBattleEffect(const host::Asset& asset, host::ObjRef anchor, const std::string& name) {
  auto& h = rt_.Host();
  auto& scene = h.scene;
  if (asset.prefab.IsNull() || anchor.IsNull() || name.empty()) return;
  const host::ObjRef fx = scene.Clone(asset.prefab, anchor);
  scene.SetName(fx, name);
  scene.SetActive(fx, true);
  const bool mirrored = scene.GetName(anchor).value_or("") == "LeftSkillEffect";
  scene.SetLocalScale(fx, {mirrored ? -60.0 : 60.0, 60, 1});
  Animate(h, fx, "play", false, "-->>没有play动作，请美术修改特效!");
  SetOrder(h, fx, kEffectOrder);
  live_.push_back(fx);
  // Effects that have finished playing still count, because entries leave live_ only here or in
  // Clear.
  if (live_.size() > MaxLiveEffects) {
    scene.Destroy(live_.front());
    live_.erase(live_.begin());
  }
  if (std::string sound = EffectSound(name); !sound.empty()) rt_.Data().PlayAudioSource(sound, false);
}

void BattleModels::UnLoadEffectBundle() {
  for (auto& [name, c] : cache_) rt_.Host().assets.Unload(c.bundle, true);
  cache_.clear();
}

// Only forgets the references: no scene object is destroyed, and the effect cache and the bound
// containers stay.
void BattleModels::Clear() {
  allyModels_.clear();
  enemyModels_.clear();
  allyQueues_.clear();
  enemyQueues_.clear();
  allyRows_.clear();
  enemyRows_.clear();
  live_.clear();
}

}  // namespace game
