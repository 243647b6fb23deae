#pragma once
// Shared set-up of the guide tests: a player state with a learning phase, a
// frontier stage and an idle stage, and hand-made screen objects.
#include <memory>
#include <string>

#include "Common/define.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace guidetest {

inline void SetPlayer(game::Runtime& rt, int64_t phase, int64_t frontier, int64_t idleWar) {
  using namespace game;
  auto& data = rt.Data();
  std::string record = "魔王;1;100;50;0;10;0;0;" + std::to_string(phase) + ";0;0;100;100;100;100;100;0;0;0;1";
  data.SetGameAttribute(GameAttributeName::UserGameData, GameDataManager::GetGameData(record));
  auto chapters = std::make_shared<ChapterList>();
  auto entry = std::make_shared<ChapterEntry>();
  (*entry)[ChapterEntry::Chapter] = Value(std::to_string(frontier / 100));
  (*entry)[ChapterEntry::Easy] = Value(std::to_string(frontier));
  (*entry)[ChapterEntry::NormalAndHard] = Value("0");
  chapters->push_back(entry);
  data.SetGameAttribute(GameAttributeName::ChapterInfo, chapters);
  auto idle = std::make_shared<CurIdlePonit>();
  (*idle)[CurIdlePonit::Chapter] = Value(std::to_string(idleWar / 100));
  (*idle)[CurIdlePonit::WarID] = Value(std::to_string(idleWar));
  data.SetGameAttribute(GameAttributeName::CurIdlePonit, idle);
  data.SetGameAttribute(GameAttributeName::UserID, Value("10086"));
}

// An object at a path below UIRoot, made segment by segment.
inline host::ObjRef Make(host::Host& h, const std::string& path) {
  host::ObjRef cur = h.scene.Find("UIRoot");
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string seg = path.substr(i, j - i);
    host::ObjRef next = h.scene.FindChild(cur, seg);
    if (next.IsNull()) next = h.scene.Create(seg, cur);
    cur = next;
    i = j + 1;
  }
  return cur;
}

// A clickable widget with a sprite of the size given.
inline host::ObjRef MakeButton(host::Host& h, const std::string& path, double w = 100, double hgt = 40) {
  host::ObjRef b = Make(h, path);
  h.scene.Add<host::Collider>(b)->enabled = true;
  auto* sp = h.scene.Add<host::Sprite>(b);
  sp->width = w;
  sp->height = hgt;
  return b;
}

inline int CountNamed(host::Host& h, std::string_view name) {
  int n = 0;
  for (host::ObjRef o : h.scene.LiveObjects())
    if (h.scene.GetName(o).value_or("") == name && !h.scene.IsDetached(o)) ++n;
  return n;
}

}  // namespace guidetest
