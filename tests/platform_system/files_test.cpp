/*
 * Tests of the system file helpers: prefixing absolute paths with the root from kRootEnv, making
 * folders and writing files with exact modes and groups whatever the umask, opening a name only
 * when it is a regular file, and logging to standard error. The ModeOf and Contents helpers read a
 * path's permission bits and text for the checks. Tests that change process-wide state (an
 * environment variable or the umask) put it back before they end.
 */
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <syslog.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../platform/test_support.h"
#include "zqp/system_files.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st{};
  // A failed stat fails the test but still returns a zeroed mode, so the caller's comparison fails
  // too.
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  // 07777 keeps the set-ID and sticky bits with the permissions and drops the file type, so
  // results compare directly with values such as 0775.
  return st.st_mode & 07777;
}

std::string Contents(const std::string& path) {
  std::stringstream s;
  // A missing file streams nothing and gives an empty string.
  s << std::ifstream(path).rdbuf();
  return s.str();
}

TEST(SystemPath, MovesAbsolutePathsUnderTheRootWhenSet) {
  const char* old = std::getenv(zqp::kRootEnv);
  // A later setenv may invalidate the pointer from getenv, so the value is copied first.
  const std::string saved = old ? old : "";
  struct Case {
    const char* root;  // nullptr: unset
    const char* path;
    const char* want;
  } cases[] = {
      {nullptr, "/Library/Caches", "/Library/Caches"},
      {"", "/Library/Caches", "/Library/Caches"},
      {"/tmp/r", "/Library/Caches", "/tmp/r/Library/Caches"},
      {"/tmp/r//", "/var/spool/x", "/tmp/r/var/spool/x"},
      {"/", "/etc/x", "/etc/x"},
      {"/tmp/r", "relative/x", "relative/x"},
  };
  // An unset or empty root changes nothing, trailing slashes on the root are trimmed, "/" adds
  // nothing, and a relative path is never moved.
  for (const Case& c : cases) {
    if (c.root) setenv(zqp::kRootEnv, c.root, 1);
    else unsetenv(zqp::kRootEnv);
    EXPECT_EQ(zqp::SystemPath(c.path), c.want) << (c.root ? c.root : "(unset)") << " " << c.path;
  }
  if (old) setenv(zqp::kRootEnv, saved.c_str(), 1);
  else unsetenv(zqp::kRootEnv);
}

TEST(CreateFolder, GivesEveryNewLevelTheModeWhateverTheUmask) {
  zqtest::TempDir dir;
  // With umask 077 a plain mkdir of 0775 would give 0700, so 0775 on every level shows
  // CreateFolder sets the mode itself.
  const mode_t oldMask = umask(077);
  const std::string deep = dir.path() + "/a/b/c";
  EXPECT_EQ(zqp::CreateFolder(deep, 0775), zqp::kNoErr);
  umask(oldMask);
  EXPECT_EQ(ModeOf(dir.path() + "/a"), 0775u);
  EXPECT_EQ(ModeOf(deep), 0775u);
  // An existing folder is brought to the mode asked for.
  EXPECT_EQ(zqp::CreateFolder(deep, 0755), zqp::kNoErr);
  EXPECT_EQ(ModeOf(deep), 0755u);
  // A file in the way is not a folder.
  dir.file("plain", "x");
  EXPECT_NE(zqp::CreateFolder(dir.path() + "/plain", 0755), zqp::kNoErr);
  EXPECT_EQ(zqp::CreateFolder("", 0755), zqp::kParamErr);
}

