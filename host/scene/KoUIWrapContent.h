#pragma once
#include <optional>
#include <string>

#include "host/MethodRegistry.h"
#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"

namespace host {

// The recycling list. A list keeps a few row objects (the grid's children
// when it starts) and shows a window of rows over a long range of real
// indices, 0 at the top and counting downward. Scrolling by s pixels puts
// row number floor(s / itemHeight) at the top; row number m has real index
// -m and lives in row object (m mod rows) at local y = -m * itemHeight.
// Whenever a row object comes to show a real index inside [minIndex,
// maxIndex], "module.function" is called by name with (row object, wrap
// index = the row object's place among the rows, real index). The offset is
// clamped so the window stays inside the range.
//
// Inside a scroll view the offset is how far the view has scrolled down from
// its start (host::ScrollViews sets it as the view moves, and a list started
// on a scrolled view starts there), so the rows follow a finger's drag.
class KoUIWrapContent {
 public:
  KoUIWrapContent(SceneGraph& scene, MethodRegistry& methods) : scene_(scene), methods_(methods) {}

  // Fills every row object once. False for a dead grid or a height <= 0.
  bool InitWrapContent(ObjRef grid, double itemHeight, int minIndex, int maxIndex, const std::string& module,
                       const std::string& function);
  bool SetScrollOffset(ObjRef grid, double offset);
  bool ScrollBy(ObjRef grid, double delta);
  std::optional<double> ScrollOffset(ObjRef grid) const;
  // How far the scroll view holding the grid (its nearest ancestor with a
  // ScrollView and a PanelLayer) has scrolled down from its start; 0 outside one.
  static double ViewScroll(const SceneGraph& scene, ObjRef grid);

 private:
  bool Refresh(ObjRef grid);
  SceneGraph& scene_;
  MethodRegistry& methods_;
};

}  // namespace host
