#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the idle-drop claim window: the stage and the drop-count text the
// idle screen hands over, whether the count was at its cap, and the ten cells.
class WndExploreResultPanel : public ScreenPanel {
 public:
  explicit WndExploreResultPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SetWarID(std::string id) { warId_ = std::move(id); }
  const std::string& GetWarID() const { return warId_; }
  void SetExploreNum(std::string text) { exploreNum_ = std::move(text); }
  const std::string& GetExploreNum() const { return exploreNum_; }
  void SetIsMax(bool v) { isMax_ = v; }
  bool GetIsMax() const { return isMax_; }

  std::shared_ptr<CurIdlePonit> m_CurIdlePonit;
  std::vector<host::ObjRef> IconObjTab;
  host::ObjRef Btn_Ok, Grid_ExploreResult, Lbl_ExploreNum, Btn_AddExploreNum;
  host::ObjRef DropItemTemplate;

 private:
  std::string warId_, exploreNum_;
  bool isMax_ = false;
};

}  // namespace game
