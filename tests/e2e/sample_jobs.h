#pragma once
// The sample scripts that print a job, with the printer each is written
// for, and the dialog run that makes a sample's job as a person would
// (fresh remembered values, no pictures).
#include <set>
#include <string>
#include <vector>

#include "cups_server.h"

namespace zqtest {

struct Sample {
  const char* script;  // in samples/
  const char* ppd;     // in ppd/
  std::vector<std::string> args = {};  // the dialog's, beside --ppd, --script and --cups-options
  std::vector<std::string> env = {};
  // Opened by a member of the administrators' group, on a printer whose
  // PPD has this line more than the shipped one.
  const char* adminPpdLine = nullptr;
  // The finishing the sample turns on (PPD options).
  std::set<std::string> finishing = {};
};

// Every sample that prints a job; a sample added later must be added here
// or to SamplesPrintingNoJob().
std::vector<Sample> SampleJobs();
// Sample scripts that print no job: each draws the pictures of the docs
// (the scripts beside them print), or plays the upload client's window.
std::set<std::string> SamplesPrintingNoJob();

// Runs the dialog on a sample (its lines but the pictures, then `more`)
// with ZQ_ROOT, ZQ_PREFS_DIR and HOME in the folder `work`, on `ppd`, the
// command behind `prefix` (who runs it), and the dialog's option string on
// standard output.
CommandResult RunSampleDialog(const Sample& sample, const std::string& work, const std::string& ppd,
                              const std::vector<std::string>& prefix = {}, const std::string& more = "");

}  // namespace zqtest
