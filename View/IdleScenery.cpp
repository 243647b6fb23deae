/*
 * Draws the decoration of the idle screen: background, the player's squad, and enemies that come
 * and go. RandomMonsterAppear adds enemies and MoveScene advances the scene by one fixed step per
 * call. An enemy stays in walking_ until it reaches kStrikeX, then moves to flying_ until it
 * passes an edge and is destroyed. Enemy models come out of bundles_, so LoadMonsterList has to
 * run before enemies spawn, or they walk without a model. Close unloads the packs, while Reset
 * only forgets references.
 */
#include "View/IdleScenery.h"

#include <cmath>
#include <numbers>

#include "Common/functions.h"
#include "Controller/GuideCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GameIdlePanel.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {

// Units per MoveScene call. From 630 down to -630 is exactly 420 steps of 3, so a holder that
// wrapped once meets the edge again without overshoot.
constexpr double kScrollStep = 3;
constexpr double kScrollWrap = -630;
constexpr double kScrollJump = 630;
constexpr double kModelY = -30;
constexpr double kModelScale = 60;
constexpr double kFlyRightEdge = 450;
constexpr double kFlyLeftEdge = -350;

std::string Column(const ExcelManager& excel, std::optional<std::string_view> v) {
  (void)excel;
  return v ? Trim(*v) : std::string();
}
bool Named(const std::string& s) { return !s.empty() && s != "null"; }

// The clone's "(Clone)" suffix goes: the guide and tests find models by name.
void Rename(host::SceneGraph& scene, host::ObjRef obj, const std::string& name) { scene.SetName(obj, name); }

}  // namespace

IdleScenery::IdleScenery(Runtime& rt, GameIdlePanel& view) : rt_(rt), view_(view) {}

// No unload or destroy happens here. bladeQueue_ at -1 matches neither order in use (1 or 10), so
// the next SetBladeOrder writes through.
void IdleScenery::Reset() {
  squad_.clear();
  walking_.clear();
  flying_.clear();
  weight_ = 0;
  blade_ = kBladeStart;
  bladeQueue_ = -1;
  bundles_.clear();
  skyPack_.reset();
  scenePack_.reset();
  skyPackName_.clear();
  scenePackName_.clear();
  sky_ = scene1_ = scene2_ = {};
}

std::string IdleScenery::ModelOf(int64_t monsterId) const {
  return Column(rt_.Excel(), rt_.Excel().GetExcel_role(monsterId, "MonsterModel"));
}

// Emptying the optional matters too: SetIdleBg loads a new pack only while it is empty.
void IdleScenery::UnloadBg(std::optional<host::PackRef>& pack) {
  if (pack) rt_.Host().assets.Unload(*pack, true);
  pack.reset();
}

// ---------------------------------------------------------------- backgrounds

void IdleScenery::SetIdleBg(int64_t chapter) {
  // Each clone is named after its asset, so the name of the live object tells which background is
  // showing, and a chapter with the same names keeps it. A failed load leaves the pack empty and
  // is tried again on the next call, unlike in bundles_.
  auto& h = rt_.Host();
  auto& scene = h.scene;
  const ExcelManager& excel = rt_.Excel();
  const std::string skyName = Column(excel, excel.GetExcel_Chapter(chapter, "IdleSkyName"));
  const std::string sceneName = Column(excel, excel.GetExcel_Chapter(chapter, "IdleSceneName"));
  auto clone = [&](std::optional<host::PackRef>& pack, const std::string& name, host::ObjRef holder) -> host::ObjRef {
    if (!pack) return {};
    auto asset = h.assets.LoadAsset(*pack, name);
    if (!asset || asset->prefab.IsNull()) return {};
    host::ObjRef o = scene.Clone(asset->prefab, holder);
    Rename(scene, o, name);
    scene.SetActive(o, true);
    return o;
  };

  // Must precede the !skyPack_ test below, or the previous chapter's pack would be searched for
  // the new name.
  if (skyPack_ && skyPackName_ != skyName) UnloadBg(skyPack_);
  if (scene.GetName(sky_).value_or("") != skyName || !scene.IsAlive(sky_)) {
    scene.Destroy(sky_);
    sky_ = {};
    if (!skyPack_ && Named(skyName)) {
      skyPack_ = h.assets.LoadPack(skyName);
      skyPackName_ = skyName;
    }
    sky_ = clone(skyPack_, skyName, view_.TexBg_02);
  }

  if (!scene.IsAlive(scene1_) || scene.GetName(scene1_).value_or("") != sceneName) {
    scene.Destroy(scene1_);
    scene.Destroy(scene2_);
    scene1_ = scene2_ = {};
    if (scenePack_ && scenePackName_ != sceneName) UnloadBg(scenePack_);
    if (!scenePack_ && Named(sceneName)) {
      scenePack_ = h.assets.LoadPack(sceneName);
      scenePackName_ = sceneName;
    }
    scene1_ = clone(scenePack_, sceneName, view_.TexBg_01_1);
    scene2_ = clone(scenePack_, sceneName, view_.TexBg_01_2);
  }
}

