#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/Log.h"
#include "host/NumberText.h"
#include "host/ObjRef.h"

namespace host {
class SceneGraph;
}

// Free helpers every module uses: logging, scene wrappers, the record splitter, trimming,
// label markup, short display of large numbers, countdown text and "%s" filling.
// None of them holds state.
namespace game {

// Logging to the host log. error only writes the line; the caller goes on.
void print(host::Log& log, std::string_view text);
void log(host::Log& log, std::string_view text);
void warn(host::Log& log, std::string_view text);
void error(host::Log& log, std::string_view text);

// Thin wrappers over the scene operations. find: the object at a path (a
// first segment naming no root object finds the shallowest object of that
// name, so a panel's name finds its live panel), null when there is none.
// newobject: a copy of the object's subtree under parent (null: root level),
// named with the clone suffix "(Clone)"; null when the original is gone.
// destroy and destroyImmediate remove the object at once, destroyTime after
// the delay. A dead or null handle is a no-op everywhere.
host::ObjRef find(const host::SceneGraph& scene, std::string_view path);
host::ObjRef newobject(host::SceneGraph& scene, host::ObjRef original, host::ObjRef parent = {});
void destroy(host::SceneGraph& scene, host::ObjRef obj);
void destroyImmediate(host::SceneGraph& scene, host::ObjRef obj);
void destroyTime(host::SceneGraph& scene, host::ObjRef obj, double seconds);

// The maximal runs of characters other than sep, in order. Empty fields are
// dropped ("12;;5;" gives "12", "5"), so every later field of a record with a
// blank field moves one place forward; an empty text gives no fields.
std::vector<std::string> FormatTab(std::string_view text, char sep);
// The same fields as views into text (text must outlive them).
std::vector<std::string_view> FormatTabView(std::string_view text, char sep);

// Calls f(field) for each non-empty field, without allocating.
template <class F>
void ForEachField(std::string_view text, char sep, F&& f) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && text[i] == sep) ++i;
    size_t j = i;
    while (j < n && text[j] != sep) ++j;
    if (j > i) f(text.substr(i, j - i));
    i = j;
  }
}

// The text without leading and trailing space, tab, line feed, carriage
// return, vertical tab and form feed.
std::string Trim(std::string_view text);

// "[b]" text "[-]"; a number is written in its shortest decimal form.
std::string Bold(std::string_view text);
std::string Bold(double v);
template <std::integral T>
std::string Bold(T v) { return Bold(std::string_view(host::NumberText(static_cast<int64_t>(v)))); }

// "[" colour "]" text "[-]", colour being six hex digits without brackets.
std::string TextColor(std::string_view text, std::string_view colour);
std::string TextColor(double v, std::string_view colour);
template <std::integral T>
std::string TextColor(T v, std::string_view colour) {
  return TextColor(std::string_view(host::NumberText(static_cast<int64_t>(v))), colour);
}

// Short display of a number: above 999 in thousands with "K", above 999999 in
// millions with "M", above 999999999 in billions with "B", cut (never rounded
// up) to two decimals; otherwise the number's own decimal text. A text is read
// leniently (non-numeric text counts as 0).
std::string ToBigNum(double v);
std::string ToBigNum(std::string_view text);
std::string ToBigNumInt(int64_t v);
template <std::integral T>
std::string ToBigNum(T v) { return ToBigNumInt(static_cast<int64_t>(v)); }
inline std::string ToBigNum(const char* text) { return ToBigNum(std::string_view(text)); }

// Countdown text: "m:ss" below an hour, "h:mm:ss" from an hour on (hours not
// limited to 23). Division and remainder are floored; a fractional count is cut
// to whole seconds first.
std::string SecondsToMinuteText(int64_t seconds);
std::string GetSecondToMinute(double seconds);
template <std::integral T>
std::string GetSecondToMinute(T seconds) { return SecondsToMinuteText(static_cast<int64_t>(seconds)); }

// Fills each "%s" of a fixed text, in turn, with the next value, verbatim.
// Values are never read as format directives; a "%s" without a value becomes
// empty, surplus values are ignored, any other "%" stays as it is.
std::string FormatText(std::string_view fmt, std::initializer_list<std::string_view> values);
std::string FormatText(std::string_view fmt, const std::vector<std::string>& values);

}  // namespace game