TEST(WriteFileWithMode, ReplacesContentsWithModeAndGroupAndRefusesUnknownGroups) {
  zqtest::TempDir dir;
  const std::string path = dir.path() + "/cache.plist";
  const mode_t oldMask = umask(077);
  EXPECT_EQ(zqp::WriteFileWithMode(path, "first", 0664), zqp::kNoErr);
  // The second write replaces both the contents and the mode, from 0664 to 0644.
  EXPECT_EQ(zqp::WriteFileWithMode(path, "second", 0644), zqp::kNoErr);
  umask(oldMask);
  EXPECT_EQ(Contents(path), "second");
  EXPECT_EQ(ModeOf(path), 0644u);

  const std::string group = zqp::AdministratorsGroup();
  // The group check runs only where AdministratorsGroup names a group.
  if (!group.empty()) {
    EXPECT_EQ(zqp::WriteFileWithMode(path, "third", 0664, group), zqp::kNoErr);
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, getgrnam(group.c_str())->gr_gid);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
  }
  // An unknown group fails the whole write, so the earlier contents stay.
  EXPECT_EQ(zqp::WriteFileWithMode(path, "lost", 0644, "zq-no-such-group"), zqp::kFileNotFoundErr);
  EXPECT_NE(Contents(path), "lost");
  // The refused write leaves no temporary file behind.
  int entries = 0;
  // Only cache.plist should be left in the folder.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// Whatever stands at a name is looked at without being waited on: only a
// regular file is opened, and its descriptor reads as an ordinary one.
TEST(RegularFile, OpensOnlyARegularFileAndNeverWaits) {
  zqtest::TempDir dir;
  const std::string file = dir.file("file", "contents");
  const std::string fifo = dir.path() + "/fifo";
  // The fixtures cover each kind of name: a FIFO, a link to the file, a link to the FIFO and a
  // folder.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink(file.c_str(), (dir.path() + "/link").c_str()), 0);
  ASSERT_EQ(symlink(fifo.c_str(), (dir.path() + "/link-to-fifo").c_str()), 0);
  std::filesystem::create_directory(dir.path() + "/folder");
  using R = zqp::RegularFile::Result;
  using L = zqp::FileLinks;
  struct Case {
    const char* name;
    L links;
    int access;
    R result;
    const char* why;
  } cases[] = {
      {"file", L::kRefuse, O_RDONLY, R::kOpen, ""},
      {"file", L::kRefuse, O_RDWR, R::kOpen, ""},
      {"missing", L::kFollow, O_RDONLY, R::kMissing, ""},
      {"fifo", L::kFollow, O_RDONLY, R::kRefused, "a FIFO"},
      {"fifo", L::kFollow, O_RDWR, R::kRefused, "a FIFO"},
      {"link", L::kFollow, O_RDONLY, R::kOpen, ""},
      {"link", L::kRefuse, O_RDONLY, R::kRefused, "a symbolic link"},
      {"link-to-fifo", L::kFollow, O_RDONLY, R::kRefused, "a FIFO"},
      {"folder", L::kFollow, O_RDONLY, R::kRefused, "a folder"},
      {"file/below", L::kFollow, O_RDONLY, R::kFailed, "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.links == L::kFollow ? " followed" : " not followed"));
    // kRefuse rejects a symbolic link itself, while kFollow judges what the link points to; why()
    // gives the reason, or the system's error text for a failed open.
    zqp::RegularFile opened = zqp::RegularFile::Open(dir.path() + "/" + c.name, c.links, c.access);
    EXPECT_EQ(opened.result(), c.result);
    EXPECT_EQ(opened.why(), c.why);
    EXPECT_EQ(static_cast<bool>(opened), c.result == R::kOpen);
    if (!opened) {
      // A name that was not opened has no contents to read.
      EXPECT_EQ(opened.ReadToEnd(), std::nullopt);
      continue;
    }
    EXPECT_TRUE(S_ISREG(opened.status().st_mode));
    // Whatever flag the open used to avoid waiting on a FIFO must be cleared again on the
    // descriptor it hands out.
    EXPECT_EQ(fcntl(opened.fd(), F_GETFL) & O_NONBLOCK, 0) << "handed on as an ordinary descriptor";
    EXPECT_EQ(fcntl(opened.fd(), F_GETFL) & O_ACCMODE, c.access);
    EXPECT_EQ(Contents(opened.ProcPath()), "contents");
    EXPECT_EQ(opened.ReadToEnd(), "contents");
  }
}

TEST(SystemLog, WritesOneLinePerCallToStandardError) {
  testing::internal::CaptureStderr();
  // Each call writes one line to standard error: "zq: ", the formatted message and a newline.
  zqp::SystemLog(zqp::LogDestination::kStandardError, LOG_ERR, "upload failed: %s (%d)", "timeout", 28);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zq: upload failed: timeout (28)\n");
}

}  // namespace
