#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

class Log;

// Build and endpoint settings, read from a JSON settings file
// (data/settings/client.json) with command-line overrides. Addresses and ids
// live only in that file: the built-in defaults below name no server, so a
// missing or malformed file leaves the server addresses empty (and says so
// in the log) instead of pointing anywhere.
//
// Keys (file and --set use the same names):
//   appName, appVersion                 the data-folder name; version text
//   serverScheme, serverHost, serverPort, serverPath
//                                       parts of both default server URLs
//   accountServerUrl, sectionServerUrl  full URLs; when set they win over the parts
//   serverTest, testMarker              the test-server value and test-build marker
//   analyticsAppId, analyticsLogPath    analytics id; JSON-lines file ("" none)
//   channelId, partnerId                what the channel SDK reports
//   sandboxUser                         user name of the sandbox channel login
//   sandboxPayOutcome                   "pay", "fail" or "pending"
//   refundRetrySeconds                  delay before a re-sent order claim
//   credentialStore                     "system" (Secret Service if present) or "memory"
//   dataFolder, databaseFile            where local storage lives ("" = user data folder)
struct BuildConfig {
  std::string appName = "koclient";
  std::string appVersion = "2.1.0";
  std::string serverScheme = "http";
  std::string serverHost;
  int serverPort = 8080;
  std::string serverPath = "/quarnel";
  std::string accountServerUrl;
  std::string sectionServerUrl;
  std::string serverTest;
  std::string testMarker;
  std::string analyticsAppId;
  std::string analyticsLogPath;
  std::string channelId = "0";
  std::string partnerId = "0";
  std::string sandboxUser = "sandbox_player";
  std::string sandboxPayOutcome = "pay";
  double refundRetrySeconds = 2;
  std::string credentialStore = "system";
  std::string dataFolder;
  std::string databaseFile = "local.db";

  // The URL from the parts ("" without a host), or the full URL when set.
  std::string AccountServerUrl() const;
  std::string SectionServerUrl() const;

  // Applies one key=value; false (and a log line) for an unknown key or a
  // value of the wrong form, which then leaves the setting unchanged.
  bool Set(const std::string& key, const std::string& value, Log& log);
};

// Command line: "--settings PATH" (or --settings=PATH) and any number of
// "--set key=value"; every other argument is kept, in order, for the program.
struct SettingsArgs {
  std::optional<std::string> settingsPath;
  std::vector<std::pair<std::string, std::string>> overrides;
  std::vector<std::string> rest;
};
SettingsArgs ParseSettingsArgs(int argc, const char* const* argv, Log& log);

// The settings file under a data root: <root>/data/settings/client.json.
std::string DefaultSettingsPath(const std::string& dataRoot);

// Defaults, then the file (a missing or malformed file: one log line naming
// it, defaults kept), then the overrides in order.
BuildConfig LoadBuildConfig(const std::string& path,
                            const std::vector<std::pair<std::string, std::string>>& overrides, Log& log);

}  // namespace host
