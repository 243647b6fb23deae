// The section entry's reply: the player state read from it, loaded into the
// store (records range-checked there), then the squad rules run over the
// squads it named.
#include "Controller/SelServerCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/SquadRules.h"
#include "fuzz/FuzzSupport.h"
#include "host/native/JsonNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto root = host::ParseJson(fuzz::Text(data, size));
  if (!root) return 0;
  auto load = game::SelServerCtrl::ReadPlayerState(*root);
  if (!load) return 0;
  const game::ExcelManager& excel = fuzz::Tables();
  game::GameDataManager store(fuzz::QuietLog(), &excel);
  store.LoadPlayerState(*load);

  (void)store.GetLastSection();
  (void)store.SetMonsterListPoint();
  (void)store.GetAllBattlePower();
  (void)store.GetPendingOrders();
  auto owned = store.MonsterDic();
  const game::MonsterMap none;
  const game::MonsterMap& dic = owned ? *owned : none;
  for (const game::Value& entry : store.GetAllEmbattle()) {
    const int64_t id = entry.i64();
    (void)store.CountEmbattleMonster(id);
    (void)game::Squads::UnderSpeciesLimit(excel, store.GetAllEmbattle(), dic, id);
  }
  if (auto squads = store.Embattle()) {
    for (const game::ValueList* squad : {&squads->s1, &squads->s2, &squads->s3}) {
      (void)game::Squads::ComputeSummary(excel, *squad, dic);
      // The text form sent to the server reads back as the same squad.
      if (game::Squads::ParseSquad(game::Squads::EmbattleStr(*squad)) != *squad) std::abort();
    }
    (void)game::Squads::NextKey(squads->Default.text());
  }
  return 0;
}
