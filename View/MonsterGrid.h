#pragma once
// What the recycling lists of monsters share (the owned-monster list, the
// picker and the gallery): rows of five built once as a fixed set of row
// objects, each row filled from its slice of the sorted list when the
// recycler shows it; plus the small pieces the monster screens all use
// (the selection tween, the long-press count). The rules deciding what is
// listed and how it is sorted stay with each screen.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"

namespace host {
class Host;
}  // namespace host

namespace game {

class ExcelManager;
class GameDataManager;
struct UserMonster;

namespace MonsterGrid {

// The sort kinds the filter window sets on the owned-monster list and the picker.
struct SortType {
  static constexpr int SortQuality = 1;
  static constexpr int SortBattlePower = 2;
};

// An owned monster's cell: the template's name, its name once filled (with
// the UCID after the prefix), and before.
inline constexpr std::string_view kIconPrefix = "Sp_MonsterIcon";
inline constexpr std::string_view kIconNamePrefix = "Sp_MonsterIcon_";
inline constexpr std::string_view kIconUnfilled = "Sp_MonsterIconObj_null";

// The selected cell grows to 1.2 over 0.1 s (played in reverse to deselect).
void ScaleUp(host::SceneGraph& scene, host::ObjRef obj);

// The scroll view back at its top, before the rows are built again.
void ResetScroll(host::SceneGraph& scene, host::ObjRef scrollView);

// A list of more than `noScrollMax` entries scrolls; a shorter one does not.
void SetScrollable(host::SceneGraph& scene, host::ObjRef scrollView, size_t listed, size_t noScrollMax);

template <class T>
size_t Listed(const std::vector<std::vector<T>>& rows) {
  size_t n = 0;
  for (const auto& row : rows) n += row.size();
  return n;
}

// The list cut into floor(n / perRow) + 1 rows: a multiple of perRow, zero
// included, ends in one empty row.
template <class T>
std::vector<std::vector<T>> CutRows(std::vector<T> items, size_t perRow) {
  std::vector<std::vector<T>> rows(items.size() / perRow + 1);
  for (size_t i = 0; i < items.size(); ++i) rows[i / perRow].push_back(std::move(items[i]));
  return rows;
}

// The row the recycler asks for (its real index counts down from 0), or null
// past either end.
template <class T>
const std::vector<T>* RowAt(const std::vector<std::vector<T>>& rows, int64_t realIndex) {
  const int64_t index = -realIndex;
  return index >= 0 && index < static_cast<int64_t>(rows.size()) ? &rows[index] : nullptr;
}

// Fills a row object's cells from its slice: a cell past the slice's end
// (or with no entry) is hidden, every other one handed to `fill`.
template <class T, class Fill>
void FillRow(host::SceneGraph& scene, host::ObjRef row, const std::vector<T>* data, Fill&& fill) {
  const std::vector<host::ObjRef> cells = scene.Children(row);
  for (size_t k = 0; k < cells.size(); ++k) {
    if (!data || k >= data->size() || !(*data)[k]) {
      scene.SetActive(cells[k], false);
      continue;
    }
    fill(cells[k], *(*data)[k]);
  }
}

// The recycling list's row objects and where they come from.
struct RowSpec {
  host::ObjRef rowTemplate, cellTemplate, grid;
  int rowObjects = 0, perRow = 0;
  double itemHeight = 0;
  std::string_view unfilledName;  // a cell's name until the recycler fills it
  bool hideUnfilled = false;      // hidden until the recycler fills it
  std::string_view ctrl;          // the controller whose OnUpdateItem the recycler calls
};

// Destroys the previous row objects, builds rowObjects rows of perRow cells
// ("Grid_MonsterIconListObj_1"...), hands every new cell to onCell (row
// 1-based, cell 0-based), and starts the recycler over `listedRows` rows.
// Without a template or grid it builds nothing.
void BuildRows(host::Host& h, const RowSpec& spec, std::vector<host::ObjRef>& rowObjs, int listedRows,
               const std::function<void(host::ObjRef cell, int row, int k)>& onCell);

// The UCID a filled cell carries in its name; none for any other name.
std::optional<int64_t> CellUcid(std::string_view name);

// The common face of an owned monster's cell: shown, named prefix + UCID,
// quality frame, icon, power, the flash and evolution marks.
void FillMonsterCell(host::SceneGraph& scene, const ExcelManager& excel, GameDataManager& data, host::ObjRef cell,
                     const UserMonster& m, std::string_view namePrefix);

// Where a list stands: the scroll view's local vertical position, which a
// drag moves (a press that ends elsewhere was a scroll).
double ScrollPos(const host::SceneGraph& scene, host::ObjRef scrollView);

// One 0.1 s tick of a held press: true once it has been held `maxSeconds`
// (the press then ends, so it fires once).
bool LongPressDue(bool& pressed, double& heldSeconds, double maxSeconds);

}  // namespace MonsterGrid
}  // namespace game
