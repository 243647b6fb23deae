#pragma once
#include <cstdint>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class MonsterFiredPanel;
class ExcelManager;
class GameDataManager;
class BoundReply;

// The firing screen: the monsters in no squad and not the leader, chosen one
// by one or by quality, fired for soul stones and experience. "Fire" goes out
// once per press of the confirm (a press while it is on its way sends
// nothing), and its reply grants and removes exactly the monsters it named.
// A hold of 0.8 s opens a monster's details unless the list scrolled.
class MonsterFiredCtrl : public ScreenController {
 public:
  static constexpr std::string_view kRowCallback = "MonsterFiredCtrl.OnUpdateItem";
  static constexpr std::string_view kFireId = "26";

  explicit MonsterFiredCtrl(Runtime& rt);
  ~MonsterFiredCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override;

  void SetUserAllMonsterTab();
  void CreateWrapContent();
  void OnUpdateItem(host::ObjRef row, int64_t wrapIndex, int64_t realIndex);
  void SelMonster(int64_t ucid);
  void ShowSelMonster();
  // The batch rule over the monsters for quality q (-1: none chosen).
  void ClickQualityCheck(int q, const MonsterList& monsters);
  double CountGetSoulNum() const;
  double CountGetExpNum() const;
  bool SendFire();
  void TimerUpdate();

  // The listing rule: copies of the monsters in no squad (s1, s2 and s3) and
  // not the leader, by quality, then power, then monster id (as text), all
  // descending.
  static MonsterList BuildList(const GameDataManager& data, const ExcelManager& excel);
  // Soul stones firing a monster gives, by its quality.
  static double SoulOf(const ExcelManager& excel, const UserMonster& m);

 private:
  double ScrollPos() const;
  // A monster tapped, or released where it was pressed: toggled, shown in the pane.
  void Tapped(int64_t ucid);
  void ShowFireCount(bool show);
  void SendFireOk(const BoundReply& r, const std::vector<int64_t>& sent, double soul, double exp);
  MonsterFiredPanel& view_;
  host::RepeatTimer timer_;
};

}  // namespace game
