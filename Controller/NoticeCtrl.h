#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

class NoticePanel;
class Value;

// The notice window over the section screen (after login) or the main
// screen: the login notices sorted by their stat, and OK to close.
class NoticeCtrl : public ScreenController {
 public:
  explicit NoticeCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // Sorts the shared list by stat and builds one title row per notice,
  // named "Lbl_NoticeTitle_" + its position from 1.
  void CreateNoticeChild();
  // True when the first notice's stat is smaller as a number. Stats that are
  // no number go after all numbered ones; ties keep their order (the sort is
  // stable), so the ordering stays consistent whatever the server sends.
  static bool SortStat(const Value& statA, const Value& statB);

 private:
  NoticePanel& view_;
};

}  // namespace game
