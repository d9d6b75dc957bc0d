#include <fcntl.h>
#include <grp.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "zqp/system_files.h"

namespace zqp {

namespace {

Status FromErrno(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermErr;
    case ENOENT:
    case ENOTDIR:
      return kFileNotFoundErr;
    default:
      return kIoErr;
  }
}

// The group's id, or -1 when there is no such group.
gid_t GroupId(const std::string& name) {
  std::vector<char> buf(16384);
  struct group g{};
  struct group* found = nullptr;
  if (getgrnam_r(name.c_str(), &g, buf.data(), buf.size(), &found) != 0 || found == nullptr)
    return static_cast<gid_t>(-1);
  return found->gr_gid;
}

Status ApplyModeAndGroup(const std::string& path, mode_t mode, const std::string& group) {
  if (!group.empty()) {
    const gid_t gid = GroupId(group);
    if (gid == static_cast<gid_t>(-1)) return kFileNotFoundErr;
    if (chown(path.c_str(), static_cast<uid_t>(-1), gid) != 0) return FromErrno(errno);
  }
  // After chown: changing the group may clear set-id bits.
  if (chmod(path.c_str(), mode) != 0) return FromErrno(errno);
  return kNoErr;
}

// Ends a write through a temporary file that failed with the error e: the
// temporary file goes, and errno is e again for the caller's message.
Status GiveUp(int fd, const std::string& temp, int e) {
  if (fd >= 0) close(fd);
  unlink(temp.c_str());
  errno = e;
  return FromErrno(e);
}

// Writes the contents into the temporary file open at fd, puts it on disk
// and gives it the name path.
Status Replace(int fd, const std::string& temp, const std::string& path, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return GiveUp(fd, temp, n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  // On disk before it takes the name, so a crash never leaves an empty file
  // in the place of the old one.
  if (fsync(fd) != 0) return GiveUp(fd, temp, errno);
  if (close(fd) != 0) return GiveUp(-1, temp, errno);
  if (rename(temp.c_str(), path.c_str()) != 0) return GiveUp(-1, temp, errno);
  return kNoErr;
}

}  // namespace

std::string AdministratorsGroup() {
  for (const char* name : {"admin", "sudo"})
    if (GroupId(name) != static_cast<gid_t>(-1)) return name;
  return {};
}

Status CreateFolder(const std::string& path, mode_t mode, const std::string& group) {
  if (path.empty()) return kParamErr;
  // Each missing level, from the top down.
  std::vector<std::string> missing;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  for (std::string at = p; !at.empty() && at != "/";) {
    struct stat st{};
    if (stat(at.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return kIoErr;
      }
      break;
    }
    missing.push_back(at);
    const auto slash = at.find_last_of('/');
    if (slash == std::string::npos) break;
    at = at.substr(0, slash);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (mkdir(it->c_str(), mode) != 0 && errno != EEXIST) return FromErrno(errno);
    if (const Status s = ApplyModeAndGroup(*it, mode, group); s != kNoErr) return s;
  }
  if (missing.empty()) return ApplyModeAndGroup(p, mode, group);
  return kNoErr;
}

Status WriteFileWithMode(const std::string& path, const std::string& contents, mode_t mode, const std::string& group) {
  if (path.empty()) return kParamErr;
  gid_t gid = static_cast<gid_t>(-1);
  if (!group.empty() && (gid = GroupId(group)) == static_cast<gid_t>(-1)) return kFileNotFoundErr;
  std::string temp = path + ".XXXXXX";
  // mkstemp makes the file its owner's alone; its group and mode are given on
  // the descriptor before any byte is written, so no one the final mode
  // leaves out can read what it will hold, not even while it is written.
  const int fd = mkstemp(temp.data());
  if (fd < 0) return FromErrno(errno);
  if (gid != static_cast<gid_t>(-1) && fchown(fd, static_cast<uid_t>(-1), gid) != 0) return GiveUp(fd, temp, errno);
  // After fchown: changing the group may clear set-id bits.
  if (fchmod(fd, mode) != 0) return GiveUp(fd, temp, errno);
  return Replace(fd, temp, path, contents);
}

Status WriteFileWithUmask(const std::string& path, const std::string& contents) {
  if (path.empty()) return kParamErr;
  // A name of its own beside the file, made with O_EXCL (which also refuses
  // a link standing there): the system gives the new file 0666 less the
  // umask, and the folder's default ACL, as it does any file a program
  // creates.
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char bytes[8];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return FromErrno(errno);
    std::string temp = path + ".";
    for (unsigned char b : bytes) temp += kLetters[b % (sizeof kLetters - 1)];
    const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return Replace(fd, temp, path, contents);
    if (errno != EEXIST) return FromErrno(errno);
  }
  return FromErrno(EEXIST);
}

void SystemLog(LogDestination where, int priority, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  if (where == LogDestination::kSyslog) {
    static const bool opened = [] {
      openlog("zq", LOG_PID, LOG_USER);
      return true;
    }();
    (void)opened;
    vsyslog(priority, format, ap);
  } else {
    std::string line;
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
      line.resize(static_cast<size_t>(n) + 1);
      std::vsnprintf(line.data(), line.size(), format, ap);
      line.resize(static_cast<size_t>(n));
    }
    std::fprintf(stderr, "zq: %s\n", line.c_str());
  }
  va_end(ap);
}

}  // namespace zqp