// ---------------------------------------------------------------- models

void IdleScenery::PlaceModel(host::ObjRef parent, host::ObjRef prefab, double scaleX, int64_t monsterId) {
  // The sign of scaleX mirrors the model: the squad gets -60, enemies 60. CreateMonster finds the
  // model again by the name SkeletalMonster. A missing idle animation is only logged and the model
  // stays.
  auto& h = rt_.Host();
  auto& scene = h.scene;
  host::ObjRef model = scene.Clone(prefab, parent);
  if (model.IsNull()) return;
  Rename(scene, model, "SkeletalMonster");
  scene.SetActive(model, true);
  scene.SetLocalScale(model, host::Vec3{scaleX, kModelScale, 1});
  scene.SetLocalPosition(model, host::Vec3{0, kModelY, 0});
  if (auto* order = scene.Add<host::RenderOrder>(model)) order->queue = 10;
  if (h.assets.IsHaveAnimation(model, "idle")) {
    if (auto* anim = scene.Get<host::SkeletalAnimation>(model)) anim->PlayAnimation("idle", true);
  } else {
    error(h.log, scene.GetName(parent).value_or("") + "-->>没有idle动作，请美术修改!");
  }
  // A MonsterFlash of 1 adds the jinshan effect as a child of the model, so it follows the model's
  // movement and scale.
  if (ReadNumber(Column(rt_.Excel(), rt_.Excel().GetExcel_role(monsterId, "MonsterFlash"))) != 1) return;
  auto shine = rt_.Get<SceneUIManager>().GetJinShanBundle();
  auto overlay = shine ? h.assets.LoadAsset(*shine, "jinshan") : std::nullopt;
  if (!overlay || overlay->prefab.IsNull()) return;
  host::ObjRef fx = scene.Clone(overlay->prefab, model);
  Rename(scene, fx, "jinshan");
  scene.SetActive(fx, true);
  if (auto* order = scene.Add<host::RenderOrder>(fx)) order->queue = 11;
  if (h.assets.IsHaveAnimation(fx, "animation")) {
    if (auto* anim = scene.Get<host::SkeletalAnimation>(fx)) anim->PlayAnimation("animation", true);
  } else {
    error(h.log, "jinshan-->>没有animation动作，请美术修改!");
  }
}

// Appends to squad_ without clearing it; RefreshMonster empties the list first. place counts only
// monsters found in the roster: with slots 0, 7, 8, 9 and no monster 8, number 7 becomes
// MonsterChild_1 and number 9 MonsterChild_2.
void IdleScenery::CreateMonster() {
  auto& h = rt_.Host();
  auto& scene = h.scene;
  GameDataManager& data = rt_.Data();
  const ValueList* squad = data.GetCurEmbattle();
  auto dic = data.MonsterDic();
  if (!squad || view_.MonsterChildTemplate.IsNull()) return;
  size_t place = 0;
  for (const Value& ucid : *squad) {
    if (place >= kMaxEnemies) break;
    if (ucid.i64() == 0) continue;
    // A slot naming a monster the roster no longer has shows nothing.
    auto it = dic ? dic->find(ucid.i64()) : MonsterMap::iterator{};
    // dic is tested first: without a roster the iterator is a default one that must not be
    // compared.
    if (!dic || it == dic->end() || !it->second) continue;
    ++place;
    host::ObjRef slot = scene.Clone(view_.MonsterChildTemplate, view_.Grid_IdleMonster);
    Rename(scene, slot, "MonsterChild_" + host::NumberText(static_cast<int64_t>(place)));
    scene.SetActive(slot, true);
    squad_.push_back(slot);
    const int64_t monsterId = (*it->second)[UserMonster::MonsterID].i64();
    const std::string model = ModelOf(monsterId);
    if (Named(model)) {
      if (auto pack = h.assets.LoadPack(model)) {
        auto asset = h.assets.LoadAsset(*pack, model);
        h.assets.Unload(*pack, false);  // the model stays, the pack goes
        if (asset && !asset->prefab.IsNull()) {
          PlaceModel(slot, asset->prefab, -kModelScale, monsterId);
          host::ObjRef m = scene.FindChild(slot, "SkeletalMonster");
          // Bobs around kModelY, 0.25 seconds each way. The second and fourth start half a sweep
          // late, so neighbours are out of step.
          if (auto* t = scene.AddTween(m, host::TweenKind::Position)) {
            t->from = {0, -33, 0};
            t->to = {0, -27, 0};
            t->duration = 0.25;
            t->style = host::TweenStyle::PingPong;
            t->delay = (place == 2 || place == 4) ? 0.125 : 0;
          }
        }
      }
    }
    scene.Reposition(view_.Grid_IdleMonster);
  }
}

