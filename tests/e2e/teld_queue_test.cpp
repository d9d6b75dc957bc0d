// The TELD filter as CUPS runs it: real jobs through a private scheduler,
// the job stream read back from the queue's device file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "cups_server.h"

namespace {

using zqtest::CupsServer;
using zqtest::ReadFile;

// The universal exit that opens the job stream; the tests expect it at offset 0 and once more
// inside the trailer, and nowhere else.
const std::string kUel = "\x1b%-12345X";
const std::string kEnterPs = "@PJL ENTER LANGUAGE=POSTSCRIPT\n";
// The trailer is 0x04, a second universal exit, then end of job, so the trailer's exit begins one
// byte after out.size() - kTrailer.size(), the offset checked in the injection test.
const std::string kTrailer = "\x04\x1b%-12345X@PJL EOJ\n";

class TeldQueue : public ::testing::Test {
 protected:
  // One scheduler, started once with the filter binary, serves every test in the suite; both
  // queues use the sample PPD, and the second is marked slow so a long job is still running when
  // the cancel test acts. Queues are added only when the scheduler runs.
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsServer>(std::vector<std::string>{std::string(ZQ_BIN_DIR) + "/teld-job-filter"});
    if (server_->running()) {
      const std::string ppd = std::string(ZQ_SOURCE_DIR) + "/ppd/zq-teld-sample.ppd";
      server_->AddQueue("teld", ppd);
      server_->AddQueue("teldslow", ppd, /*slow=*/true);
    }
  }
  // Resetting the pointer destroys the server after the last test of the suite.
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    // Each test hands the shared server to ZQ_NEED_SCHEDULER before touching any queue.
    ZQ_NEED_SCHEDULER(*server_);
  }

  // Runs one job to its end and returns what reached the device.
  std::string Print(const std::string& file, const std::vector<std::string>& options, zqtest::JobState& state,
                    const std::string& title = "E2E job") {
    // Removing the device file first keeps a file left by an earlier job from being read back as
    // this job's output.
    std::remove(server_->OutputFile("teld").c_str());
    const int job = server_->Submit("teld", file, options, title);
    EXPECT_GT(job, 0) << server_->error();
    // On a failed submit, state is left as the caller passed it and the output is empty.
    if (job <= 0) return {};
    state = server_->Wait(job);
    // Kept in jobLog_ so a test can print the scheduler's log beside a failed assertion.
    jobLog_ = server_->JobLog(job);
    return ReadFile(server_->OutputFile("teld"));
  }

  static std::unique_ptr<CupsServer> server_;
  std::string jobLog_;
};
std::unique_ptr<CupsServer> TeldQueue::server_;

TEST_F(TeldQueue, PlainJobReachesTheDeviceWhole) {
  zqtest::JobState state;
  const std::string out = Print(std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", {"number-up=1"}, state);
  ASSERT_EQ(state.stateText, "completed") << jobLog_;
  // rfind with start 0 returns 0 only when the stream begins with the universal exit.
  ASSERT_EQ(out.rfind(kUel, 0), 0u) << out.substr(0, 200);
  EXPECT_NE(out.find("@PJL SET STRINGCODESET=\"UTF8\"\n@PJL JOB MODE=PRINTER\r\n"), std::string::npos);
  const size_t ps = out.find(kEnterPs);
  ASSERT_NE(ps, std::string::npos);
  // The pages arrive in order, and the stream closes with 0x04 and the trailer.
  size_t at = ps;
  // Each search starts where the previous page was found, so pages must come in order; once one is
  // missing, at is npos and every later find also returns npos.
  for (int page = 1; page <= 3; ++page) {
    at = out.find("Quarterly report, page " + std::to_string(page), at);
    EXPECT_NE(at, std::string::npos) << "page " << page;
  }
  ASSERT_GE(out.size(), kTrailer.size());
  EXPECT_EQ(out.substr(out.size() - kTrailer.size()), kTrailer);
  // find gives the first 0x04, so equality with the trailer's start means none occurs earlier in
  // the stream.
  EXPECT_EQ(out.find('\x04'), out.size() - kTrailer.size()) << "exactly one 0x04";
  EXPECT_NE(jobLog_.find("PAGE: 3"), std::string::npos) << jobLog_;
}

// The options of the demo's secure-print job with a text watermark.
std::vector<std::string> SecureWatermarkOptions() {
  // One option per line, blank lines skipped; a file that cannot be opened yields no options.
  std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/samples/secure-watermark.options");
  std::vector<std::string> options;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) options.push_back(line);
  }
  return options;
}

// The toner saver as the queue's PPD offers it: "On" saves toner, "Off"
// says so to the device too.
TEST_F(TeldQueue, TonerSaverOfThePpdReachesTheDevice) {
  // Each pair maps the option's value to the PJL lines expected for it; both choices also send
  // REDUCTIONRATE=0.
  for (const auto& [choice, line] : {std::pair{"true", "@PJL SET ECONOMODE=ON\n@PJL SET REDUCTIONRATE=0\n"},
                                     std::pair{"false", "@PJL SET ECONOMODE=OFF\n@PJL SET REDUCTIONRATE=0\n"}}) {
    zqtest::JobState state;
    const std::string out = Print(std::string(ZQ_SOURCE_DIR) + "/samples/report.ps",
                                  {std::string("ZQTonerSaver=") + choice}, state);
    ASSERT_EQ(state.stateText, "completed") << jobLog_;
    EXPECT_NE(out.find(line), std::string::npos) << choice << "\n" << out.substr(0, 800);
  }
}

