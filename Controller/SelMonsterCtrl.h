#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <memory>
#include "Logic/ScreenProtocol.h"
#include "View/WndMonsterFilterPanel.h"

namespace game {

class SelMonsterPanel;
class MonsterPickerClient;
class ExcelManager;
class GameDataManager;
struct UserMonster;
using MonsterPtr = std::shared_ptr<UserMonster>;

// The monster picker: the one screen on which the player chooses a single
// owned monster for another screen. The opener (the base screen below the
// picker) decides which monsters are listed, how the quality sort orders
// them, the header, and who gets the choice: the formation screen finds it
// appended to its active squad; fusion, transfer and the black market get it
// through their SelMonster.
class SelMonsterCtrl : public ScreenController, public MonsterFilterTarget {
 public:
  static constexpr std::string_view kRowCallback = "SelMonsterCtrl.OnUpdateItem";

  explicit SelMonsterCtrl(Runtime& rt);
  ~SelMonsterCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  void SetInfo();
  void SetUserAllMonsterTab();
  void CreateWrapContent();
  void OnUpdateItem(host::ObjRef row, int64_t wrapIndex, int64_t realIndex);

  // The filter window's side.
  int GetFilterCategory() const override;
  void SetFilterCategory(int category) override;
  void SetSort(int sort) override;
  void Rebuild() override {
    SetUserAllMonsterTab();
    CreateWrapContent();
  }

  // The openers that take the choice back, by panel name; null clears.
  void SetClient(std::string_view panelName, MonsterPickerClient* client);
  MonsterPickerClient* GetClient(std::string_view panelName) const;

  // The listing rule, as the screen applies it: the roster filtered by
  // category and opener, sorted, cut into rows of five (a multiple of five,
  // zero included, ends in one empty row).
  struct ListInput {
    std::string opener;          // panel name of the opener
    int category = 0;            // 0: all
    int sort = 1;                // SortQuality / SortBattlePower
    std::string selMonsterId;    // black market: the required species
    std::vector<int64_t> excluded;  // the opener's own ruled-out UCIDs
  };
  static std::vector<std::vector<MonsterPtr>> BuildRows(const GameDataManager& data, const ExcelManager& excel,
                                                        const ListInput& in);

 private:
  void Pick(int64_t ucid);
  SelMonsterPanel& view_;
  std::unordered_map<std::string, MonsterPickerClient*> clients_;
};

}  // namespace game
