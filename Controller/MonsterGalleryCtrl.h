#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class MonsterGalleryPanel;
class GameDataManager;

// The gallery: every species but the leaders, in rows of five, with an
// overlay on those the player has not collected; a category panel narrows
// the list, a tap opens the species' details. Sends nothing.
class MonsterGalleryCtrl : public ScreenController {
 public:
  static constexpr std::string_view kRowCallback = "MonsterGalleryCtrl.OnUpdateItem";
  static constexpr std::string_view kCellPrefix = "Sp_MonsterIcon_Bg";
  static constexpr std::string_view kCellNamePrefix = "Sp_MonsterIcon_Bg_";
  static constexpr std::string_view kCellUnfilled = "Sp_MonsterIconObj_null";
  static constexpr std::string_view kTogglePrefix = "Toggle_";

  explicit MonsterGalleryCtrl(Runtime& rt);
  ~MonsterGalleryCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  void SetUserAllMonsterTab();
  void CreateWrapContent();
  void OnUpdateItem(host::ObjRef row, int64_t wrapIndex, int64_t realIndex);
  void CreateFilter();
  void ShowOrHideFilter(bool shown);
  void ShowGalleryNum();

  // The listing rule: non-leader roles of the category (0: all), quality
  // higher first, then id lower first, cut into floor(n / 5) + 1 rows.
  static std::vector<ExcelRowList> BuildRows(const ExcelManager& excel, int category);
  // Collected over listed: the listed species the gallery holds (each once),
  // and every listed species.
  struct Count {
    size_t collected = 0, listed = 0;
  };
  static Count CountGallery(const ExcelManager& excel, const ValueList* gallery);

 private:
  MonsterGalleryPanel& view_;
};

}  // namespace game