void IdleScenery::RefreshMonster() {
  auto& scene = rt_.Host().scene;
  for (host::ObjRef o : squad_) scene.Destroy(o);
  squad_.clear();
  CreateMonster();
}

void IdleScenery::LoadMonsterList(int64_t chapter) {
  auto& h = rt_.Host();
  const ExcelManager& excel = rt_.Excel();
  for (const std::string& id : FormatTab(Column(excel, excel.GetExcel_Chapter(chapter, "MonsterList")), ';')) {
    const std::string model = ModelOf(host::ToInt64(id));
    if (!Named(model) || bundles_.count(model)) continue;
    bundles_[model] = h.assets.LoadPack(model);
  }
}

void IdleScenery::SetBladeOrder(int queue) {
  if (queue == bladeQueue_) return;
  bladeQueue_ = queue;
  auto& scene = rt_.Host().scene;
  host::RenderOrder* order = scene.Get<host::RenderOrder>(view_.IdleBlade);
  if (!order) order = scene.Add<host::RenderOrder>(view_.IdleBlade);
  if (order) order->queue = queue;
}

// Enemies go together with the packs their models came from. The squad stays: CreateMonster
// already released its packs and kept the models.
void IdleScenery::ClearMonsterBundleTab() {
  auto& h = rt_.Host();
  for (auto& [name, pack] : bundles_)
    if (pack) h.assets.Unload(*pack, true);
  bundles_.clear();
  for (auto& e : walking_) h.scene.Destroy(e.gm);
  for (auto& e : flying_) h.scene.Destroy(e.gm);
  walking_.clear();
  flying_.clear();
  SetBladeOrder(1);
}

void IdleScenery::Close() {
  ClearMonsterBundleTab();
  UnloadBg(skyPack_);
  UnloadBg(scenePack_);
  squad_.clear();
}

// ---------------------------------------------------------------- enemies

IdleScenery::Enemy IdleScenery::MotionValues(double movestep, double deathY, double deathX, double b) {
  // The flight is height = a * (x - deathX)^2 + deathY, peaking at deathX, with a chosen so that
  // the height is 0 at kStrikeX. Example: deathX 40 and deathY 180 move the peak to 100, so dx is
  // -115 and a is -180 / 13225, about -0.0136.
  Enemy e;
  e.movestep = movestep;
  e.deathY = deathY;
  e.b = b;
  // Peaks closer than 100 to the centre are pushed out to 100 or -100, which also keeps dx away
  // from 0. Where b is negated, the enemy flies left.
  if (deathX > kStrikeX && deathX < 100) {
    deathX = 100;
  } else if (deathX > -100 && deathX <= kStrikeX) {
    deathX = -100;
    e.b = -e.b;
  } else if (deathX < -100) {
    e.b = -e.b;
  }
  e.deathX = deathX;
  const double dx = kStrikeX - deathX;
  e.a = -deathY / (dx * dx);
  return e;
}

void IdleScenery::RandomMonsterAppear(int64_t chapter) {
  if (walking_.size() + flying_.size() >= kMaxEnemies) return;
  // Each call adds 3 to 8 and 30 triggers a spawn, so it takes 4 to 10 calls. The weight stands
  // still while the scene is full.
  weight_ += rt_.Host().random.Real(3, 8);
  if (weight_ >= 30) {
    CreateMonsters(chapter);
    weight_ = 0;
  }
}

void IdleScenery::CreateMonsters(int64_t chapter) {
  if (walking_.size() + flying_.size() >= kMaxEnemies || view_.MonsterChildTemplate.IsNull()) return;
  auto& h = rt_.Host();
  auto& scene = h.scene;
  const ExcelManager& excel = rt_.Excel();
  const auto ids = FormatTab(Column(excel, excel.GetExcel_Chapter(chapter, "MonsterList")), ';');
  if (ids.empty()) return;
  const std::string& id = ids[static_cast<size_t>(h.random.Int(0, static_cast<int64_t>(ids.size()) - 1))];
  host::ObjRef gm = scene.Clone(view_.MonsterChildTemplate, view_.Grid_IdleMonster_Enermy);
  if (gm.IsNull()) return;
  Rename(scene, gm, "MonsterChild");
  scene.SetActive(gm, true);
  scene.SetLocalPosition(gm, host::Vec3{kSpawnX, 0, 0});
  const double movestep = h.random.Real(3, 6);
  const double deathY = h.random.Real(150, 200);
  const double deathX = h.random.Real(-200, 200);
  const double b = h.random.Real(5, 10);
  Enemy e = MotionValues(movestep, deathY, deathX, b);
  e.gm = gm;
  // Listed before the model is looked up, so a failed lookup still leaves an enemy that moves and
  // counts towards the limit.
  walking_.push_back(e);
  const int64_t monsterId = host::ToInt64(id);
  const std::string model = ModelOf(monsterId);
  auto it = bundles_.find(model);
  if (it == bundles_.end() || !it->second) return;  // walks without a model
  auto asset = h.assets.LoadAsset(*it->second, model);
  if (!asset || asset->prefab.IsNull()) return;
  PlaceModel(scene.FindChild(gm, "Sp_Shadow2"), asset->prefab, kModelScale, monsterId);
  // The guide lifts the walking models above its overlay in some steps.
  rt_.Get<GuideCtrl>().SetSkeletalRole();
}

