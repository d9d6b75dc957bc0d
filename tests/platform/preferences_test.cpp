/*
 * Each test points the preferences root at a fresh temporary folder through kPrefsDirEnv and calls
 * Preferences::ResetForTesting before and after, so every test starts from an empty store and a
 * reset in the middle makes later reads come from the files on disk. The tests walk values through
 * SetValue, Synchronize, a reset and a read again. They cover damaged or partly understood files,
 * keys and text that are not UTF-8, folders that cannot be made, and application names that try to
 * leave the root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "test_support.h"
#include "zqp/preferences.h"
#include "zqp/system.h"

namespace {

using namespace zqp;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv(kPrefsDirEnv, dir_.path().c_str(), 1);
    Preferences::ResetForTesting();
  }
  void TearDown() override {
    unsetenv(kPrefsDirEnv);
    Preferences::ResetForTesting();
  }
  zqtest::TempDir dir_;
};

TEST_F(PreferencesTest, ValuesSurviveSynchronizeAndReload) {
  const auto user = PrefUser::kCurrentUser;
  const auto host = PrefHost::kCurrentHost;
  Preferences::SetValue("Office_1com.zq.TypeReference", PrefValue{std::string("2")}, kAnyApplication, user, host);
  Preferences::SetValue("list", PrefValue{std::vector<std::string>{"a", "b"}}, kAnyApplication, user, host);
  const std::string path = Preferences::StorePath(kAnyApplication, user, host);
  // rfind(prefix, 0) == 0 is a starts-with test: a current-user, current-host store lives under
  // "user-<login>/host-..." in the root.
  EXPECT_EQ(path.rfind(dir_.path() + "/user-" + LoginName() + "/host-", 0), 0u) << path;
  struct stat st;
  // SetValue only changes the store in memory; no file exists until Synchronize writes one.
  EXPECT_NE(stat(path.c_str(), &st), 0);  // nothing written before Synchronize
  ASSERT_TRUE(Preferences::Synchronize(kAnyApplication, user, host));
  ASSERT_EQ(stat(path.c_str(), &st), 0);

  // The reset drops the values held in memory, so the reads below come from the file written
  // above.
  Preferences::ResetForTesting();
  EXPECT_EQ(Preferences::CopyString("Office_1com.zq.TypeReference", kAnyApplication, user, host).value_or(""), "2");
  auto list = Preferences::CopyValue("list", kAnyApplication, user, host);
  ASSERT_TRUE(list);
  EXPECT_EQ(std::get<std::vector<std::string>>(*list), (std::vector<std::string>{"a", "b"}));
  // A list is not a string, so CopyString gives no value rather than converting it.
  EXPECT_FALSE(Preferences::CopyString("list", kAnyApplication, user, host));
  // Scopes are separate stores.
  EXPECT_FALSE(Preferences::CopyValue("list", kAnyApplication, PrefUser::kAnyUser, host));
  EXPECT_FALSE(Preferences::CopyValue("list", kAnyApplication, user, PrefHost::kAnyHost));

  // Setting std::nullopt removes the key, and the removal itself must reach the file for the
  // reload to miss it.
  Preferences::SetValue("list", std::nullopt, kAnyApplication, user, host);
  ASSERT_TRUE(Preferences::Synchronize(kAnyApplication, user, host));
  Preferences::ResetForTesting();
  EXPECT_FALSE(Preferences::CopyValue("list", kAnyApplication, user, host));
}

TEST_F(PreferencesTest, DamagedFileReadsAsEmptyAndIsKept) {
  const std::string path = Preferences::StorePath("app", PrefUser::kAnyUser, PrefHost::kAnyHost);
  // The +1 skips the slash after the root, because dir_.file takes a path relative to it; the text
  // has no closing brace, so it cannot be parsed.
  dir_.file(path.substr(dir_.path().size() + 1), "{\"k\": \"v\"");
  // A file that cannot be parsed reads as an empty store, not as an error.
  EXPECT_FALSE(Preferences::CopyValue("k", "app", PrefUser::kAnyUser, PrefHost::kAnyHost));
  Preferences::SetValue("n", PrefValue{std::string("1")}, "app", PrefUser::kAnyUser, PrefHost::kAnyHost);
  // The first write after such a read keeps the old bytes at path + ".damaged" before the new file
  // replaces them.
  ASSERT_TRUE(Preferences::Synchronize("app", PrefUser::kAnyUser, PrefHost::kAnyHost));
  std::ifstream damaged(path + ".damaged");
  std::string old((std::istreambuf_iterator<char>(damaged)), {});
  EXPECT_EQ(old, "{\"k\": \"v\"");
  // Values of other kinds are skipped, the rest is read.
  dir_.file(path.substr(dir_.path().size() + 1), R"({"n": 5, "s": "x", "l": ["a", 1]})");
  Preferences::ResetForTesting();
  EXPECT_FALSE(Preferences::CopyValue("n", "app", PrefUser::kAnyUser, PrefHost::kAnyHost));
  EXPECT_FALSE(Preferences::CopyValue("l", "app", PrefUser::kAnyUser, PrefHost::kAnyHost));
  EXPECT_TRUE(Preferences::CopyValue("s", "app", PrefUser::kAnyUser, PrefHost::kAnyHost));
  // ... but a reader that salvages a list gets its elements, and a write
  // keeps what it did not understand.
  const auto elements = Preferences::CopyListElements("l", "app", PrefUser::kAnyUser, PrefHost::kAnyHost);
  ASSERT_TRUE(elements);
  // The number in the list comes back as a double: 1 becomes 1.0.
  EXPECT_EQ(*elements, (std::vector<PrefElement>{std::string("a"), 1.0}));
  EXPECT_FALSE(Preferences::CopyListElements("n", "app", PrefUser::kAnyUser, PrefHost::kAnyHost));
  // A copy is asked for even though this file parses; ".damaged" is already taken, so the copy
  // goes to ".damaged.1".
  Preferences::KeepFileAsideBeforeNextWrite("app", PrefUser::kAnyUser, PrefHost::kAnyHost);
  Preferences::SetValue("s", PrefValue{std::string("y")}, "app", PrefUser::kAnyUser, PrefHost::kAnyHost);
  ASSERT_TRUE(Preferences::Synchronize("app", PrefUser::kAnyUser, PrefHost::kAnyHost));
  Preferences::ResetForTesting();
  // Rewriting "s" kept the list that no PrefValue could hold, element for element.
  EXPECT_EQ(Preferences::CopyListElements("l", "app", PrefUser::kAnyUser, PrefHost::kAnyHost), elements);
  EXPECT_EQ(Preferences::CopyString("s", "app", PrefUser::kAnyUser, PrefHost::kAnyHost).value_or(""), "y");
  // The copy asked for is kept beside the first one, not over it.
  std::ifstream first(path + ".damaged"), second(path + ".damaged.1");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(first)), {}), "{\"k\": \"v\"");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(second)), {}), R"({"n": 5, "s": "x", "l": ["a", 1]})");
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsWrittenWithTheOtherChanges) {
  const auto user = PrefUser::kAnyUser;
  const auto host = PrefHost::kAnyHost;
  Preferences::SetValue("kept", PrefValue{std::string("1")}, "app", user, host);
  Preferences::SetValue("broken\xff", PrefValue{std::vector<std::string>{"a\x89" "b"}}, "app", user, host);
  ASSERT_TRUE(Preferences::Synchronize("app", user, host));
  Preferences::ResetForTesting();
  EXPECT_EQ(Preferences::CopyString("kept", "app", user, host).value_or(""), "1");
  // Each byte that is not UTF-8 is written as the same three-byte sequence, in a key as in a list
  // element, and the valid key "kept" is still saved in the same write.
  auto list = Preferences::CopyValue("broken\xef\xbf\xbd", "app", user, host);
  ASSERT_TRUE(list);
  EXPECT_EQ(std::get<std::vector<std::string>>(*list), (std::vector<std::string>{"a\xef\xbf\xbd" "b"}));
}

TEST_F(PreferencesTest, UnwritableFolderKeepsChangesPendingAndSaysSo) {
  // A file where the store's folder belongs blocks the write, even for root.
  const struct {
    PrefUser user;
    std::string folder;
  } cases[] = {{PrefUser::kCurrentUser, "user-" + LoginName()}, {PrefUser::kAnyUser, "any-user"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // A regular file at the folder's name makes creating the folder fail with "Not a directory",
    // which file permissions cannot override.
    const std::string blocker = dir_.file(c.folder, "not a folder");
    Preferences::SetValue("k", PrefValue{std::string("v")}, "app", c.user, PrefHost::kCurrentHost);
    ::testing::internal::CaptureStderr();
    // Synchronize reports failure and logs the store's path, the mode it tried and the system's
    // error text.
    EXPECT_FALSE(Preferences::Synchronize("app", c.user, PrefHost::kCurrentHost));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("zq: preferences " + Preferences::StorePath("app", c.user, PrefHost::kCurrentHost) +
                       " are not written (mode "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("): Not a directory\n"), std::string::npos) << log;
    std::remove(blocker.c_str());
    // The change stayed pending after the failed write, so once the blocker is gone, the same
    // Synchronize writes it with no new SetValue.
    EXPECT_TRUE(Preferences::Synchronize("app", c.user, PrefHost::kCurrentHost));
    Preferences::ResetForTesting();
    EXPECT_TRUE(Preferences::CopyValue("k", "app", c.user, PrefHost::kCurrentHost));
  }
}

TEST_F(PreferencesTest, ApplicationNamesStayInsideTheRoot) {
  const std::string path = Preferences::StorePath("../../etc/passwd", PrefUser::kAnyUser, PrefHost::kAnyHost);
  // Every "/" in the application name becomes "_", so ".." cannot climb out of the root and is
  // only part of a file name.
  EXPECT_EQ(path, dir_.path() + "/any-user/any-host/.._.._etc_passwd.json");
}

}  // namespace
