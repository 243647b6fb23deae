/*
 * Checks how the client's settings come together from a JSON file, command-line overrides and
 * built-in defaults, and how the server URLs follow from them. Bad input does not stop loading: it
 * leaves a line in the Log, and an earlier or default value stays.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/Log.h"
#include "host/native/BuildConfig.h"

using namespace host;
namespace fs = std::filesystem;

TEST(BuildConfig, ShippedSettingsFileGivesLocalEndpoints) {
  Log log;
  BuildConfig c = LoadBuildConfig(DefaultSettingsPath(KO_DATA_ROOT), {}, log);
  EXPECT_EQ(c.AccountServerUrl(), "http://127.0.0.1:8080/quarnel");
  EXPECT_EQ(c.SectionServerUrl(), "http://127.0.0.1:8080/quarnel");
  EXPECT_EQ(c.serverTest, "ServerTest");
  EXPECT_EQ(c.testMarker, "UTest");
  EXPECT_EQ(c.analyticsAppId.size(), 32u);
  EXPECT_EQ(c.appVersion, "2.1.0");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST(BuildConfig, CommandLineOverridesAndBadValues) {
  Log log;
  const char* argv[] = {"koclient",  "--settings", "/nowhere.json", "--set", "serverPort=9090", "--data", "/d",
                        "--set=sectionServerUrl=http://10.0.0.2:81/q", "--set", "serverPort=http", "--set", "bogus",
                        "--set", "nosuch=1"};
  SettingsArgs args = ParseSettingsArgs(static_cast<int>(std::size(argv)), argv, log);
  EXPECT_EQ(args.settingsPath, "/nowhere.json");
  EXPECT_EQ(args.rest, (std::vector<std::string>{"--data", "/d"}));
  std::vector<std::pair<std::string, std::string>> over = args.overrides;
  // The settings file is missing and no host is built in, so one goes in front of the overrides;
  // without it the account URL would be empty.
  over.insert(over.begin(), {"serverHost", "127.0.0.1"});
  BuildConfig c = LoadBuildConfig(*args.settingsPath, over, log);
  EXPECT_TRUE(log.Contains("/nowhere.json"));
  EXPECT_EQ(c.AccountServerUrl(), "http://127.0.0.1:9090/quarnel");  // the bad port kept the good one
  EXPECT_EQ(c.SectionServerUrl(), "http://10.0.0.2:81/q");
  EXPECT_TRUE(log.Contains("not a port number"));
  EXPECT_TRUE(log.Contains("key=value"));
  EXPECT_TRUE(log.Contains("unknown setting \"nosuch\""));
}

TEST(BuildConfig, MalformedFileIsNamedAndDefaultsUsed) {
  Log log;
  auto path = fs::temp_directory_path() / ("ko_cfg_" + std::to_string(::getpid()) + ".json");
  // The temporary stream closes at the end of the statement, before loading. The host stands ahead
  // of the break in the JSON, yet is dropped with the rest.
  std::ofstream(path) << "{ \"serverHost\": \"127.0.0.1\", ";
  BuildConfig c = LoadBuildConfig(path.string(), {}, log);
  fs::remove(path);
  EXPECT_TRUE(log.Contains(path.string()));
  EXPECT_EQ(c.serverHost, "");  // no address built in
  EXPECT_EQ(c.AccountServerUrl(), "");
  EXPECT_EQ(c.appVersion, "2.1.0");
  EXPECT_EQ(c.sandboxPayOutcome, "pay");
}
