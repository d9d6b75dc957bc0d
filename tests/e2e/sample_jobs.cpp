#include "sample_jobs.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zqtest {

std::vector<Sample> SampleJobs() {
  const std::string source = ZQ_SOURCE_DIR;
  const std::set<std::string> finishing = {"ZQStaple", "ZQPunch",       "ZQTrimming",           "ZQJog",
                                           "ZQEjectOptions", "ZQTabMarginShiftEx", "ZQTabNumberInSequence"};
  return {
      {"ark-secure-print.script", "zq-ark-sample.ppd"},
      {"ark-accounting-at-print.script", "zq-ark-sample.ppd"},
      {"ark-special-pages.script", "zq-ark-sample.ppd", {"--settings", source + "/samples/ark-special-pages.settings"}},
      {"ark-features.script", "zq-ark-features.ppd", {}, {}, nullptr, finishing},
      {"ark-image-options.script", "zq-ark-image-sample.ppd"},
      {"teld-secure-print.script", "zq-teld-sample.ppd"},
      {"teld-watermark.script", "zq-teld-sample.ppd", {"--printer", "zq-teld"}},
      {"jobaccount-modes.script", "zq-teld-sample.ppd"},
      {"jobaccount-admin.script", "zq-teld-sample.ppd", {}, {"ZQ_OS_RELEASE=10.8.0"}, "*ZQJAUsePassword: \"True\""},
      {"kv29-mailbox.script", "zq-kv29-sample.ppd"},
      {"kv29-image-options.script", "zq-kv29-image-sample.ppd"},
  };
}

std::set<std::string> SamplesPrintingNoJob() {
  return {"ark-features-pictures.script", "ark-print-type-pictures.script", "ark-special-pages-pictures.script",
          "kv29-account-pictures.script", "teld-account-pictures.script",   "teld-watermark-pictures.script",
          "upload-client-pictures.script", "upload-client.script"};
}

CommandResult RunSampleDialog(const Sample& sample, const std::string& work, const std::string& ppd,
                              const std::vector<std::string>& prefix, const std::string& more) {
  std::filesystem::create_directories(work + "/root");
  std::filesystem::create_directories(work + "/prefs");
  std::string script;
  std::istringstream lines(ReadFile(std::string(ZQ_SOURCE_DIR) + "/samples/" + sample.script));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("snapshot", 0) != 0) script += line + "\n";
  const std::string scriptPath = work + "/job.script";
  std::ofstream(scriptPath) << script << more;

  std::vector<std::string> argv = prefix;
  argv.insert(argv.end(), {"env", "ZQ_ROOT=" + work + "/root", "ZQ_PREFS_DIR=" + work + "/prefs", "HOME=" + work});
  argv.insert(argv.end(), sample.env.begin(), sample.env.end());
  argv.insert(argv.end(), {std::string(ZQ_BIN_DIR) + "/printdialog", "--ppd", ppd, "--bundles",
                           std::string(ZQ_BUNDLES_DIR), "--script", scriptPath, "--cups-options"});
  argv.insert(argv.end(), sample.args.begin(), sample.args.end());
  return RunCommand(argv);
}

}  // namespace zqtest
