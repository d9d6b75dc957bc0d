// Documents as applications and Windows drivers write them, on both of
// CUPS's roads to the filter: sent as application/vnd.cups-postscript the
// job reaches the filter as it stands; sent as application/postscript it
// goes through pstops first. On either road, on every edition, a page
// quota sees every job's pages, and a document's own PJL neither ends the
// job our header opens nor lets a held job print openly.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cups_server.h"
#include "filter_harness.h"

namespace {

using zqtest::Count;
using zqtest::CupsServer;
using zqtest::ReadFile;

const std::string kUel = "\x1b%-12345X";
const std::string kEnterPs = "@PJL ENTER LANGUAGE=POSTSCRIPT\n";

struct Edition {
  std::string name;
  std::string ns;       // the ticket's namespace
  std::string trailer;  // how the edition's device stream ends
  size_t uels;          // universal exit languages of its own in a stream
  size_t jobLines;      // "@PJL JOB" lines of its own in a stream
};
const Edition kEditions[] = {
    {"teld", "com.tavelle.kvb.printsettings.", "\x04\x1b%-12345X@PJL EOJ\n", 2, 1},
    {"ark", "com.tavelle.qdm.printsettings.", "\x04\x1b%-12345X@PJL EOJ\n", 2, 1},
    // kv29 opens the job without "@PJL JOB" and closes it with 0x04 alone.
    {"kv29", "com.tavelle.kvb.printsettings.", "\x04", 1, 0},
};

struct Road {
  std::string name;
  std::string format;  // the document format lp sends
  bool pstops;
};
const Road kRoads[] = {
    {"Direct", "application/vnd.cups-postscript", false},
    {"ThroughPstops", "application/postscript", true},
};

using Param = std::tuple<Edition, Road>;
void PrintTo(const Edition& e, std::ostream* os) { *os << e.name; }
void PrintTo(const Road& r, std::ostream* os) { *os << r.format; }

// Secure print, as the account panels write it for each edition.
std::vector<std::string> SecurePrint(const Edition& e) {
  return {e.ns + "PrintTypeTicketKey=2", e.ns + "PrintTypeUserNameTicketKey=alice",
          e.ns + "PrintTypePasswordTicketKey=MTIzNA=="};
}

class DocumentRoads : public ::testing::TestWithParam<Param> {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsServer>(std::vector<std::string>{std::string(ZQ_BIN_DIR) + "/teld-job-filter",
                                                                    std::string(ZQ_BIN_DIR) + "/ark-job-filter",
                                                                    std::string(ZQ_BIN_DIR) + "/kv29-job-filter"});
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override { ZQ_NEED_SCHEDULER(*server_); }

  const Edition& edition() const { return std::get<0>(GetParam()); }
  const Road& road() const { return std::get<1>(GetParam()); }
  // What the test is about, for the failure messages.
  std::string What() const { return edition().name + ", " + road().format; }

  // A queue of the edition's sample printer, of this test and road alone
  // (a job the filter fails may stop its queue).
  std::string Queue(const std::string& purpose, const std::vector<std::string>& defaults = {}) {
    const std::string queue = edition().name + "-" + purpose + "-" + road().name;
    EXPECT_TRUE(server_->AddQueue(queue, std::string(ZQ_SOURCE_DIR) + "/ppd/zq-" + edition().name + "-sample.ppd",
                                  false, defaults))
        << server_->error();
    return queue;
  }

  std::string File(const std::string& name, const std::string& content) {
    const std::string path = server_->root() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Submits the file on the road; the job's ID, 0 when lp was refused.
  int Submit(const std::string& queue, const std::string& file, std::vector<std::string> options) {
    options.push_back("document-format=" + road().format);
    return server_->Submit(queue, file, options, "Report");
  }

  // The job's log says which road it took.
  void ExpectRoad(int job) {
    const std::string log = server_->JobLog(job);
    EXPECT_EQ(log.find("pstops") != std::string::npos, road().pstops) << What() << ": the job took the other road\n"
                                                                       << Told(log);
  }

  // What the scheduler and the filters said of a job, without the
  // scheduler's debugging chatter: its E, W and I lines and the pages.
  static std::string Told(const std::string& log) {
    std::istringstream lines(log);
    std::string told;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("E ", 0) == 0 || line.rfind("W ", 0) == 0 || line.rfind("I ", 0) == 0 ||
          line.find("] PAGE: ") != std::string::npos)
        told += line + "\n";
    }
    return told;
  }

