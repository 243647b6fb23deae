/*
 * Runs the string store against real SQLite files, and the credential store against its in-memory
 * kind. File-based tests get a folder of their own and share one log with the stores they open, so
 * they can check both the returned values and the messages. Several tests close one store and open
 * the same path again, which proves that a value came from disk. The rest cover choosing the data
 * folder and falling back to memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/Host.h"
#include "host/Log.h"
#include "host/native/CredentialStore.h"
#include "host/native/LocalStore.h"

using namespace host;
namespace fs = std::filesystem;

namespace {
// Gives each test a private folder path and a log. SetUp only clears the path and does not create
// it, so a test that needs the folder beforehand calls create_directories itself.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart and the test name keeps tests within one run apart.
    dir_ = fs::temp_directory_path() /
           ("ko_native_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  Log log_;
};
}  // namespace

using LocalStoreTest = TempDir;

TEST_F(LocalStoreTest, RoundTripReopenAndKeyNeverWritten) {
  // Neither the folder nor "nested" exists at this point, so opening the store has to create the
  // parents.
  const std::string path = (dir_ / "nested" / "local.db").string();
  const std::string tricky = "x'); DROP TABLE kv; --";
  {
    // The inner scope closes this store before the second one opens, so the later reads can't be
    // served from its memory.
    LocalStore store(log_, path);
    ASSERT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.GetSaveString("UserInfo"));
    EXPECT_TRUE(store.SetSaveString("UserInfo", "player1"));
    EXPECT_TRUE(store.SetSaveString("UserInfo", "player2"));  // overwrites
    EXPECT_TRUE(store.SetSaveString(tricky, tricky));         // keys and texts are bound, never spliced
    EXPECT_TRUE(store.SetSaveString("10013_UntreatedOrderID", ""));
  }
  LocalStore again(log_, path);
  EXPECT_EQ(again.GetSaveString("UserInfo"), "player2");
  EXPECT_EQ(again.GetSaveString(tricky), tricky);
  EXPECT_EQ(again.GetSaveString("10013_UntreatedOrderID"), "");  // written empty is not "never written"
  EXPECT_FALSE(again.GetSaveString("Audio"));
}

TEST_F(LocalStoreTest, UnusableDatabaseLogsAndReadsNothing) {
  fs::create_directories(dir_);
  const auto path = dir_ / "broken.db";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the store opens it.
  std::ofstream(path) << "this is not a database file, just some text that is long enough to be read";
  LocalStore store(log_, path.string());
  EXPECT_FALSE(store.IsOpen());
  // Calls on a store that failed to open report no value or false, so callers need not test IsOpen
  // first.
  EXPECT_FALSE(store.GetSaveString("UserInfo"));
  EXPECT_FALSE(store.SetSaveString("UserInfo", "x"));
  EXPECT_TRUE(log_.Contains("broken.db is not a usable store: the file is not a database; "
                            "local storage is off for this run"));

  // A folder in place of the file cannot be opened either.
  fs::create_directories(dir_ / "adir.db");
  LocalStore dirStore(log_, (dir_ / "adir.db").string());
  EXPECT_FALSE(dirStore.IsOpen());
}

// A default string_view has a null data pointer, and SQLite binds a null text pointer as NULL
// rather than as empty text. The store must keep the two apart, or an empty value would read back
// as never written and an empty key would not match itself.
TEST_F(LocalStoreTest, EmptyKeysAndValuesAreStoredAsEmptyText) {
  LocalStore store(log_, (dir_ / "local.db").string());
  ASSERT_TRUE(store.IsOpen());
  // Views without a data pointer as well as empty strings.
  EXPECT_TRUE(store.SetSaveString("UserInfo", std::string_view{}));
  EXPECT_EQ(store.GetSaveString("UserInfo"), "");
  EXPECT_TRUE(store.SetSaveString(std::string_view{}, "v"));
  EXPECT_EQ(store.GetSaveString(std::string_view{}), "v");
  // A string with a real pointer must find the row that was written through the view without one.
  EXPECT_EQ(store.GetSaveString(std::string()), "v");
  EXPECT_TRUE(store.SetSaveString(std::string(), std::string()));
  EXPECT_EQ(store.GetSaveString(""), "");
  // Empty keys and values are ordinary input, so nothing may be logged about them.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(LocalStoreTest, ALockedDatabaseIsWaitedForAndStorageStaysOn) {
  fs::create_directories(dir_);
  const std::string path = (dir_ / "local.db").string();
  { LocalStore first(log_, path); ASSERT_TRUE(first.SetSaveString("Audio", "true_true")); }

  // A plain SQLite connection plays the other program, so the lock is a real one held outside
  // LocalStore.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  // Locked through the whole start and the first uses: they fail alone.
  LocalStore store(log_, path, /*busyMillis=*/20);
  EXPECT_TRUE(store.IsOpen());
  EXPECT_TRUE(log_.Contains("another program holds the database locked; storage stays on"));
  // The row does exist, so an empty result here means it could not be read, not that it is absent.
  EXPECT_FALSE(store.GetSaveString("Audio"));
  EXPECT_FALSE(store.SetSaveString("UserInfo", "alice"));
  // A lock is temporary, so failed calls leave the store open, unlike a file that is not a
  // database.
  EXPECT_TRUE(store.IsOpen());

  // Once the other program lets go, storage works.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  // The same store object recovers by itself; nothing reopens it.
  EXPECT_EQ(store.GetSaveString("Audio"), "true_true");
  EXPECT_TRUE(store.SetSaveString("UserInfo", "alice"));
  EXPECT_TRUE(log_.Contains("is usable again"));

  // A lock held for a moment is waited for: the write succeeds.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Lets go after about 150 ms, so the default wait must be longer than that for the write below
  // to succeed.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  LocalStore patient(log_, path);  // the default wait
  EXPECT_TRUE(patient.SetSaveString("UserInfo", "bob"));
  // Joined before other is closed, since the thread still uses that connection, and because
  // destroying a joinable std::thread ends the process.
  release.join();
  EXPECT_EQ(patient.GetSaveString("UserInfo"), "bob");
  sqlite3_close(other);
}

