/*
 * Builds the client's settings in layers: the defaults in BuildConfig, then a JSON file, then
 * command-line overrides, with the later layer winning. File values and overrides both pass
 * through Set as text, so the same checks apply to each, and a refused value leaves the earlier
 * one standing. ParseSettingsArgs only collects the path and the overrides; LoadBuildConfig
 * applies them. Problems are logged and loading carries on, so the caller gets a configuration in
 * any case.
 */
#include "host/native/BuildConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/Log.h"
#include "host/NumberText.h"

namespace host {

namespace {
// Without a host the result is empty, which callers take as not configured. The scheme is stored
// without its "://", the port is written even when it is the usual one, and a path such as api
// becomes /api.
std::string JoinUrl(const BuildConfig& c) {
  if (c.serverHost.empty()) return {};
  std::string path = c.serverPath;
  if (!path.empty() && path[0] != '/') path.insert(path.begin(), '/');
  return c.serverScheme + "://" + c.serverHost + ":" + std::to_string(c.serverPort) + path;
}
}  // namespace

// A URL set explicitly is used whole; scheme, host, port and path then play no part in it.
std::string BuildConfig::AccountServerUrl() const { return accountServerUrl.empty() ? JoinUrl(*this) : accountServerUrl; }
std::string BuildConfig::SectionServerUrl() const { return sectionServerUrl.empty() ? JoinUrl(*this) : sectionServerUrl; }

// Returns true only when the value was stored. Keys are matched exactly, including case.
bool BuildConfig::Set(const std::string& key, const std::string& value, Log& log) {
  std::string* text = nullptr;
  if (key == "appName") text = &appName;
  else if (key == "appVersion") text = &appVersion;
  else if (key == "serverScheme") text = &serverScheme;
  else if (key == "serverHost") text = &serverHost;
  else if (key == "serverPath") text = &serverPath;
  else if (key == "accountServerUrl") text = &accountServerUrl;
  else if (key == "sectionServerUrl") text = &sectionServerUrl;
  else if (key == "serverTest") text = &serverTest;
  else if (key == "testMarker") text = &testMarker;
  else if (key == "analyticsAppId") text = &analyticsAppId;
  else if (key == "analyticsLogPath") text = &analyticsLogPath;
  else if (key == "channelId") text = &channelId;
  else if (key == "partnerId") text = &partnerId;
  else if (key == "sandboxUser") text = &sandboxUser;
  else if (key == "dataFolder") text = &dataFolder;
  else if (key == "databaseFile") text = &databaseFile;
  // Text settings take any value, the empty one included.
  if (text) {
    *text = value;
    return true;
  }
  if (key == "serverPort") {
    auto v = ParseInt64(value);
    // Tested on the 64-bit value, before the cast to int could cut it down. 0 is refused and 65535
    // accepted.
    if (!v || *v < 1 || *v > 65535) {
      log.Warning("BuildConfig: serverPort \"" + value + "\" is not a port number; kept " + std::to_string(serverPort));
      return false;
    }
    serverPort = static_cast<int>(*v);
    return true;
  }
  if (key == "refundRetrySeconds") {
    auto v = ParseDouble(value);
    // Written as !(x >= 0) because that also refuses NaN, which x < 0 would let through. Exactly
    // 3600 is still accepted.
    if (!v || !(*v >= 0) || *v > 3600) {
      log.Warning("BuildConfig: refundRetrySeconds \"" + value + "\" is not a delay in seconds");
      return false;
    }
    refundRetrySeconds = *v;
    return true;
  }
  if (key == "sandboxPayOutcome") {
    if (value != "pay" && value != "fail" && value != "pending") {
      log.Warning("BuildConfig: sandboxPayOutcome \"" + value + "\" is not pay, fail or pending");
      return false;
    }
    sandboxPayOutcome = value;
    return true;
  }
  if (key == "credentialStore") {
    if (value != "system" && value != "memory") {
      log.Warning("BuildConfig: credentialStore \"" + value + "\" is not system or memory");
      return false;
    }
    credentialStore = value;
    return true;
  }
  log.Warning("BuildConfig: unknown setting \"" + key + "\"");
  return false;
}

SettingsArgs ParseSettingsArgs(int argc, const char* const* argv, Log& log) {
  SettingsArgs out;
  auto addSet = [&](const std::string& kv) {
    size_t eq = kv.find('=');
    // The split is at the first equals sign, so a=b=c sets a to b=c, and a= sets a to an empty
    // text. An empty key is refused.
    if (eq == std::string::npos || eq == 0) {
      log.Warning("BuildConfig: --set needs key=value, got \"" + kv + "\"");
      return;
    }
    out.overrides.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
  };
  // Starts at 1 to pass over the program name, which therefore does not appear in rest.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i] ? argv[i] : "";
    if (a == "--settings" || a == "--set") {
      if (i + 1 >= argc) {
        log.Warning("BuildConfig: " + a + " needs a value");
        continue;
      }
      // Takes the next argument whatever it looks like, even one that begins with dashes, and
      // steps past it.
      std::string v = argv[++i] ? argv[i] : "";
      if (a == "--settings") out.settingsPath = v;
      else addSet(v);
    } else if (a.rfind("--settings=", 0) == 0) {
      // 11 is the length of "--settings=", as 6 is that of "--set=" below. When the path is given
      // more than once the last one stands, while --set pairs add up in order.
      out.settingsPath = a.substr(11);
    } else if (a.rfind("--set=", 0) == 0) {
      addSet(a.substr(6));
    } else {
      out.rest.push_back(a);
    }
  }
  return out;
}

std::string DefaultSettingsPath(const std::string& dataRoot) { return dataRoot + "/data/settings/client.json"; }

BuildConfig LoadBuildConfig(const std::string& path,
                            const std::vector<std::pair<std::string, std::string>>& overrides, Log& log) {
  BuildConfig cfg;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log.Warning("BuildConfig: settings file " + path + " cannot be read; built-in defaults used");
  } else {
    std::stringstream ss;
    ss << in.rdbuf();
    // The false argument turns exceptions off, so bad JSON comes back as a discarded value.
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      log.Error("BuildConfig: settings file " + path + " is not a JSON object; built-in defaults used");
    } else {
      for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        std::string text;
        // Scalars are turned into text because Set takes only text: a port given as the number
        // 8080 becomes "8080" and is parsed again there. Null, arrays and objects are skipped with
        // a warning.
        if (v.is_string()) text = v.get<std::string>();
        else if (v.is_number_integer()) text = std::to_string(v.get<int64_t>());
        else if (v.is_number()) text = NumberText(v.get<double>());
        else if (v.is_boolean()) text = v.get<bool>() ? "true" : "false";
        else {
          log.Warning("BuildConfig: setting \"" + it.key() + "\" in " + path + " is not a text or number");
          continue;
        }
        cfg.Set(it.key(), text, log);
      }
    }
  }
  // Applied after the file so that they win over it. For a repeated key, the last accepted value
  // stands.
  for (const auto& [k, v] : overrides) cfg.Set(k, v, log);
  // Without serverHost both URLs must be given, or this warning appears; the configuration is
  // returned all the same.
  if (cfg.AccountServerUrl().empty() || cfg.SectionServerUrl().empty())
    log.Warning("BuildConfig: no server address configured (serverHost or the server URLs)");
  return cfg;
}

}  // namespace host