TEST_F(TeldQueue, WatermarkedSecureJobRendersWithTheWatermarkOnEveryPage) {
  zqtest::JobState state;
  const std::string out = Print(std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", SecureWatermarkOptions(), state);
  ASSERT_EQ(state.stateText, "completed") << jobLog_;
  for (const char* line : {"@PJL SET HOLD=STORE\n", "@PJL SET HOLDTYPE=PRIVATE\n", "@PJL SET USERNAME=\"alice\"\r\n",
                           "@PJL SET HOLDENCRYPTKEY=\"MTIzNA==\"\r\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line;
  }
  // The PostScript the device gets, as Ghostscript renders it to text.
  const size_t begin = out.find(kEnterPs) + kEnterPs.size();
  const size_t end = out.size() - kTrailer.size();
  const std::string ps = server_->root() + "/watermarked.ps";
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before gs opens it.
  std::ofstream(ps) << out.substr(begin, end - begin);
  const auto gs = zqtest::RunCommand(
      {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", ps});
  ASSERT_EQ(gs.status, 0) << gs.err;
  size_t marks = 0;
  // Each search resumes one byte past the last hit; three hits for the three-page report means one
  // watermark per page.
  for (size_t p = gs.out.find("CONFIDENTIAL"); p != std::string::npos; p = gs.out.find("CONFIDENTIAL", p + 1)) ++marks;
  EXPECT_EQ(marks, 3u) << gs.out;
  EXPECT_NE(gs.out.find("Quarterly report, page 3"), std::string::npos) << gs.out;
}

TEST_F(TeldQueue, HostileOptionsAndTitleInjectNothing) {
  const std::string ns = "com.tavelle.kvb.printsettings.";
  // Values carry CR LF with PJL text, a universal exit, a 5000-byte value, an unbalanced
  // parenthesis, an oversized number and bytes that are not valid UTF-8; the title carries CR LF
  // and PJL text too.
  const std::vector<std::string> options = {
      ns + "PrintTypeTicketKey=2",
      ns + "PrintTypeUserNameTicketKey=eve\"\r\n@PJL SET INJECTED=1",
      ns + "PrintTypePasswordTicketKey=" + std::string(5000, 'p'),
      ns + "DocumentNameTicketKey=\x1b%-12345X@PJL INJECTED",
      ns + "WMARKTextTicket=(unterminated",
      ns + "PrintTypeProductTypeTicketKey=99999999999999999999",
      ns + "JBAUserIDTextEditTicket=\xff\xfe\xc0\x80",
  };
  zqtest::JobState state;
  const std::string out =
      Print(std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", options, state, "title\r\n@PJL INJECTED=2");
  ASSERT_EQ(state.stateText, "completed") << jobLog_;
  // The word INJECTED must not reach the device in any form, whether as quoted text or as a line
  // of its own.
  EXPECT_EQ(out.find("INJECTED"), std::string::npos);
  EXPECT_EQ(out.find("\r\n@PJL SET INJ"), std::string::npos);
  EXPECT_EQ(out.find(kUel), 0u);
  // The only universal exit after offset 0 must be the one inside the trailer.
  EXPECT_EQ(out.find(kUel, 1), out.size() - kTrailer.size() + 1) << "no second universal exit";
  EXPECT_EQ(jobLog_.find("crashed"), std::string::npos) << jobLog_;
}

TEST_F(TeldQueue, CancelWhilePrintingEndsTheJobAsCanceled) {
  // A long document on a slow device: the job is still in progress when
  // it is cancelled.
  const std::string file = server_->root() + "/long.ps";
  {
    std::ofstream ps(file);
    ps << "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n/bp { gsave } bind def\n"
          "/ep { grestore showpage } bind def\n%%EndProlog\n";
    // 4000 pages of 20 lines each give the slow queue enough work that the job is still printing
    // when it is cancelled.
    for (int page = 1; page <= 4000; ++page) {
      ps << "%%Page: " << page << " " << page << "\nbp\n";
      for (int i = 0; i < 20; ++i) ps << "72 " << 700 - i * 20 << " moveto (line " << i << ") show\n";
      ps << "ep\n";
    }
  }
  std::remove(server_->OutputFile("teldslow").c_str());
  const int job = server_->Submit("teldslow", file, {});
  ASSERT_GT(job, 0) << server_->error();
  // Cancelling only once the job is processing makes the test cover a running filter, not a job
  // cancelled while queued.
  ASSERT_TRUE(server_->WaitProcessing(job)) << server_->JobLog(job);
  ASSERT_TRUE(server_->Cancel(job));
  const auto state = server_->Wait(job);
  EXPECT_EQ(state.stateText, "canceled") << server_->JobLog(job);
  EXPECT_EQ(server_->JobLog(job).find("crashed"), std::string::npos);
  const std::string out = ReadFile(server_->OutputFile("teldslow"));
  // A device stream shorter than the source shows the job stopped before its end.
  EXPECT_LT(out.size(), ReadFile(file).size()) << "the job did not run to its end";
}

TEST_F(TeldQueue, UnreadablePrintFileEndsAsTheFilterSays) {
  // A queue whose filter takes the spooled PostScript itself (argv[6]), so
  // the filter is the one that finds the file unreadable.
  std::string ppd = ReadFile(std::string(ZQ_SOURCE_DIR) + "/ppd/zq-teld-sample.ppd");
  // The sample PPD feeds the filter vnd.cups-postscript; the cupsFilter2 line instead takes
  // application/postscript, so the filter receives the spooled file itself. The ASSERT runs first
  // so replace never gets npos.
  const std::string filterLine = "*cupsFilter: \"application/vnd.cups-postscript 0 teld-job-filter\"";
  ASSERT_NE(ppd.find(filterLine), std::string::npos);
  ppd.replace(ppd.find(filterLine), filterLine.size(),
              "*cupsFilter2: \"application/postscript application/vnd.cups-postscript 0 teld-job-filter\"");
  const std::string ppdPath = server_->root() + "/direct.ppd";
  std::ofstream(ppdPath) << ppd;
  ASSERT_TRUE(server_->AddQueue("teld-direct", ppdPath)) << server_->error();

  const int job = server_->Submit("teld-direct", std::string(ZQ_SOURCE_DIR) + "/samples/report.ps",
                                  {"job-hold-until=indefinite"});
  ASSERT_GT(job, 0) << server_->error();
  char spool[64];
  // Spool names are d, the job id padded to five digits, then -001; job 7 gives /spool/d00007-001.
  // chmod 0 then removes every permission.
  std::snprintf(spool, sizeof spool, "/spool/d%05d-001", job);
  ASSERT_EQ(chmod((server_->root() + spool).c_str(), 0), 0);
  // Releasing the hold lets the scheduler start the filter on the unreadable file.
  ASSERT_EQ(zqtest::RunCommand({"lp", "-i", std::to_string(job), "-H", "resume"}).status, 0);

  const auto state = server_->Wait(job);
  const std::string log = server_->JobLog(job);
  // The scheduler holds a job whose filter failed as stopped (aborted under
  // some policies); never completed.
  EXPECT_TRUE(state.stateText == "stopped" || state.stateText == "aborted") << state.stateText << "\n" << log;
  EXPECT_NE(log.find("Unable to open print file"), std::string::npos) << log;
  // An empty device file means the filter wrote nothing at all before failing.
  EXPECT_EQ(ReadFile(server_->OutputFile("teld-direct")), "") << "no job stream at all";
}

TEST_F(TeldQueue, SecurePrintChosenInTheTeldAccountPanelReachesTheDevice) {
  // The TELD Account extension writes the kvb keys the TELD filter reads.
  const auto dialog = zqtest::RunCommand(
      {std::string(ZQ_BIN_DIR) + "/printdialog", "--printer", "teld", "--bundles", std::string(ZQ_BUNDLES_DIR), "--script",
       std::string(ZQ_SOURCE_DIR) + "/samples/teld-secure-print.script", "--cups-options"},
      {"ZQ_ROOT=" + server_->root()});
  ASSERT_EQ(dialog.status, 0) << dialog.err;
  ASSERT_NE(dialog.err.find("print: allowed"), std::string::npos) << dialog.err;
  const std::string key = "com.tavelle.kvb.printsettings.PrintTypePasswordTicketKey=";
  const size_t at = dialog.out.find(key);
  ASSERT_NE(at, std::string::npos) << dialog.out;
  // The value runs from just after the key to the next space; with no space, substr clamps its
  // length and takes the rest of the output.
  const std::string scrambled = dialog.out.substr(at + key.size(), dialog.out.find(' ', at) - at - key.size());
  zqtest::JobState state;
  // The dialog's whole output goes in as a single entry of options.
  const std::string out = Print(std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", {dialog.out}, state, "Report");
  ASSERT_EQ(state.stateText, "completed") << jobLog_;
  for (const std::string& line : std::vector<std::string>{"@PJL SET HOLD=STORE\n", "@PJL SET HOLDTYPE=PRIVATE\n", "@PJL SET USERNAME=\"alice\"\r\n",
                                 "@PJL SET JOBNAME=\"Quarterly report\"\r\n",
                                 "@PJL SET HOLDENCRYPTKEY=\"" + scrambled + "\"\r\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out.substr(0, 800);
  }
  EXPECT_EQ(out.find("4711"), std::string::npos) << "the pass code travels scrambled";
  // The job still ends with the full trailer, the same as a plain job.
  EXPECT_EQ(out.substr(out.size() - kTrailer.size()), kTrailer);
}

}  // namespace
