// The print dialog's option string is the whole job. For every sample script
// that prints a job, `lp -o "$(printdialog ... --cups-options)"` alone gives
// the device the same stream as the ticket with each marked PPD choice added
// as an option of its own (the road the demo took before), and in that
// stream the PostScript's finishing features and the PJL say the same.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "cups_server.h"
#include "sample_jobs.h"
#include "zqp/print_settings.h"

namespace {

namespace fs = std::filesystem;
using zqtest::CupsServer;
using zqtest::ReadFile;

// A finishing option of the PPD and what the PJL says when it is on: the
// PJL says it exactly when the PostScript's feature is not `off`.
struct Rule {
  const char* option;
  const char* off;
  const char* pjlOn;
};
const Rule kRules[] = {
    {"ZQStaple", "None", "ZQJOBINFO STAPLE=ON"},
    {"ZQPunch", "None", "ZQJOBINFO PUNCH=ON"},
    {"ZQTrimming", "None", "@TRMR=[1-9]"},
    {"ZQJog", "None", "@PJL SET JOBOFFSET="},
    {"ZQEjectOptions", "Off", "@FACE=(UP|DOWN)"},
    {"ZQTabMarginShiftEx", "False", "@TABS=[0-9]"},
    {"ZQTabNumberInSequence", "False", "@MDOC=[1-9]"},
};

// The choice the PostScript's feature section of an option names, empty
// when it has none.
std::string FeatureChoice(const std::string& postscript, const std::string& option) {
  const std::string begin = "%%BeginFeature: *" + option + " ";
  const size_t at = postscript.find(begin);
  if (at == std::string::npos) return {};
  const size_t from = at + begin.size();
  return postscript.substr(from, postscript.find_first_of("\r\n", from) - from);
}

std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream la(a), lb(b);
  std::string x, y;
  for (int n = 1;; ++n) {
    const bool more = static_cast<bool>(std::getline(la, x)), moreB = static_cast<bool>(std::getline(lb, y));
    if (!more && !moreB) return "no difference";
    if (x != y || more != moreB) return "line " + std::to_string(n) + ":\n  " + x + "\n  " + y;
  }
}

// The command prefix that runs a program as a member of "admin" in a
// private mount namespace (its own /etc/passwd and /etc/group), as the
// docs' picture check does; empty where that cannot be had.
std::vector<std::string> AsAdministrator(const std::string& folder) {
  std::ofstream(folder + "/passwd") << "root:x:0:0:root:/root:/bin/sh\n"
                                       "nobody:x:65534:65534::/nonexistent:/usr/sbin/nologin\n"
                                       "zq-e2e-admin:x:64111:65534::/nonexistent:/usr/sbin/nologin\n";
  std::ofstream(folder + "/group") << "root:x:0:\nnogroup:x:65534:\nadmin:x:64112:zq-e2e-admin\n";
  const std::vector<std::string> prefix = {
      "unshare", "--mount", "--propagation", "private", "sh", "-c",
      "mount --bind \"$1\" /etc/passwd && mount --bind \"$2\" /etc/group && shift 2 && exec \"$@\"", "zq",
      folder + "/passwd", folder + "/group", "setpriv", "--reuid=zq-e2e-admin", "--regid=nogroup", "--init-groups"};
  std::vector<std::string> probe = prefix;
  probe.push_back("true");
  return zqtest::RunCommand(probe).status == 0 ? prefix : std::vector<std::string>{};
}