void IdleScenery::MoveScene(bool idleInFront) {
  auto& scene = rt_.Host().scene;
  for (host::ObjRef holder : {view_.TexBg_01_1, view_.TexBg_01_2}) {
    auto p = scene.LocalPosition(holder);
    if (!p) continue;
    p->x -= kScrollStep;
    if (p->x <= kScrollWrap) p->x = kScrollJump;
    scene.SetLocalPosition(holder, *p);
  }
  if (!idleInFront) return;

  // An erase shifts the next enemy into place i, so i advances only when the current one stays.
  // Flights run before walks, so an enemy struck in this call starts flying in the next.
  for (size_t i = 0; i < flying_.size();) {
    Enemy& e = flying_[i];
    auto p = scene.LocalPosition(e.gm);
    if (!p) {
      flying_.erase(flying_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    p->x += e.b;
    double dx = p->x - e.deathX;
    double height = e.a * dx * dx + e.deathY;
    p->y = height;
    scene.SetLocalPosition(e.gm, *p);
    host::ObjRef spin = scene.FindChild(e.gm, "Sp_Shadow2");
    // The next angle is 360 times the sine of half the current one, minus 12, so the spin gathers
    // speed: 0, -12, about -49.6, about -163.
    if (auto r = scene.LocalRotation(spin)) {
      const double qz = std::sin(r->z * std::numbers::pi / 360.0);
      scene.SetLocalRotation(spin, host::Vec3{r->x, r->y, 360.0 * qz - 12});
    }
    // Cancels the parent's rise, so the shadow stays on the ground while the enemy flies.
    scene.SetLocalPosition(scene.FindChild(e.gm, "Sp_Shadow"), host::Vec3{0, -30 - height, 0});
    if (height <= 0) {
      // Each bounce keeps 0.9 of the height and of the sideways step.
      e.deathY *= 0.9;
      e.deathX = e.deathX - 0.9 * (kStrikeX - 2 * e.deathX);
      // Fits the new curve through the landing point, where its height is 0 again. A first peak at
      // 100 is followed by one at 100 + 0.9 * 215 = 293.5.
      dx = p->x - e.deathX;
      e.a = dx != 0 ? -e.deathY / (dx * dx) : 0;
      e.b *= 0.9;
    }
    if (p->x > kFlyRightEdge || p->x < kFlyLeftEdge) {
      scene.Destroy(e.gm);
      flying_.erase(flying_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }

  for (size_t i = 0; i < walking_.size();) {
    Enemy& e = walking_[i];
    auto p = scene.LocalPosition(e.gm);
    if (!p) {
      walking_.erase(walking_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    p->x += e.movestep;
    if (p->x >= kStrikeX) {
      scene.SetLocalPosition(e.gm, *p);
      // The copy must come before the erase, because e refers into walking_.
      flying_.push_back(e);
      walking_.erase(walking_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The scuffle: the remainder by 2 picks a jump back or forward, made non-negative first
    // because fmod keeps the sign. -40.5 gives 1.5 and moves to -34.5; -41.5 gives 0.5 and moves
    // to -49.5.
    if (p->x > -55 && p->x < kStrikeX) {
      blade_ = kBladeFrames;
      double m = std::fmod(p->x, 2.0);
      if (m < 0) m += 2.0;
      p->x += m < 1 ? -8 : 6;
    }
    scene.SetLocalPosition(e.gm, *p);
    ++i;
  }

  // Each scuffle step refills the counter, so the blade keeps order 10 for 35 calls counted from
  // the last one. The start value 40 is out of range and leaves the order at 1 until the first
  // scuffle.
  if (blade_ > 0 && blade_ <= kBladeFrames) {
    --blade_;
    SetBladeOrder(10);
  } else {
    SetBladeOrder(1);
  }
}

}  // namespace game
