#pragma once
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the notice window: the login notices as bold titles with their
// texts below, stacked in a table, and OK. It keeps the store's own notice
// list, so sorting it here sorts the shared list.
class NoticePanel : public ScreenPanel {
 public:
  explicit NoticePanel(Runtime& rt);

  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  std::shared_ptr<NoticeList> m_LstNotice;
  host::ObjRef ScrollView_Notice, Table_Notice, Btn_Ok;
  host::ObjRef Lbl_NoticeTitle;  // template, fetched by the controller
};

}  // namespace game
