/*
 * RegularFile::Open checks the type of what the path names before opening it, opens only a regular
 * file, checks again on the descriptor, then makes it blocking again. The outcome sits in result_
 * with error_ and status_: why() turns it into text, Release() hands the descriptor to the caller,
 * and the destructor closes any descriptor still held.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "zqp/system_files.h"

namespace zqp {

// Missing (ENOENT), failed (another errno) and refused (not a regular file) come back as distinct
// results, so callers can word each case differently.
RegularFile RegularFile::Open(const std::string& path, FileLinks links, int access) {
  RegularFile file;
  const bool follow = links == FileLinks::kFollow;
  auto fail = [&](int error) {
    file.result_ = error == ENOENT ? Result::kMissing : Result::kFailed;
    file.error_ = error;
    return std::move(file);
  };
  auto refuse = [&] {
    file.result_ = Result::kRefused;
    return std::move(file);
  };
  // Looked at before it is opened: opening a FIFO or a device does things of
  // its own (a writer waiting on the FIFO goes on).
  if ((follow ? stat(path.c_str(), &file.status_) : lstat(path.c_str(), &file.status_)) != 0) return fail(errno);
  if (!S_ISREG(file.status_.st_mode)) return refuse();
  // O_NONBLOCK keeps the open from waiting if a FIFO replaced the file after the stat. Without
  // following, O_NOFOLLOW refuses a symbolic link at the last component.
  const int fd = open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    if (errno != ELOOP || follow) return fail(errno);
    // With O_NOFOLLOW, ELOOP means a link stands at the name; setting S_IFLNK makes why() say "a
    // symbolic link".
    file.status_.st_mode = S_IFLNK;  // a link put there since
    return refuse();
  }
  // The name may have changed between the stat and the open, so the type is judged again from the
  // descriptor itself.
  if (fstat(fd, &file.status_) != 0) {
    const int error = errno;
    close(fd);
    return fail(error);
  }
  if (!S_ISREG(file.status_.st_mode)) {
    close(fd);
    return refuse();
  }
  const int flags = fcntl(fd, F_GETFL);
  // Once the file is known to be regular, O_NONBLOCK is cleared so later reads behave normally.
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    close(fd);
    return fail(error);
  }
  file.fd_ = fd;
  file.result_ = Result::kOpen;
  return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), result_(other.result_), error_(other.error_), status_(other.status_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    result_ = other.result_;
    error_ = other.error_;
    status_ = other.status_;
  }
  return *this;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) close(fd_);
}

std::string RegularFile::why() const {
  switch (result_) {
    case Result::kOpen:
    case Result::kMissing: return {};
    case Result::kRefused: return std::string(FileTypeText(status_.st_mode));
    case Result::kFailed: break;
  }
  return std::strerror(error_);
}

// A failed read turns the result into kFailed with read's errno, so why() then gives the system's
// reason.
std::optional<std::string> RegularFile::ReadToEnd() {
  if (fd_ < 0) return std::nullopt;
  std::optional<std::string> text = zqp::ReadToEnd(fd_);
  if (!text) {
    result_ = Result::kFailed;
    error_ = errno;
  }
  return text;
}

// Empty when no descriptor is held, for example after Release().
std::string RegularFile::ProcPath() const { return fd_ < 0 ? std::string() : "/proc/self/fd/" + std::to_string(fd_); }

int RegularFile::Release() { return std::exchange(fd_, -1); }

std::string_view FileTypeText(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFLNK: return "a symbolic link";
    case S_IFIFO: return "a FIFO";
    case S_IFDIR: return "a folder";
    case S_IFSOCK: return "a socket";
    case S_IFCHR:
    case S_IFBLK: return "a device";
  }
  return "not a regular file";
}

// Reads until end of file in 64 KiB pieces and retries a read cut short by a signal. On any other
// error it gives nullopt, leaving errno as read set it.
std::optional<std::string> ReadToEnd(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace zqp
