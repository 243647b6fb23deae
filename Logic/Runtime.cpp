#include "Logic/Runtime.h"

#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "host/Host.h"

namespace game {

Runtime::Runtime(host::Host& host)
    : host_(host),
      excel_(std::make_unique<ExcelManager>(host.Options().dataRoot, host.log)),
      data_(std::make_unique<GameDataManager>(host.log, excel_.get())) {}

Runtime::~Runtime() {
  // Later modules may hold on to earlier ones, never the other way round.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) it->destroy(it->ptr);
  modules_.clear();
}

bool Runtime::LoadTables() { return excel_->Load(); }

}  // namespace game
