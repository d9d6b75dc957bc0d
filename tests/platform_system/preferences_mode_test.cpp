#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "../platform/test_support.h"
#include "zqp/preferences.h"
#include "zqp/system_files.h"

namespace {

using namespace zqp;

mode_t SyncAndMode(PrefUser user) {
  Preferences::SetValue("Key", PrefValue(std::string("v")), "com.zq.test", user, PrefHost::kAnyHost);
  EXPECT_TRUE(Preferences::Synchronize("com.zq.test", user, PrefHost::kAnyHost));
  struct stat st{};
  EXPECT_EQ(stat(Preferences::StorePath("com.zq.test", user, PrefHost::kAnyHost).c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(PreferenceStoreFiles, AnyUserStoreIsReadableByEveryoneAndOwnStoreStaysPrivate) {
  zqtest::TempDir dir;
  setenv(kPrefsDirEnv, dir.path().c_str(), 1);
  Preferences::ResetForTesting();
  const mode_t oldMask = umask(077);
  EXPECT_EQ(SyncAndMode(PrefUser::kAnyUser), 0644u);
  EXPECT_EQ(SyncAndMode(PrefUser::kCurrentUser), 0600u);
  umask(oldMask);
  unsetenv(kPrefsDirEnv);
  Preferences::ResetForTesting();
}

// Every user reads the all-users store, so its folders are open to read
// whatever the saver's umask. In a set-group-ID folder its group may write
// (as the install makes the all-users folder for the administrators' group)
// the folders a save makes are the group's to write too, or the first
// administrator to save would shut the others out.
TEST(PreferenceStoreFiles, AnyUserFoldersAreReadByEveryoneAndSharedWithTheFoldersGroup) {
  const struct {
    const char* what;
    mode_t top;  // the folder the preferences are made in
    mode_t made;
  } cases[] = {
      {"a plain folder", 0755, 0755},
      {"a folder its group writes", 0775, 0755},
      {"a set-group-ID folder its group writes", 02775, 02775},
      {"a set-group-ID folder its group only reads", 02755, 0755},
  };
  const mode_t oldMask = umask(077);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zqtest::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), c.top), 0);
    setenv(kPrefsDirEnv, (dir.path() + "/preferences").c_str(), 1);
    Preferences::ResetForTesting();
    EXPECT_EQ(SyncAndMode(PrefUser::kAnyUser), 0644u);
    const std::string path = Preferences::StorePath("com.zq.test", PrefUser::kAnyUser, PrefHost::kAnyHost);
    for (std::string folder = path.substr(0, path.rfind('/')); folder != dir.path();
         folder = folder.substr(0, folder.rfind('/'))) {
      struct stat st{};
      ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
      EXPECT_EQ(st.st_mode & 07777, c.made) << folder;
    }
  }
  umask(oldMask);
  unsetenv(kPrefsDirEnv);
  Preferences::ResetForTesting();
}

TEST(PreferenceStoreFiles, AnyUserStoreMovesUnderZqRootUnlessPrefsDirIsSet) {
  setenv(kRootEnv, "/tmp/zq-root", 1);
  unsetenv(kPrefsDirEnv);
  EXPECT_EQ(Preferences::StorePath("app", PrefUser::kAnyUser, PrefHost::kAnyHost).rfind("/tmp/zq-root/", 0), 0u);
  setenv(kPrefsDirEnv, "/tmp/zq-prefs", 1);
  EXPECT_EQ(Preferences::StorePath("app", PrefUser::kAnyUser, PrefHost::kAnyHost).rfind("/tmp/zq-prefs/", 0), 0u);
  unsetenv(kPrefsDirEnv);
  unsetenv(kRootEnv);
}

// Without $HOME a user's store is in their home folder from the password
// database, never in a folder another user could have made first.
TEST(PreferenceStoreFiles, OwnStoreStaysInTheHomeFolderWithoutHome) {
  const char* home = std::getenv("HOME");
  const std::string saved = home ? home : "";
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = xdg ? xdg : "";
  const char* prefs = std::getenv(kPrefsDirEnv);
  const std::string savedPrefs = prefs ? prefs : "";
  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv(kPrefsDirEnv);
  const std::string path = Preferences::StorePath("app", PrefUser::kCurrentUser, PrefHost::kAnyHost);
  const struct passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(path, std::string(pw->pw_dir) + "/.config/zq/preferences/any-host/app.json");
  if (home) setenv("HOME", saved.c_str(), 1);
  if (xdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  if (prefs) setenv(kPrefsDirEnv, savedPrefs.c_str(), 1);
}

}  // namespace
