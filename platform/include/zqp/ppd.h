#pragma once
// Owning handle of a libcups PPD record. The extensions work on the raw
// ppd_file_t (ppdFindOption, ppdFindChoice, marks); this only makes sure it
// is opened with its defaults marked and closed exactly once.
#include <cups/ppd.h>

#include <memory>
#include <string>
#include <vector>

#include "zqp/export.h"

namespace zqp {

class ZQP_API PpdFile {
 public:
  // Opens the file and marks its default choices. Null with a message
  // naming the file and why it cannot be read: the system's reason, a
  // folder, or libcups' reason and line.
  static std::unique_ptr<PpdFile> Open(const std::string& path, std::string* error);
  // Opens the PPD of a CUPS queue as the scheduler CUPS_SERVER names (else
  // the system's) hands it to any user over its own connection, never a
  // file of this machine, so the marks start from the queue's own defaults
  // (lpadmin -o). The copy is saved in a file under TMPDIR that has no name
  // by the time it is written. Null with a message for a name no queue can
  // have, a scheduler that does not answer, a queue it does not know or
  // that has no PPD, and a copy that cannot be saved.
  static std::unique_ptr<PpdFile> OpenQueue(const std::string& queue, std::string* error);
  ~PpdFile();
  PpdFile(const PpdFile&) = delete;
  PpdFile& operator=(const PpdFile&) = delete;

  ppd_file_t* get() const { return ppd_; }
  // The file opened, or for a queue its name.
  const std::string& path() const { return path_; }

 private:
  PpdFile(ppd_file_t* ppd, std::string path) : ppd_(ppd), path_(std::move(path)) {}
  ppd_file_t* ppd_;
  std::string path_;
};

// The keyword of the marked choice of an option, empty when none; a custom
// choice as "Custom.<value>" (the form a job option carries), a custom page
// size as "Custom.<width>x<height>" in points.
ZQP_API std::string MarkedChoice(ppd_file_t* ppd, const std::string& option);

// An option with a marked choice, as MarkedChoice spells it, and the
// top-level group the option is in.
struct MarkedOption {
  const ppd_group_t* group;
  ppd_option_t* option;
  std::string choice;
};
// Every option that has a marked choice, in the PPD's order: each group's
// options, then those of its subgroups.
ZQP_API std::vector<MarkedOption> MarkedOptions(ppd_file_t* ppd);
// Whether the option is one of the printer's installable options (its
// "InstallableOptions" group): what the device has, set on the queue by
// its administrator, not a choice of the job.
ZQP_API bool IsInstallableOption(const MarkedOption& marked);

}  // namespace zqp
