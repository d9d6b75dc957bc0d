#include "zqp/ppd_read.h"

#include <cerrno>
#include <cstring>

#include "zqp/system_files.h"

namespace zqp {

ppd_file_t* ReadPpdFd(int fd, std::string& why) {
  ppd_file_t* ppd = ppdOpenFd(fd);
  if (ppd == nullptr) {
    int line = 0;
    const ppd_status_t st = ppdLastError(&line);
    why = ppdErrorString(st);
    if (st != PPD_FILE_OPEN_ERROR && line > 0) why += " (line " + std::to_string(line) + ")";
  }
  return ppd;
}

ppd_file_t* ReadPpdFile(const std::string& path, std::string& why) {
  // Opened here, not by libcups, so the system's reason reaches the user;
  // and only a regular file, so a FIFO (or a device) at the name cannot
  // keep the reader waiting for a PPD that never comes.
  RegularFile file = RegularFile::Open(path, FileLinks::kFollow);
  if (file.result() == RegularFile::Result::kRefused) {
    why = "it is " + file.why() + ", not a PPD file";
    return nullptr;
  }
  if (!file) {
    why = file.result() == RegularFile::Result::kMissing ? std::strerror(ENOENT) : file.why();
    return nullptr;
  }
  return ReadPpdFd(file.Release(), why);
}

}  // namespace zqp