  struct Printed {
    int job = 0;  // 0: lp was refused
    std::string state, log, out;
  };
  // Prints the document held (secure print) on a queue of its own, on the
  // road; the job's end, its log and the device stream.
  Printed PrintHeld(const std::string& purpose, const std::string& document) {
    Printed printed;
    const std::string queue = Queue(purpose);
    printed.job = Submit(queue, File(purpose + ".prn", document), SecurePrint(edition()));
    if (printed.job == 0) return printed;
    printed.state = server_->Wait(printed.job).stateText;
    printed.log = server_->JobLog(printed.job);
    printed.out = ReadFile(server_->OutputFile(queue));
    ExpectRoad(printed.job);
    return printed;
  }

  static std::unique_ptr<CupsServer> server_;
};
std::unique_ptr<CupsServer> DocumentRoads::server_;

// A file without DSC pages counts as one page, as pstops counts it: each
// job of a showpage loop logs one page, and a quota of five pages refuses
// the sixth job.
TEST_P(DocumentRoads, AJobWithoutDscPagesLogsOnePageAndThePageQuotaCountsIt) {
  const std::string queue = Queue("quota", {"job-quota-period=86400", "job-page-limit=5"});
  const std::string file = File("loop.ps", zqtest::ShowpageLoopDocument(20));
  std::vector<std::string> logged, impressions;
  int accepted = 0;
  std::string refusal;
  for (int attempt = 0; attempt < 7 && refusal.empty(); ++attempt) {
    const int job = Submit(queue, file, {});
    if (job == 0) {
      refusal = server_->error();
      break;
    }
    ++accepted;
    const zqtest::JobState state = server_->Wait(job);
    ASSERT_EQ(state.stateText, "completed") << What() << "\n" << Told(server_->JobLog(job));
    if (accepted == 1) ExpectRoad(job);
    logged.push_back(server_->PagesLogged(queue, job));
    impressions.push_back(server_->JobAttribute(job, "job-impressions-completed"));
  }
  const std::vector<std::string> ones(static_cast<size_t>(accepted), "1");
  EXPECT_EQ(logged, ones) << What() << ": the page log's total for each job (\"\": none logged)";
  EXPECT_EQ(impressions, ones) << What() << ": job-impressions-completed of each job";
  EXPECT_EQ(accepted, 5) << What() << ": jobs accepted before the quota of 5 pages refused one";
  EXPECT_NE(refusal.find("Quota limit reached"), std::string::npos) << What() << ": lp said \"" << refusal << "\"";
}

// The stream's PostScript: after our "@PJL ENTER LANGUAGE=POSTSCRIPT" line,
// up to our trailer.
std::string PostScriptOf(const std::string& out, const Edition& e) {
  const size_t begin = out.find(kEnterPs);
  if (begin == std::string::npos) return {};
  const size_t start = begin + kEnterPs.size();
  const size_t end = out.size() >= e.trailer.size() ? out.size() - e.trailer.size() : out.size();
  return end > start ? out.substr(start, end - start) : std::string();
}

