#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Logic/ScreenProtocol.h"
#include "host/scene/SceneTypes.h"

namespace game {

class MonsterDetailsPanel;
struct UserMonster;

// Screens the card calls back into, registered by the screens once they
// exist; a missing one does nothing.
// The summon reveal: the card was shown between two revealed monsters.
class SummonRevealHook {
 public:
  virtual ~SummonRevealHook() = default;
  virtual void NextOpenCard() = 0;
};
// The idle screen: its enemy model packs are released while the card is up.
class IdleModelsHook {
 public:
  virtual ~IdleModelsHook() = default;
  virtual void ClearMonsterBundleTab() = 0;
  virtual void LoadMonsterList() = 0;
};
// The fusion screen: its selection is cleared when the card returns to it.
class CompoundSelectionHook {
 public:
  virtual ~CompoundSelectionHook() = default;
  virtual void ClearCompound() = 0;
};
// The fusion preview window's setters, called right after opening it.
class RecipePreviewSetters {
 public:
  virtual ~RecipePreviewSetters() = default;
  virtual void SetMainMonsterID(int64_t id) = 0;
  virtual void SetViceMonsterID(int64_t id) = 0;
  virtual void SetCurEndLookMonsterID(int64_t id) = 0;
  virtual void SetCurEndLookCost(double cost) = 0;
};

// The card of one monster species: model, texts, skills with their
// press-and-hold descriptions, the combo partners' states and the fusion
// recipe preview. Opened for an owned monster (by UCID) or a species (by
// monster id); an owned monster whose species the gallery lacks is marked new
// and its species joins the client's gallery (nothing is sent). Pushed over
// its opener and back to it with Back.
class MonsterDetailsCtrl : public ScreenController {
 public:
  static constexpr std::string_view kSkillPrefix = "Btn_skill_";

  explicit MonsterDetailsCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override {}

  // The id the card shows: the owned monster's species, else the monster id.
  std::optional<std::string> GetMonsterID() const;
  void ShowModel();
  void ShowSkill();
  void ShowTexts();
  void ShowIsNew();
  void ShowFormula();
  bool GetIsHaveComboMonster(std::string_view skillId) const;
  void CreateSkillDes(host::ObjRef button);
  void CreateComboInfo(std::string_view skillId, host::Vec3 position);
  void CloseSkillDes();

  void SetSummonReveal(SummonRevealHook* h) { reveal_ = h; }
  void SetIdleModels(IdleModelsHook* h) { idle_ = h; }
  void SetCompoundSelection(CompoundSelectionHook* h) { compound_ = h; }
  void SetRecipePreview(RecipePreviewSetters* s) { preview_ = s; }

 private:
  void Back();
  const UserMonster* OwnedMonster() const;
  host::ObjRef Template(const char* name) const;
  MonsterDetailsPanel& view_;
  SummonRevealHook* reveal_ = nullptr;
  IdleModelsHook* idle_ = nullptr;
  CompoundSelectionHook* compound_ = nullptr;
  RecipePreviewSetters* preview_ = nullptr;
};

}  // namespace game
