#pragma once
#include <string>

namespace server {

// Result codes the server itself gives.
inline constexpr const char* kResultOk = "200";
inline constexpr const char* kResultFailure = "800";
inline constexpr const char* kResultInvalidInput = "801";
inline constexpr const char* kResultSessionTimeout = "802";
inline constexpr const char* kResultNickNameExists = "804";
inline constexpr const char* kResultWrongPassword = "806";
inline constexpr const char* kResultNoSuchUser = "807";
inline constexpr const char* kResultUserAddFailure = "808";
inline constexpr const char* kResultSectionLoginFail = "809";
inline constexpr const char* kResultClientVerifyError = "840";
inline constexpr const char* kResultUserExists = "841";
inline constexpr const char* kResultSystemError = "851";
inline constexpr const char* kResultVersionChange = "860";
inline constexpr const char* kResultNoSectionData = "865";
// "用户已存在！": a second role in one section.
inline constexpr const char* kResultRoleExists = "841";
// "用户名不合法", the client's own tip for a nickname it refuses: one the
// server refuses (too long, a forbidden character).
inline constexpr const char* kResultBadNickName = "10025";

// Message id of the stop-service notice, sent instead of a function's own id.
inline constexpr const char* kStopServiceId = "70";
// Message id of replies to a function the server does not know.
inline constexpr const char* kUnknownId = "0";

// The message id that answers a server function, or "" for an unknown one.
std::string MessageIdFor(const std::string& function);

}  // namespace server
