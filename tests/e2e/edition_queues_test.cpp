// The ARK and kv29 filters as CUPS runs them, with the sample PPDs of their
// editions.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "cups_server.h"

namespace {

using zqtest::CupsServer;
using zqtest::ReadFile;

// Every stream opens with this universal exit language sequence; the prefix checks below glue the
// PJL lines that must follow straight onto it.
const std::string kUel = "\x1b%-12345X";
// Only kv29 is checked for this line. Its newline ending must match the filter's bytes exactly.
const std::string kEnterPs = "@PJL ENTER LANGUAGE=POSTSCRIPT\n";

// One scheduler serves the whole suite, with the ark and kv29 filters and a queue for each. Each
// test prints, then reads what the queue's device wrote.
class EditionQueues : public ::testing::Test {
 protected:
  // The server is built once per suite. Queues are added only when it runs, and the results of
  // AddQueue are not checked here.
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsServer>(std::vector<std::string>{
        std::string(ZQ_BIN_DIR) + "/ark-job-filter", std::string(ZQ_BIN_DIR) + "/kv29-job-filter"});
    if (server_->running()) {
      server_->AddQueue("ark", std::string(ZQ_SOURCE_DIR) + "/ppd/zq-ark-sample.ppd");
      server_->AddQueue("kv29", std::string(ZQ_SOURCE_DIR) + "/ppd/zq-kv29-sample.ppd");
    }
  }
  // Resetting the shared server here ends it after the last test, so every test in the suite
  // shares the "ark" and "kv29" queues.
  static void TearDownTestSuite() { server_.reset(); }
  // Before each test, the shared server is checked through ZQ_NEED_SCHEDULER.
  void SetUp() override {
    ZQ_NEED_SCHEDULER(*server_);
  }

