#pragma once
// The sample scripts that print a job, each with the printer and the
// dialog arguments it is run with, and the way a test plays the member of
// the administrators' group that one of them needs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zqtest {

struct SampleJob {
  const char* script;  // in samples/
  const char* ppd;     // in ppd/
  // The dialog's, beside --ppd, --script and the output option; a path in
  // them is relative to the top of the checkout.
  std::vector<std::string> args = {};
  std::vector<std::string> env = {};
  // Opened by a member of the administrators' group, on a printer whose PPD
  // has this line more than the shipped one.
  const char* adminPpdLine = nullptr;
  // The finishing the sample turns on (PPD options).
  std::set<std::string> finishing = {};
};

// The words that run the dialog `program` on a sample as a person would:
// its lines but the pictures, then `more` (written to work/job.script),
// from the top of the checkout, with ZQ_ROOT, ZQ_PREFS_DIR and HOME in the
// folder `work`, the dialog opened by `open` ({"--printer", QUEUE} or
// {"--ppd", FILE}), behind `prefix` (who runs it), the job's option string
// on standard output.
inline std::vector<std::string> SampleDialogWords(const SampleJob& sample, const std::string& work,
                                                  const std::vector<std::string>& open,
                                                  const std::vector<std::string>& prefix, const std::string& program,
                                                  const std::string& more = "") {
  std::filesystem::create_directories(work + "/root");
  std::filesystem::create_directories(work + "/prefs");
  std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/samples/" + sample.script);
  std::ostringstream script;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("snapshot", 0) != 0) script << line << "\n";
  std::ofstream(work + "/job.script") << script.str() << more;
  std::vector<std::string> words = prefix;
  words.insert(words.end(), {"env", "-C", ZQ_SOURCE_DIR, "ZQ_ROOT=" + work + "/root", "ZQ_PREFS_DIR=" + work + "/prefs",
                             "HOME=" + work});
  words.insert(words.end(), sample.env.begin(), sample.env.end());
  words.insert(words.end(), {program, "--bundles", ZQ_BUNDLES_DIR, "--script", work + "/job.script", "--cups-options"});
  words.insert(words.end(), open.begin(), open.end());
  words.insert(words.end(), sample.args.begin(), sample.args.end());
  return words;
}

// The shipped PPD's text with a sample's administrator line added.
inline std::string WithAdminPpdLine(std::string ppd, const char* line) {
  const size_t at = ppd.find("*ZQPrinterLanguageEncoding:");
  if (at == std::string::npos) return {};
  return ppd.insert(at, std::string(line) + "\n");
}

inline const std::vector<SampleJob>& SampleJobs() {
  static const std::vector<SampleJob> jobs = {
      {"ark-secure-print.script", "zq-ark-sample.ppd"},
      {"ark-accounting-at-print.script", "zq-ark-sample.ppd"},
      {"ark-special-pages.script", "zq-ark-sample.ppd", {"--settings", "samples/ark-special-pages.settings"}},
      {"ark-features.script", "zq-ark-features.ppd", {}, {}, nullptr,
       {"ZQStaple", "ZQPunch", "ZQTrimming", "ZQJog", "ZQEjectOptions", "ZQTabMarginShiftEx",
        "ZQTabNumberInSequence"}},
      {"ark-image-options.script", "zq-ark-image-sample.ppd"},
      {"teld-secure-print.script", "zq-teld-sample.ppd"},
      {"teld-watermark.script", "zq-teld-sample.ppd"},
      {"jobaccount-modes.script", "zq-teld-sample.ppd"},
      {"jobaccount-admin.script", "zq-teld-sample.ppd", {}, {"ZQ_OS_RELEASE=10.8.0"}, "*ZQJAUsePassword: \"True\""},
      {"kv29-mailbox.script", "zq-kv29-sample.ppd"},
      {"kv29-image-options.script", "zq-kv29-image-sample.ppd"},
  };
  return jobs;
}

// The words that run a command as USER, a member of "admin" who exists
// only in a private mount namespace whose /etc/passwd and /etc/group are
// files made in FOLDER (the machine's account database is never written);
// empty where that cannot be had (it needs root).
inline std::vector<std::string> AsAdministrator(const std::string& folder, const std::string& user) {
  std::ofstream(folder + "/passwd") << "root:x:0:0:root:/root:/bin/sh\n"
                                       "nobody:x:65534:65534::/nonexistent:/usr/sbin/nologin\n"
                                    << user << ":x:64121:65534::/nonexistent:/usr/sbin/nologin\n";
  std::ofstream(folder + "/group") << "root:x:0:\nnogroup:x:65534:\nadmin:x:64122:" << user << "\n";
  const std::vector<std::string> words = {
      "unshare", "--mount", "--propagation", "private", "sh", "-c",
      "mount --bind \"$1\" /etc/passwd && mount --bind \"$2\" /etc/group && shift 2 && exec \"$@\"", "zq",
      folder + "/passwd", folder + "/group", "setpriv", "--reuid=" + user, "--regid=nogroup", "--init-groups"};
  std::string probe;
  for (const std::string& w : words) probe += "'" + w + "' ";
  return std::system((probe + "true 2>/dev/null").c_str()) == 0 ? words : std::vector<std::string>{};
}

}  // namespace zqtest
