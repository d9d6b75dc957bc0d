#pragma once
// Reading a PPD file into libcups' record, with the reason when it cannot
// be read, in words for a log line or a message. (In the base library: the
// job filters read their printer's PPD this way too.)
#include <cups/ppd.h>

#include <string>

#include "zqp/export.h"

namespace zqp {

// The PPD read from fd, which libcups takes over and closes; null with
// libcups' reason (and the line it stopped at) in why.
ZQP_API ppd_file_t* ReadPpdFd(int fd, std::string& why);

// The PPD file at path (a link followed), the caller's to ppdClose; null
// with why it cannot be read: the system's reason, what stands at the name
// instead of a file (a folder, a FIFO: never waited on), or libcups'
// reason and line.
ZQP_API ppd_file_t* ReadPpdFile(const std::string& path, std::string& why);

}  // namespace zqp