  // Submits samples/report.ps, titled "Report", with the given options and waits for the job to
  // end. The job's final state goes into state and its log into log_, and the return value is the
  // queue's device output. On a refused submission it returns an empty stream and leaves state as
  // the caller set it, so the caller's state assertion fails.
  std::string Print(const std::string& queue, const std::vector<std::string>& options, std::string& state) {
    const int job = server_->Submit(queue, std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", options, "Report");
    EXPECT_GT(job, 0) << server_->error();
    // A refused lp gives no job to wait on, so nothing is read.
    if (job <= 0) return {};
    state = server_->Wait(job).stateText;
    // The log is kept so the caller's assertions can print it on failure.
    log_ = server_->JobLog(job);
    return ReadFile(server_->OutputFile(queue));
  }

  static std::unique_ptr<CupsServer> server_;
  // The log of the job printed last by Print.
  std::string log_;
};
std::unique_ptr<CupsServer> EditionQueues::server_;

// A secure print ticket (type 2, user and pass code) on ARK must open the stream with the UTF-8
// code set and the JOB MODE line, in that order.
TEST_F(EditionQueues, ArkSecurePrintOnAUtf8Product) {
  const std::string ns = "com.tavelle.qdm.printsettings.";
  std::string state;
  const std::string out =
      Print("ark", {ns + "PrintTypeTicketKey=2", ns + "PrintTypeUserNameTicketKey=alice",
                    ns + "PrintTypePasswordTicketKey=MTIzNA=="},
            state);
  // ASSERT, not EXPECT: a job that did not complete leaves no stream worth checking.
  ASSERT_EQ(state, "completed") << log_;
  // rfind(x, 0) == 0 is a prefix test. The stream must begin with exactly these bytes, mixed "\n"
  // and "\r\n" endings included.
  EXPECT_EQ(out.rfind(kUel + "@PJL SET STRINGCODESET=UTF8\n@PJL JOB MODE=PRINTER\r\n", 0), 0u) << out.substr(0, 200);
  // Each line is matched with its own ending; the quoted values end in "\r\n", the others in "\n".
  for (const char* line : {"@PJL SET HOLD=STORE\n", "@PJL SET HOLDTYPE=PRIVATE\n", "@PJL SET USERNAME=\"alice\"\r\n",
                           "@PJL SET HOLDENCRYPTKEY=\"MTIzNA==\"\r\n", "@PJL COMMENT ZQJOBINFO VERSION=1.5.0\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line;
  }
  // Text from the sample's third page shows the document itself passed through.
  EXPECT_NE(out.find("Quarterly report, page 3"), std::string::npos);
  // The last 19 bytes are 0x04 (1), the UEL (9) and "@PJL EOJ\n" (9).
  EXPECT_EQ(out.substr(out.size() - 19), "\x04\x1b%-12345X@PJL EOJ\n");
}

// A job that asks to be held is held or not printed, by lp -o alone: a
// secure job without a user name is held under the user who sent it, and
// a delayed job without a start time never reaches the printer.
TEST_F(EditionQueues, AJobAskingToBeHeldIsHeldUnderItsOwnerOrNotPrinted) {
  // The namespace of the ARK ticket keys.
  const std::string ns = "com.tavelle.qdm.printsettings.";
  const std::string report = std::string(ZQ_SOURCE_DIR) + "/samples/report.ps";
  // There is no user name key, and the job is sent as nobody. The held job must therefore carry
  // USERNAME="nobody", taken from its owner.
  int job = server_->Submit("ark", report, {ns + "PrintTypeTicketKey=2", ns + "PrintTypePasswordTicketKey=MTIzNA=="},
                            "Report", zqtest::kAsNobody);
  ASSERT_GT(job, 0) << server_->error();
  ASSERT_EQ(server_->Wait(job).stateText, "completed") << server_->JobLog(job);
  std::string out = ReadFile(server_->OutputFile("ark"));
  for (const char* line : {"@PJL SET HOLD=STORE\n", "@PJL SET HOLDTYPE=PRIVATE\n", "@PJL SET USERNAME=\"nobody\"\r\n",
                           "@PJL SET HOLDENCRYPTKEY=\"MTIzNA==\"\r\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out.substr(0, 600);
  }
  // (The scheduler's log writes the line's quotes escaped.)
  EXPECT_NE(server_->JobLog(job).find("Secure print: the job is held under its owner\\'s name \\\"nobody\\\""),
            std::string::npos)
      << server_->JobLog(job);

  // The refused job gets a separate queue on the same PPD, so its output file and its stopped
  // state stay apart from "ark".
  ASSERT_TRUE(server_->AddQueue("ark-refused", std::string(ZQ_SOURCE_DIR) + "/ppd/zq-ark-sample.ppd"));
  // Ticket type 4 without a DelayPrintTicketKey is the delayed print the filter refuses.
  job = server_->Submit("ark-refused", report, {ns + "PrintTypeTicketKey=4"}, "Report", zqtest::kAsNobody);
  ASSERT_GT(job, 0) << server_->error();
  const std::string state = server_->Wait(job).stateText;
  const std::string log = server_->JobLog(job);
  // The scheduler stops a job its filter fails, whatever the queue's error policy.
  EXPECT_EQ(state, "stopped") << log;
  EXPECT_NE(log.find("Job not printed: delayed print needs the start time set in DelayPrintTicketKey"),
            std::string::npos)
      << log;
  // An empty output file means the filter sent nothing to the device.
  EXPECT_EQ(ReadFile(server_->OutputFile("ark-refused")), "") << "nothing reached the printer";
}

// The dialog runs a script on the ark printer and prints its CUPS option string; that string is
// the job's only option.
TEST_F(EditionQueues, SecurePrintChosenInThePrintDialogReachesTheDevice) {
  // The print dialog writes the ticket; lp hands it to the scheduler as the
  // job's options, as the desktop's print system does.
  const auto dialog = zqtest::RunCommand(
      {std::string(ZQ_BIN_DIR) + "/printdialog", "--printer", "ark", "--bundles", std::string(ZQ_BUNDLES_DIR), "--script",
       std::string(ZQ_SOURCE_DIR) + "/samples/ark-secure-print.script", "--cups-options"});
  // The dialog must exit cleanly and report that printing was allowed before its options are used.
  ASSERT_EQ(dialog.status, 0) << dialog.err;
  ASSERT_NE(dialog.err.find("print: allowed"), std::string::npos) << dialog.err;
  std::string state;
  const std::string out = Print("ark", {dialog.out}, state);
  ASSERT_EQ(state, "completed") << log_;
  for (const char* line : {"@PJL SET HOLD=STORE\n", "@PJL SET HOLDTYPE=PRIVATE\n", "@PJL SET USERNAME=\"alice\"\r\n",
                           "@PJL SET JOBNAME=\"Quarterly report\"\r\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out.substr(0, 600);
  }
  // The pass code travels scrambled, exactly as the dialog wrote it.
  const std::string key = "com.tavelle.qdm.printsettings.PrintTypePasswordTicketKey=";
  // The pass code is taken from the dialog's own options, so the check does not depend on how it
  // is scrambled.
  const size_t at = dialog.out.find(key);
  ASSERT_NE(at, std::string::npos);
  // The value runs to the next space. With no space, find returns npos, the length becomes huge,
  // and substr takes the rest of the string.
  const std::string scrambled = dialog.out.substr(at + key.size(), dialog.out.find(' ', at) - at - key.size());
  // The device must get the same scrambled text inside HOLDENCRYPTKEY.
  EXPECT_NE(out.find("@PJL SET HOLDENCRYPTKEY=\"" + scrambled + "\"\r\n"), std::string::npos) << scrambled;
}

// The accounting script opens the job authentication window at print time and enters the user and
// account details.
TEST_F(EditionQueues, AccountingDetailsEnteredAtPrintReachTheDevice) {
  const auto dialog = zqtest::RunCommand(
      {std::string(ZQ_BIN_DIR) + "/printdialog", "--printer", "ark", "--bundles", std::string(ZQ_BUNDLES_DIR), "--script",
       std::string(ZQ_SOURCE_DIR) + "/samples/ark-accounting-at-print.script", "--cups-options"});
  ASSERT_EQ(dialog.status, 0) << dialog.err;
  // The stderr line shows the script really opened the user details window.
  ASSERT_NE(dialog.err.find("modal: open Job Authentication - Enter User Details"), std::string::npos) << dialog.err;
  std::string state;
  const std::string out = Print("ark", {dialog.out}, state);
  ASSERT_EQ(state, "completed") << log_;
  // The JOAU and DAID values come from the script. The HOAD and CNAM lines are matched only up to
  // "=", since the test does not fix their values.
  for (const char* line : {"@PJL SET JOBATTR=\"@JOAU=carol\"\r\n", "@PJL SET JOBATTR=\"@DAID=acct9\"\r\n",
                           "@PJL SET JOBATTR=\"@HOAD=", "@PJL SET JOBATTR=\"@CNAM="}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out.substr(0, 800);
  }
  // The password goes to the device scrambled, never as typed.
  EXPECT_EQ(out.find("pass1234"), std::string::npos);
  // A JOEP attribute carries the password, while the typed text "pass1234" appears nowhere.
  EXPECT_NE(out.find("@PJL SET JOBATTR=\"@JOEP="), std::string::npos);
}

// The special-pages dialog run with settings (may be empty) and a script,
// printed on the ARK queue; the device's JTIF ticket, checked well-formed
// with xmllint, is read back by XPath.
class SpecialPagesJob {
 public:
  // out is the device stream and xmlPath is the file holding the JTIF ticket cut from it.
  std::string out, xmlPath, failure;
  // Runs xmllint's string() on an XPath over the saved ticket. For a node-set this yields the
  // first matching node's text, and count() yields a number as text.
  std::string operator()(const std::string& path) const {
    std::string v = zqtest::RunCommand({"xmllint", "--nonet", "--xpath", "string(" + path + ")", xmlPath}).out;
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
};

// A macro rather than a function, because it calls the fixture's Print, reads log_ and uses
// ASSERT, which returns from the test body it expands into. It cuts the stream from "<?xml"
// through "</jtif>\n" (8 bytes, hence end + 8). It writes that to one temporary file, overwritten
// by each test, and requires xmllint to accept it as well-formed. An empty settings string leaves
// out --settings.
#define PRINT_SPECIAL_PAGES(job, settings, script)                                                             \
  {                                                                                                            \
    std::vector<std::string> args = {std::string(ZQ_BIN_DIR) + "/printdialog", "--printer", "ark", "--bundles", \
                                     std::string(ZQ_BUNDLES_DIR), "--script", script, "--cups-options"};        \
    if (!std::string(settings).empty()) {                                                                      \
      args.push_back("--settings");                                                                            \
      args.push_back(settings);                                                                                \
    }                                                                                                          \
    const auto dialog = zqtest::RunCommand(args);                                                              \
    ASSERT_EQ(dialog.status, 0) << dialog.err;                                                                 \
    std::string state;                                                                                         \
    job.out = Print("ark", {dialog.out}, state);                                                               \
    ASSERT_EQ(state, "completed") << log_;                                                                     \
    const size_t begin = job.out.find("<?xml"), end = job.out.find("</jtif>\n");                               \
    ASSERT_NE(begin, std::string::npos) << job.out.substr(0, 800);                                            \
    ASSERT_NE(end, std::string::npos);                                                                         \
    job.xmlPath = ::testing::TempDir() + "/special-pages-jtif.xml";                                            \
    std::ofstream(job.xmlPath) << job.out.substr(begin, end + 8 - begin);                                      \
    const auto lint = zqtest::RunCommand({"xmllint", "--noout", "--nonet", job.xmlPath});                     \
    ASSERT_EQ(lint.status, 0) << lint.err;                                                                     \
  }

TEST_F(EditionQueues, SpecialPagesReachTheDeviceAsAJobTicket) {
  SpecialPagesJob xpath;
  // Both the saved settings and the script shape this job.
  PRINT_SPECIAL_PAGES(xpath, std::string(ZQ_SOURCE_DIR) + "/samples/ark-special-pages.settings",
                      std::string(ZQ_SOURCE_DIR) + "/samples/ark-special-pages.script");
  // Each page with its paper.
  EXPECT_EQ(xpath("//cover-front/cover-type"), "print-front");
  // Each path names its parent record, so a paper value cannot be taken from another page's media.
  EXPECT_EQ(xpath("//cover-front/media-col/media-type"), "STATIONERY");
  EXPECT_EQ(xpath("//cover-front/media-col/media-color"), "white");
  // IPP media-col sizes are in hundredths of a millimetre: 21000 is 210 mm and, below, 14800 is
  // 148 mm.
  EXPECT_EQ(xpath("//cover-front//x-dimension"), "21000");
  EXPECT_EQ(xpath("//cover-back/media-col/media-type"), "interposer");
  EXPECT_EQ(xpath("//insert-sheet/value/insert-after-page-number"), "2");
  EXPECT_EQ(xpath("//insert-sheet/value/insert-count"), "2");
  EXPECT_EQ(xpath("//insert-sheet/value/media-col/media-color"), "yellow");
  // The "//" paths take the first match. With one override record, these are its page range
  // bounds.
  EXPECT_EQ(xpath("//page-overrides/value/pages//lower-bound"), "3");
  EXPECT_EQ(xpath("//page-overrides/value/pages//upper-bound"), "4");
  EXPECT_EQ(xpath("//page-overrides/value/sides"), "two-sided-long-edge");
  EXPECT_EQ(xpath("//page-overrides/value/media-col/media-type"), "THICK1");
  EXPECT_EQ(xpath("//page-overrides//media-size/x-dimension"), "14800");
}

// The dialog gets ZQ_ROOT pointing at the test server's root, and the kv29 panel must write ticket
// type 5.
TEST_F(EditionQueues, Kv29MailboxChosenInTheKv29AccountPanelReachesTheDevice) {
  // Mailbox print is 5 on both sides: the kv29 panel writes it, the kv29 filter boxes the job.
  const auto dialog = zqtest::RunCommand(
      {std::string(ZQ_BIN_DIR) + "/printdialog", "--printer", "kv29", "--bundles", std::string(ZQ_BUNDLES_DIR), "--script",
       std::string(ZQ_SOURCE_DIR) + "/samples/kv29-mailbox.script", "--cups-options"},
      {"ZQ_ROOT=" + server_->root()});
  ASSERT_EQ(dialog.status, 0) << dialog.err;
  // The trailing space makes 5 the whole value, not the start of a longer number.
  ASSERT_NE(dialog.out.find("com.tavelle.kvb.printsettings.PrintTypeTicketKey=5 "), std::string::npos) << dialog.out;
  std::string state;
  const std::string out = Print("kv29", {dialog.out}, state);
  ASSERT_EQ(state, "completed") << log_;
  for (const char* line : {"@PJL SET HOLD=BOXSTORE\n", "@PJL SET BOXNUMBER=12\r\n", "@PJL SET JOBNAME=\"Quarterly\"\r\n",
                           "@PJL SET BOXENCRYPTKEY=\""}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out.substr(0, 800);
  }
  // The typed box pass code must not appear in plain text anywhere in the stream.
  EXPECT_EQ(out.find("2468"), std::string::npos) << "the box pass code travels scrambled";
}

TEST_F(EditionQueues, AnExceptionMadeInItsWindowReachesTheDevice) {
  // The script is written at run time into the test temporary directory, with no settings file.
  const std::string script = ::testing::TempDir() + "/special-pages-window.script";
  std::ofstream(script) << "panel \"Special Pages\"\nshow\nclick 102\ntype 1001 \"10-12\"\nselect 1005 3\n"
                           "click 1011\nprint\n";
  SpecialPagesJob xpath;
  // Empty settings, so the macro runs the dialog on the script alone.
  PRINT_SPECIAL_PAGES(xpath, "", script);
  EXPECT_EQ(xpath("//page-overrides/value/pages//lower-bound"), "10");
  EXPECT_EQ(xpath("//page-overrides/value/pages//upper-bound"), "12");
  EXPECT_EQ(xpath("//page-overrides/value/sides"), "two-sided-short-edge");
}

// The whole road through the windows: a front cover on coloured paper,
// inserts after pages 2 and 5 and pages 3-4 two-sided reach the device as
// those records and no others.
TEST_F(EditionQueues, RecordsMadeInTheWindowsReachTheDeviceAsExactlyThoseRecords) {
  // This script sets a front cover, inserts after pages 2 and 5, and a two-sided override for
  // pages 3-4.
  const std::string script = ::testing::TempDir() + "/special-pages-windows.script";
  std::ofstream(script) << "panel \"Special Pages\"\nshow\n"
                           "click 100\nselect 801 1\nselect 804 \"Color/Blue\"\nselect 806 1\nclick 811\n"
                           "click 101\ntype 903 \"2,5\"\nclick 911\n"
                           "click 102\ntype 1001 \"3-4\"\nselect 1005 2\nclick 1011\nprint\n";
  SpecialPagesJob xpath;
  PRINT_SPECIAL_PAGES(xpath, "", script);
  // The count() checks make sure no record beyond those made in the windows reaches the ticket.
  EXPECT_EQ(xpath("count(//cover-front)"), "1");
  EXPECT_EQ(xpath("count(//cover-back)"), "0");
  EXPECT_EQ(xpath("//cover-front/cover-type"), "print-front");
  EXPECT_EQ(xpath("//cover-front/media-col/media-color"), "blue");
  EXPECT_EQ(xpath("count(//insert-sheet/value)"), "2");
  // value[1] and value[2] follow document order, so the inserts must appear as 2 then 5.
  EXPECT_EQ(xpath("//insert-sheet/value[1]/insert-after-page-number"), "2");
  EXPECT_EQ(xpath("//insert-sheet/value[2]/insert-after-page-number"), "5");
  EXPECT_EQ(xpath("//insert-sheet/value[2]/insert-count"), "1");
  EXPECT_EQ(xpath("count(//page-overrides/value)"), "1");
  EXPECT_EQ(xpath("//page-overrides/value/pages//lower-bound"), "3");
  EXPECT_EQ(xpath("//page-overrides/value/pages//upper-bound"), "4");
  EXPECT_EQ(xpath("//page-overrides/value/sides"), "two-sided-long-edge");
}

// A kv29 stream opens with its code set and comment lines, has no JOB MODE line, and ends without
// a PJL trailer.
TEST_F(EditionQueues, Kv29JobHasItsCommentsAndNoTrailer) {
  std::string state;
  const std::string out = Print("kv29", {}, state);
  ASSERT_EQ(state, "completed") << log_;
  // Unlike ARK's unquoted UTF8, kv29 quotes its code set, and its DATE comment follows at once.
  EXPECT_EQ(out.rfind(kUel + "@PJL SET STRINGCODESET=\"SJISX0208\"\n@PJL COMMENT DATE=", 0), 0u)
      << out.substr(0, 200);
  EXPECT_NE(out.find("@PJL COMMENT DNAME=Report\n"), std::string::npos);
  EXPECT_EQ(out.find("@PJL JOB MODE"), std::string::npos);
  EXPECT_NE(out.find(kEnterPs), std::string::npos);
  // Asserted first, because back() on an empty string is undefined.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\x04') << "the kv29 stream ends with the end-of-job byte, no trailer";
  // No EOJ anywhere: the 0x04 byte alone closes the job.
  EXPECT_EQ(out.find("@PJL EOJ"), std::string::npos);
}

}  // namespace
