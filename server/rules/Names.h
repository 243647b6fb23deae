#pragma once
#include <string>

#include "host/loop/RandomSource.h"

namespace server {

// Generated opponents' names (ladder and arena stand-ins): one to three
// characters of the first list and one of the second, each drawn evenly, so
// two to four characters in all, never "," or ";".
inline constexpr const char* kNameFirsts[] = {"暗", "影", "炎", "霜", "雷", "夜", "血", "星", "风", "月", "魔", "灵"};
inline constexpr const char* kNameLasts[] = {"刃", "狼", "鸦", "王", "姬", "君", "客", "使", "魂", "龙", "狐", "尊"};

std::string GeneratedName(host::RandomSource& random);

}  // namespace server