// The stream is one job of ours, held: our header (its one UEL at the
// start, its "@PJL JOB" line, HOLD=STORE and the one ENTER LANGUAGE) and
// our trailer at the end, and no UEL or "@PJL JOB" between them.
void ExpectOneHeldJob(const std::string& out, const Edition& e, const std::string& what) {
  EXPECT_EQ(out.rfind(kUel, 0), 0u) << what << ": the stream does not begin with our header\n" << out.substr(0, 300);
  EXPECT_EQ(Count(out, kUel), e.uels) << what << ": UELs in the stream, ours are " << e.uels;
  EXPECT_EQ(Count(out, "@PJL JOB"), e.jobLines) << what << ": \"@PJL JOB\" lines, ours are " << e.jobLines;
  EXPECT_EQ(Count(out, "@PJL ENTER LANGUAGE"), 1u) << what;
  const size_t enter = out.find(kEnterPs);
  EXPECT_LT(out.find("@PJL SET HOLD=STORE\n"), enter) << what << ": our header does not hold the job";
  ASSERT_GE(out.size(), e.trailer.size()) << what;
  EXPECT_EQ(out.substr(out.size() - e.trailer.size()), e.trailer) << what << ": the stream does not end in our trailer";
  if (e.uels == 2) {
    EXPECT_EQ(out.rfind(kUel), out.size() - e.trailer.size() + 1) << what << ": the last UEL is not our trailer's";
  }
}

// A file printed to disk by a Windows PostScript driver: its PJL header and
// PJL end go, the PostScript from its first line prints whole, held.
TEST_P(DocumentRoads, AWindowsPrintToFilePrintsWholeAndHeldWithoutItsOwnPjl) {
  const Printed printed = PrintHeld("windows", zqtest::WindowsPrintToFile(3));
  ASSERT_GT(printed.job, 0) << server_->error();
  EXPECT_EQ(printed.state, "completed") << What() << "\n" << Told(printed.log);
  const std::string& out = printed.out;
  ExpectOneHeldJob(out, edition(), What());
  for (const char* own : {"@PJL JOB NAME=", "@PJL SET RESOLUTION=600", "@PJL COMMENT \"Username: alice\"",
                          "@PJL EOJ NAME="})
    EXPECT_EQ(out.find(own), std::string::npos) << What() << ": the document's own \"" << own << "\" reached the device";
  const std::string postscript = PostScriptOf(out, edition());
  EXPECT_EQ(postscript.rfind("%!PS-Adobe-3.0", 0), 0u)
      << What() << ": the PostScript does not begin with the document's first line\n" << postscript.substr(0, 200);
  EXPECT_EQ(zqtest::GhostscriptPages(postscript), 3) << What() << ": pages Ghostscript prints of the stream";
}

// A second job's start inside the document ends the job there: nothing of
// the document after its UEL reaches the device, our trailer still closes
// the stream, the filter says why, and the job is not taken as printed.
TEST_P(DocumentRoads, AUelInsideTheDocumentEndsTheJobInsideOurs) {
  const Printed printed = PrintHeld("uel", zqtest::UelInsideDocument(3));
  ASSERT_GT(printed.job, 0) << server_->error();
  // The scheduler stops a job whose filter fails (exit 1) and keeps it;
  // the queue goes on with the next.
  EXPECT_EQ(printed.state, "stopped") << What() << ": the job was not stopped as failed\n" << Told(printed.log);
  const std::string& out = printed.out;
  ExpectOneHeldJob(out, edition(), What());
  EXPECT_NE(out.find("(Page 1) show"), std::string::npos) << What() << ": page 1, before the UEL, is missing";
  for (const char* after : {"@PJL JOB\r\n", "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n", "(Page 2) show", "(Page 3) show"})
    EXPECT_EQ(out.find(after), std::string::npos) << What() << ": \"" << after << "\", after the document's UEL, "
                                                  << "reached the device";
  // The scheduler logs the filter's "ERROR:" lines at level E.
  bool said = false;
  std::istringstream lines(printed.log);
  for (std::string line; std::getline(lines, line);) {
    const bool aboutUel = line.find("UEL") != std::string::npos || line.find("12345X") != std::string::npos ||
                          line.find("exit language") != std::string::npos;
    said = said || (line.rfind("E ", 0) == 0 && aboutUel);
  }
  EXPECT_TRUE(said) << What() << ": no error line about the UEL in the job's log\n" << Told(printed.log);
  server_->Cancel(printed.job);
}

INSTANTIATE_TEST_SUITE_P(EditionsAndRoads, DocumentRoads,
                         ::testing::Combine(::testing::ValuesIn(kEditions), ::testing::ValuesIn(kRoads)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
