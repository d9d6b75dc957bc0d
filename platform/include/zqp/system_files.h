#pragma once
// Fixed system locations, files created with a mode and a group, files
// read from folders other users can write, and system log lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "zqp/export.h"
#include "zqp/status.h"

namespace zqp {

// ---- fixed paths --------------------------------------------------------------

inline constexpr const char* kRootEnv = "ZQ_ROOT";

// An absolute system path ("/Library/Caches", "/var/...") moved under
// $ZQ_ROOT when that is set and not empty, so tests and demos never touch the
// real system; unchanged otherwise. Relative paths are returned as given.
// (Always linked into the filters through the base library.)
ZQP_API std::string SystemPath(const std::string& absolute);
// The caches folder of the local domain.
ZQP_API std::string LocalCachesFolder();

// ---- files with a mode and a group ---------------------------------------

// Creates the folder (and missing parents, with the same mode) and sets its
// mode exactly, whatever the umask; an existing folder gets the mode too. A
// non-empty group is given to the folder; kFileNotFoundErr for an unknown
// group, kPermErr when the group cannot be set, kIoErr otherwise (errno
// says why).
ZQP_API Status CreateFolder(const std::string& path, mode_t mode, const std::string& group = {});
// The administrators' group: "admin" where it exists, else "sudo"; empty
// when neither does.
ZQP_API std::string AdministratorsGroup();
// Writes the file whole, replacing it atomically: a temporary file that has
// the mode and group before its first byte (so nobody they leave out reads
// it while it is written) and is on disk before it takes the name.
// kFileNotFoundErr for an unknown group, kPermErr when it cannot be given.
// On failure errno says why.
ZQP_API Status WriteFileWithMode(const std::string& path, const std::string& contents, mode_t mode,
                                 const std::string& group = {});
// The same for a file that holds nothing private (a picture): the file gets
// the mode any new file gets, 0666 less the umask.
ZQP_API Status WriteFileWithUmask(const std::string& path, const std::string& contents);

// ---- files in folders other users can write ------------------------------

// Whether a link at a file's name is followed or refused.
enum class FileLinks { kFollow, kRefuse };

// A file opened so that nothing another local user puts at its name (a FIFO,
// a device, a socket, a folder, a link where links are refused) can block
// the open or a read: what is not a regular file is refused before it is
// opened, and the open itself does not wait (O_NONBLOCK, cleared once the
// descriptor is known to be a regular file), so a FIFO swapped in meanwhile
// is refused too. The descriptor closes with the object.
// (In the base library: the filters and the upload client's core link it.)
class ZQP_API RegularFile {
 public:
  enum class Result { kOpen, kMissing, kRefused, kFailed };

  // access: O_RDONLY or O_RDWR.
  static RegularFile Open(const std::string& path, FileLinks links, int access = O_RDONLY);

  RegularFile() = default;
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  Result result() const { return result_; }
  explicit operator bool() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // What was opened, or what was refused (its type says what it is).
  const struct stat& status() const { return status_; }
  // Why it is not open: empty when it is open or missing; what stands there
  // when refused (FileTypeText); the system's error text when it failed.
  std::string why() const;
  // The file from the current offset to its end; nullopt when it is not
  // open or a read fails.
  std::optional<std::string> ReadToEnd();
  // A name for this very file, for libraries that only open by name
  // (/proc/self/fd/N); empty when it is not open.
  std::string ProcPath() const;
  // The descriptor, now the caller's to close.
  int Release();

 private:
  int fd_ = -1;
  Result result_ = Result::kMissing;
  int error_ = 0;
  struct stat status_ {};
};

// A file's type in words, for log lines: "a regular file", "a symbolic
// link", "a FIFO", "a folder", "a socket", "a device".
ZQP_API std::string_view FileTypeText(mode_t mode);

// What a descriptor holds from its offset to the end; nullopt when a read
// fails (errno says why).
ZQP_API std::optional<std::string> ReadToEnd(int fd);

// ---- system log -----------------------------------------------------------------

enum class LogDestination { kStandardError, kSyslog };
// One line with its priority (LOG_ERR, LOG_NOTICE, ...): to standard error
// prefixed "zq: ", or to syslog under the identity "zq".
ZQP_API void SystemLog(LogDestination where, int priority, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace zqp
