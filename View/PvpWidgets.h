#pragma once
// Drawing and reply helpers the PvP screens share.
#include <optional>
#include <string>
#include <string_view>

#include "host/ObjRef.h"
#include "host/native/JsonNode.h"

namespace host {
class SceneGraph;
}

namespace game {

class BoundReply;
class ExcelManager;
class Runtime;

namespace pvp {

inline constexpr int64_t kArenaPeriod = 7200;  // REFRESHTIMER

// The label's text in bold; nothing for a missing label.
void SetBold(host::SceneGraph& scene, host::ObjRef label, std::string_view text);
void SetSprite(host::SceneGraph& scene, host::ObjRef sprite, std::string_view name);
// An opponent's head from the Excel_role row of its monster: the quality
// frame (held within 1 to 5), the icon, the star (MonsterFlash 1) and the
// evolution mark (Evolution 1).
void ShowHead(const ExcelManager& excel, host::SceneGraph& scene, host::ObjRef frame, host::ObjRef icon,
              host::ObjRef star, host::ObjRef mark, std::string_view headId);
// The medal award of the rank's band, 0 when no band answers.
std::string BandAward(const ExcelManager& excel, std::string_view rank);
// Seconds from a stored date-time text to the server time now; nothing for
// an absent, blank or unreadable text.
std::optional<double> SecondsSince(Runtime& rt, const std::optional<std::string>& start);
std::string ResultOf(Runtime& rt, const host::JsonNode& root);
// The floating tip of a refusal's code (none for an empty code).
void ShowResult(Runtime& rt, const std::string& code);
// The reply's JSON object when it is the expected reply and its result is
// "200"; otherwise nothing, after the refusal's tip when `tip` is set.
std::optional<host::JsonNode> Succeeded(Runtime& rt, const BoundReply& r, std::string_view id, std::string_view who,
                                        bool tip);

}  // namespace pvp
}  // namespace game
