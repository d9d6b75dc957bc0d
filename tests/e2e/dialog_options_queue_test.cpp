// The print dialog's option string is the whole job. For every sample script
// that prints a job, the dialog opened on the queue (`printdialog --printer
// QUEUE`, starting from the queue's own defaults) and `lp -o "$opts"` with
// its string alone give the device the same stream as the ticket with each
// marked PPD choice added as an option of its own (the road the demo took
// before), and in that stream the PostScript's finishing features and the
// PJL say the same. Text typed into the panels reaches the device byte for
// byte, whatever lp would read into it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../support/sample_jobs.h"
#include "cups_server.h"
#include "zqp/print_settings.h"

namespace {

namespace fs = std::filesystem;
using zqtest::CupsServer;
using zqtest::ReadFile;

// What a sample's queue adds: its own defaults (lpadmin -o), a line each
// puts into the device stream of the dialog's job, and whether the dialog
// is run by an ordinary user.
struct QueueOfSample {
  std::vector<std::string> defaults;
  std::vector<std::string> lines;
  bool asNobody;
};
const std::map<std::string, QueueOfSample> kQueues = {
    {"teld-secure-print.script", {{"ZQTonerSaver=true"}, {"@PJL SET ECONOMODE=ON"}, true}},
};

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

TEST(DialogOptions, EverySampleJobPrintsFromTheDialogsOptionStringAlone) {
  const std::string source = ZQ_SOURCE_DIR;
  CupsServer server({std::string(ZQ_BIN_DIR) + "/ark-job-filter", std::string(ZQ_BIN_DIR) + "/teld-job-filter",
                     std::string(ZQ_BIN_DIR) + "/kv29-job-filter"});
  ZQ_NEED_SCHEDULER(server);
  // The dialog's folders are open to the administrator played below.
  ::chmod(server.root().c_str(), 0755);
  int n = 0;
  for (const zqtest::SampleJob& s : zqtest::SampleJobs()) {
    SCOPED_TRACE(s.script);
    const auto extra = kQueues.find(s.script);
    const QueueOfSample queueOf = extra != kQueues.end() ? extra->second : QueueOfSample{};
    const std::string work = server.root() + "/dialog-" + std::to_string(++n);
    fs::create_directories(work + "/root");
    fs::create_directories(work + "/prefs");
    std::vector<std::string> prefix;
    if (queueOf.asNobody) prefix = zqtest::kAsNobody;
    std::string ppd = source + "/ppd/" + s.ppd;
    if (s.adminPpdLine != nullptr) {
      prefix = zqtest::AsAdministrator(work, "zq-e2e-admin");
      if (prefix.empty()) {
        std::cout << "skipped " << s.script << ": no administrator can be played here\n";
        continue;
      }
      const std::string text = zqtest::WithAdminPpdLine(ReadFile(ppd), s.adminPpdLine);
      ASSERT_FALSE(text.empty());
      ppd = work + "/printer.ppd";
      std::ofstream(ppd) << text;
    }
    const std::string queue = "q" + std::to_string(n);
    ASSERT_TRUE(server.AddQueue(queue, ppd, false, queueOf.defaults)) << server.error();
    for (const auto& p : fs::recursive_directory_iterator(work))
      if (p.is_directory()) fs::permissions(p.path(), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(work, fs::perms::all | fs::perms::sticky_bit);

    // The sample as a person runs it, on its queue; then the ticket and the
    // marks the demo used to hand to lp one by one.
    const zqtest::CommandResult dialog =
        zqtest::RunSampleDialog(s, work, {"--printer", queue}, prefix, "ticket\nppd\n");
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
    for (const std::string& line : queueOf.lines) EXPECT_NE(pjl.find(line), std::string::npos) << line << "\n" << pjl;
    for (const Rule& rule : kRules) {
      const std::string choice = FeatureChoice(postscript, rule.option);
      const bool on = !choice.empty() && choice != rule.off;
      EXPECT_EQ(on, std::regex_search(pjl, std::regex(rule.pjlOn)))
          << rule.option << " is " << (choice.empty() ? "not in the PostScript" : choice) << "\n" << pjl;
      EXPECT_EQ(on, s.finishing.count(rule.option) == 1) << rule.option << " is " << choice;
    }
  }
}

// A queue's PPD is its scheduler's, fetched over the scheduler's own
// connection, even where the server folder libcups would read for a local
// scheduler holds a readable PPD of the same name; the copy leaves nothing
// in TMPDIR. A queue the scheduler does not know, one without a PPD, and a
// copy that cannot be saved open no dialog and print nothing.
TEST(DialogOptions, TheQueuesPpdIsTheSchedulersOwn) {
  CupsServer server({});
  ZQ_NEED_SCHEDULER(server);
  const std::string source = ZQ_SOURCE_DIR, work = server.root() + "/ppd-road";
  ASSERT_TRUE(server.AddQueue("office", source + "/ppd/zq-ark-sample.ppd")) << server.error();
  // Queues without a driver, one of a name the scheduler reads only as it
  // stands ("%251" is not "%1").
  for (const char* raw : {"raw", "raw%251"})
    ASSERT_EQ(zqtest::RunCommand({"lpadmin", "-p", raw, "-E", "-v", "file:///dev/null"}).status, 0) << raw;
  fs::create_directories(work + "/planted/ppd");
  fs::create_directories(work + "/tmp");
  fs::create_directories(work + "/no-bundles");  // the PPD's marks alone
  std::string planted = ReadFile(source + "/ppd/zq-ark-sample.ppd");
  planted.replace(planted.find("*DefaultPageSize: A4"), 20, "*DefaultPageSize: Letter");
  std::ofstream(work + "/planted/ppd/office.ppd") << planted;
  // A full disk: a tmpfs already filled, mounted in a mount namespace of the
  // run's own (gone with it).
  const std::vector<std::string> fullTmp = {
      "unshare", "-rm", "sh", "-c",
      "mount -t tmpfs -o size=4k tmpfs \"$TMPDIR\" || exit 99; head -c 8192 /dev/zero >\"$TMPDIR\"/fill 2>/dev/null; "
      "exec \"$@\"", "sh"};
  const struct {
    std::string queue;
    std::vector<std::string> prefix;
    std::string why;  // empty: it opens
  } rows[] = {
      {"office", {}, ""},
      {"no-such-queue", {}, "no such queue at " + server.socket()},
      {"raw", {}, "the queue has no PPD (no driver)"},
      {"raw%251", {}, "the queue has no PPD (no driver)"},
      {"office", fullTmp, "cannot save it in TMPDIR (" + work + "/tmp): No space left on device"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> argv = row.prefix;
    for (const std::string& word : {std::string(ZQ_BIN_DIR) + "/printdialog", std::string("--printer"), row.queue,
                                    std::string("--bundles"), work + "/no-bundles", std::string("--cups-options")})
      argv.push_back(word);
    const zqtest::CommandResult r =
        zqtest::RunCommand(argv, {"CUPS_SERVERROOT=" + work + "/planted", "TMPDIR=" + work + "/tmp"});
    SCOPED_TRACE(row.queue + (row.prefix.empty() ? "" : " on a full disk") + "\n" + r.err);
    if (row.why.empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_NE(r.out.find("PageSize=A4"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find("printdialog: cannot get the PPD of queue " + row.queue + ": " + row.why), std::string::npos);
      EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(fs::is_empty(work + "/tmp"));
  }
}

// What lp reads into an option's value by its look (cupsEncodeOptions): a
// leading "{" (a collection, which the scheduler drops), true or false in
// any letter case (a truth value, handed on in lower case), and, for the
// options it knows, numbers, ranges and resolutions. Typed as the user ID
// and the document name of a secure job, each reaches the device as typed
// and the job is held.
TEST(DialogOptions, TypedTextReachesTheDeviceAsTyped) {
  const std::string source = ZQ_SOURCE_DIR;
  struct Edition {
    const char* queue;
    const char* ppd;
    const char* script;  // the sample that types them, in samples/
  };
  const Edition ark{"ark", "zq-ark-sample.ppd", "ark-secure-print.script"};
  const Edition teld{"teld", "zq-teld-sample.ppd", "teld-secure-print.script"};
  const struct {
    const Edition& edition;
    std::string user, document;
  } rows[] = {
      {ark, "{Draft", "{Draft} plan"}, {teld, "{x}", "False"}, {ark, "TRUE", "007"},
      {teld, "tRuE", "1-5"},           {ark, "NO", "0600x600dpi"},
  };

  CupsServer server({std::string(ZQ_BIN_DIR) + "/ark-job-filter", std::string(ZQ_BIN_DIR) + "/teld-job-filter"});
  ZQ_NEED_SCHEDULER(server);
  for (const Edition* e : {&ark, &teld}) ASSERT_TRUE(server.AddQueue(e->queue, source + "/ppd/" + e->ppd)) << server.error();
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.edition.queue) + " user " + row.user + ", document " + row.document);
    const std::string work = server.root() + "/typed-" + std::to_string(++n);
    fs::create_directories(work);
    // The sample with this user ID and document name typed instead.
    std::string script;
    std::istringstream lines(ReadFile(source + "/samples/" + row.edition.script));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("type 1022 ", 0) == 0) line = "type 1022 \"" + row.user + "\"";
      if (line.rfind("type 1025 ", 0) == 0) line = "type 1025 \"" + row.document + "\"";
      script += line + "\n";
    }
    std::ofstream(work + "/job.script") << script;
    const zqtest::CommandResult dialog = zqtest::RunCommand(
        {"env", "ZQ_ROOT=" + work, "ZQ_PREFS_DIR=" + work, "HOME=" + work, std::string(ZQ_BIN_DIR) + "/printdialog",
         "--printer", row.edition.queue, "--bundles", ZQ_BUNDLES_DIR, "--script", work + "/job.script",
         "--cups-options"});
    ASSERT_EQ(dialog.status, 0) << dialog.err;

    std::remove(server.OutputFile(row.edition.queue).c_str());
    const int job = server.Submit(row.edition.queue, source + "/samples/report.ps", {dialog.out});
    ASSERT_GT(job, 0) << server.error();
    ASSERT_EQ(server.Wait(job).stateText, "completed") << server.JobLog(job);
    const std::string stream = ReadFile(server.OutputFile(row.edition.queue));
    const std::string pjl = stream.substr(0, stream.find("@PJL ENTER LANGUAGE=POSTSCRIPT"));
    for (const std::string& line : {std::string("@PJL SET HOLD=STORE\n"), "@PJL SET USERNAME=\"" + row.user + "\"\r\n",
                                    "@PJL SET JOBNAME=\"" + row.document + "\"\r\n"}) {
      EXPECT_NE(pjl.find(line), std::string::npos) << line << "in\n" << pjl << "\noptions: " << dialog.out;
    }
  }
}

}  // namespace