TEST(DialogOptions, EverySampleJobPrintsFromTheDialogsOptionStringAlone) {
  const std::string source = ZQ_SOURCE_DIR;
  const std::vector<zqtest::Sample> samples = zqtest::SampleJobs();
  // A sample added later must be added to one of the lists.
  std::set<std::string> covered = zqtest::SamplesPrintingNoJob();
  for (const zqtest::Sample& s : samples) covered.insert(s.script);
  for (const auto& entry : fs::directory_iterator(source + "/samples")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".script") {
      EXPECT_EQ(covered.count(name), 1u) << name << " is in neither list";
    }
  }

  CupsServer server({std::string(ZQ_BIN_DIR) + "/ark-job-filter", std::string(ZQ_BIN_DIR) + "/teld-job-filter",
                     std::string(ZQ_BIN_DIR) + "/kv29-job-filter"});
  ZQ_NEED_SCHEDULER(server);
  // The dialog's folders are open to the administrator played below.
  ::chmod(server.root().c_str(), 0755);
  int n = 0;
  for (const zqtest::Sample& s : samples) {
    SCOPED_TRACE(s.script);
    const std::string work = server.root() + "/dialog-" + std::to_string(++n);
    fs::create_directories(work + "/root");
    fs::create_directories(work + "/prefs");
    std::vector<std::string> prefix;
    std::string ppd = source + "/ppd/" + s.ppd;
    if (s.adminPpdLine != nullptr) {
      prefix = AsAdministrator(work);
      if (prefix.empty()) {
        std::cout << "skipped " << s.script << ": no administrator can be played here\n";
        continue;
      }
      std::string text = ReadFile(ppd);
      const size_t at = text.find("*ZQPrinterLanguageEncoding:");
      ASSERT_NE(at, std::string::npos);
      text.insert(at, std::string(s.adminPpdLine) + "\n");
      ppd = work + "/printer.ppd";
      std::ofstream(ppd) << text;
    }
    for (const auto& p : fs::recursive_directory_iterator(work))
      if (p.is_directory()) fs::permissions(p.path(), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(work, fs::perms::all | fs::perms::sticky_bit);

    // The sample as a person runs it; then the ticket and the marks the
    // demo used to hand to lp one by one.
    const zqtest::CommandResult dialog = zqtest::RunSampleDialog(s, work, ppd, prefix, "ticket\nppd\n");
    ASSERT_EQ(dialog.status, 0) << dialog.err;
    ASSERT_NE(dialog.err.find("print: allowed"), std::string::npos) << dialog.err;

    std::string ticket;
    std::vector<std::string> demoRoad;
    std::istringstream transcript(dialog.err);
    for (std::string line; std::getline(transcript, line);) {
      // The marks printed after the ticket (a sample may print them before).
      if (line.rfind("ticket: ", 0) == 0) demoRoad.clear();
      if (line.rfind("ticket: ", 0) == 0 && line != "ticket: empty") ticket += line.substr(8) + "\n";
      if (line.rfind("ppd: ", 0) == 0) demoRoad.push_back(line.substr(5));
    }
    zqp::PrintSettings settings;
    std::string why;
    ASSERT_TRUE(settings.ParseLines(ticket, &why)) << why;
    demoRoad.insert(demoRoad.begin(), settings.ToCupsOptions());

    const std::string queue = "q" + std::to_string(n);
    ASSERT_TRUE(server.AddQueue(queue, ppd)) << server.error();
    std::map<std::string, std::string> streams;
    for (const auto& [road, options] : std::map<std::string, std::vector<std::string>>{
             {"the dialog's string", {dialog.out}}, {"the ticket and the marks", demoRoad}}) {
      std::remove(server.OutputFile(queue).c_str());
      const int job = server.Submit(queue, source + "/samples/report.ps", options, "Quarterly report");
      ASSERT_GT(job, 0) << road << ": " << server.error();
      ASSERT_EQ(server.Wait(job).stateText, "completed") << road << "\n" << server.JobLog(job);
      streams[road] = ReadFile(server.OutputFile(queue));
    }
    const std::string& stream = streams["the dialog's string"];
    EXPECT_TRUE(stream == streams["the ticket and the marks"])
        << "the streams differ at " << FirstDifference(stream, streams["the ticket and the marks"]);

    const size_t ps = stream.find("@PJL ENTER LANGUAGE=POSTSCRIPT");
    ASSERT_NE(ps, std::string::npos) << stream.substr(0, 2000);
    const std::string pjl = stream.substr(0, ps), postscript = stream.substr(ps);
    for (const Rule& rule : kRules) {
      const std::string choice = FeatureChoice(postscript, rule.option);
      const bool on = !choice.empty() && choice != rule.off;
      EXPECT_EQ(on, std::regex_search(pjl, std::regex(rule.pjlOn)))
          << rule.option << " is " << (choice.empty() ? "not in the PostScript" : choice) << "\n" << pjl;
      EXPECT_EQ(on, s.finishing.count(rule.option) == 1) << rule.option << " is " << choice;
    }
  }
}

}  // namespace
