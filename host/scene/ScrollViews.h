#pragma once
#include <optional>

#include "host/MethodRegistry.h"
#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"
#include "host/scene/ScreenService.h"
#include "host/scene/UiInput.h"

namespace host {

// Moves the content of scroll views as a finger drags it.
//
// A scroll view is an object with a ScrollView and a clipping PanelLayer
// (its visible area). Scrolling by d along the axis moves the object by d
// and its clip offset by -d, so the content moves on screen while the
// visible area stays; "back at the start" is the object's rest position
// with a zero clip offset. The content may move only as far as its bounds
// (every shown sprite and collider below the view, and for a recycling list
// its whole range of rows): the content's start stays at or past the
// view's start and its end at or past the view's end; content shorter than
// the view does not move. A disabled scroll view does not move.
//
// Every frame (Frame, called by the host's frame loop before the frame's
// timers) a pointer that goes down picks the scroll view under it, as a tap
// would pick a widget: the top-most collider there or, between rows, the
// scroll view's own visible area; a list under a window's mask is not
// picked. While the pointer stays held the content follows its moves along
// the axis; released, it stays where it is. Recycling lists
// (KoUIWrapContent) below a moved view follow its position.
class ScrollViews {
 public:
  ScrollViews(SceneGraph& scene, ScreenService& screen, UiInput& input, MethodRegistry& methods)
      : scene_(scene), screen_(screen), input_(input), methods_(methods) {}

  void Frame();

  // The scroll view obj belongs to: obj itself or its nearest ancestor with
  // a ScrollView and a clipping PanelLayer (null for none).
  ObjRef ViewOf(ObjRef obj) const;

  // Where a scroll view's content stands along its axis, in the view's own
  // units: what lies before the visible area's start (above, or to the
  // left) and after its end, and the length of one row (the grid's cell,
  // the recycler's item height; 0 when unknown). Rows more than half hidden
  // count as before or after.
  struct Extent {
    ScrollAxis axis = ScrollAxis::Vertical;
    double view = 0, content = 0;
    double before = 0, after = 0;
    double row = 0;
    int RowsBefore() const;
    int RowsAfter() const;
  };
  std::optional<Extent> Measure(ObjRef view) const;

  // Moves the content by `delta` along the axis, as a finger moving that
  // far would (vertical: positive moves the content up, bringing what lies
  // below into view; horizontal: positive moves it right), kept within its
  // bounds. Returns how far it moved (0 for a disabled or short list).
  double ScrollBy(ObjRef view, double delta);
  // The move that brings row `row` (from 1, in rows of Extent::row) to the
  // view's start, or the widget `obj` fully into view (the least move);
  // nothing when the view cannot tell.
  std::optional<double> DeltaToRow(ObjRef view, int row) const;
  std::optional<double> DeltaToShow(ObjRef view, ObjRef obj) const;

  // Back at the start: the clip offset to zero and the object moved back by
  // as much, so the content's start shows again.
  void Reset(ObjRef view);

  // The scroll view the held pointer drags (null when none).
  ObjRef Dragging() const { return drag_; }

 private:
  struct Bounds {
    double x0, y0, x1, y1;
    bool empty = true;
    void Add(double ax0, double ay0, double ax1, double ay1);
  };
  // The content's bounds and its row length, in the view's local units.
  Bounds ContentBounds(ObjRef view, double* row) const;
  void AddBounds(ObjRef o, double ox, double oy, double sx, double sy, Bounds& b, double* row, bool vertical,
                 bool hiddenToo) const;
  // The view's visible area in its local units.
  std::optional<Bounds> Visible(ObjRef view) const;
  void FollowWraps(ObjRef view);
  std::optional<Vec3> PointerWorld() const;

  SceneGraph& scene_;
  ScreenService& screen_;
  UiInput& input_;
  MethodRegistry& methods_;
  ObjRef drag_;
  bool wasHeld_ = false;
  double lastX_ = 0, lastY_ = 0;
};

}  // namespace host