TEST(LocalStore, InMemoryStoreWorks) {
  Log log;
  LocalStore store(log, LocalStore::kInMemory);
  EXPECT_TRUE(store.SetSaveString("Audio", "true_false"));
  EXPECT_EQ(store.GetSaveString("Audio"), "true_false");
}

TEST(DataFolder, SettingThenXdgThenHome) {
  // Builds a fake environment lookup. The inner lambda copies both pointers, because it outlives
  // the parameters of the outer one.
  auto env = [](const char* xdg, const char* home) {
    return [=](const char* n) -> const char* {
      if (std::string(n) == "XDG_DATA_HOME") return xdg;
      if (std::string(n) == "HOME") return home;
      return nullptr;
    };
  };
  // An explicit setting is used as it stands, without the application name. XDG_DATA_HOME counts
  // only when it is an absolute path: "rel" is passed over and HOME gives /h/.local/share/app.
  EXPECT_EQ(ResolveDataFolder("/opt/d", "app", env("/x", "/h")), "/opt/d");
  EXPECT_EQ(ResolveDataFolder("", "app", env("/x", "/h")), "/x/app");
  EXPECT_EQ(ResolveDataFolder("", "app", env("rel", "/h")), "/h/.local/share/app");
  EXPECT_EQ(ResolveDataFolder("", "app", env(nullptr, nullptr)), "");
  Log log;
  EXPECT_EQ(LocalStorePath("/x/app", "local.db", log), "/x/app/local.db");
  // With no folder to write to, the path becomes the in-memory store and the log says that data
  // lasts for this run only.
  EXPECT_EQ(LocalStorePath("", "local.db", log), LocalStore::kInMemory);
  EXPECT_TRUE(log.Contains("this run only"));
}

using CredentialStoreTest = TempDir;

TEST_F(CredentialStoreTest, PasswordNeverReachesTheStringStore) {
  const std::string path = (dir_ / "local.db").string();
  const std::string secret = "pw-Secret-9f3e";
  {
    LocalStore store(log_, path);
    auto creds = CreateCredentialStore(log_, "koclient", false);
    EXPECT_STREQ(creds->Kind(), "memory");
    store.SetSaveString("UserInfo", "alice");
    EXPECT_TRUE(creds->SetSavedPassword("alice", secret));
    EXPECT_EQ(creds->GetSavedPassword("alice"), secret);
    // The store holds a single entry tied to its account: asking for another account finds
    // nothing, and saving for bob displaces alice.
    EXPECT_FALSE(creds->GetSavedPassword("bob"));  // an entry of another account is not handed out
    EXPECT_TRUE(creds->SetSavedPassword("bob", "other"));
    EXPECT_FALSE(creds->GetSavedPassword("alice"));  // replaced, not added
  }
  // Neither the database file nor the log holds the password.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find(secret), std::string::npos);
  // Finding the user name proves that the file was really read, so the missing password is not
  // just the result of an empty read.
  EXPECT_NE(bytes.find("alice"), std::string::npos);
  for (const auto& l : log_.Lines()) EXPECT_EQ(l.text.find(secret), std::string::npos);
}

TEST(CredentialStore, TheMemorySettingKeepsTheHostOffTheSystemStore) {
  // The console asks for the system store unless it keeps nothing on disk;
  // the setting that says "memory" must win over that wish.
  HostOptions o;
  o.systemCredentials = true;
  o.overrides = {{"credentialStore", "memory"}};
  // The store is chosen while Host is being constructed, so the log can be checked straight away.
  Host h(o);
  EXPECT_TRUE(h.log.Contains("CredentialStore: in-memory store"));
  EXPECT_FALSE(h.log.Contains("CredentialStore: using the Secret Service"));
  EXPECT_STREQ(h.credentials->Kind(), "memory");
}

TEST(CredentialStore, NoSessionBusFallsBackToMemory) {
  Log log;
  // The lookup knows no variable at all, so no session bus can be found although the system store
  // is asked for.
  auto creds = CreateCredentialStore(log, "koclient", true, [](const char*) -> const char* { return nullptr; });
  EXPECT_STREQ(creds->Kind(), "memory");
  EXPECT_FALSE(creds->HasEntry());
  creds->SetSavedPassword("a", "b");
  EXPECT_TRUE(creds->HasEntry());
  creds->Clear();
  EXPECT_FALSE(creds->GetSavedPassword("a"));
}
