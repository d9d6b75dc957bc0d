// PostScript as Linux programs make it (a PDF converted by Ghostscript's
// ps2write, then CUPS's pstops in the queue) has no "ep" or "endp" page
// procedures. Every edition must still pass it through so that the device
// draws exactly what the user printed, and a watermark the user chose,
// which no page end is there to draw, is said not printed in the job log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "cups_server.h"
#include "filter_harness.h"

namespace {

using zqtest::CupsServer;
using zqtest::ReadFile;
using zqtest::RunCommand;

const std::string kEnterPs = "@PJL ENTER LANGUAGE=POSTSCRIPT\n";
// A PDF every CUPS installation carries.
const std::string kPdf = "/usr/share/cups/data/default-testpage.pdf";

// A text watermark's ticket as the Watermark extension writes it.
std::vector<std::string> WatermarkOptions(const std::string& ns) {
  std::vector<std::string> options{"number-up=1"};
  for (const char* entry :
       {"WMARKNameTicket=4472616674", "WMARKTypeTicket=0", "WMARKTextTicket=(DRAFT)", "WMARKFontTicket=Courier",
        "WMARKFontSizeTicket=48", "WMARKFontTypeTicket=0", "WMARKColorRTicket=1", "WMARKColorGTicket=0",
        "WMARKColorBTicket=0", "WMARKColorATicket=1", "WMARKDensityTicket=100", "WMARKAngleTicket=0",
        "WMARKOrientationTicket=1", "WMARKPaperHeightTicket=792", "WMARKPaperWidthTicket=612",
        "WMARKWidthTicket=140", "WMARKHeightTicket=24", "WMARKhOffsetTicket=0", "WMARKvOffsetTicket=0",
        "WMARKOptionsTicket=1", "WMARKOnlyFirstTicket=0"})
    options.push_back(ns + entry);
  return options;
}

// The pages as Ghostscript draws them, at a low resolution.
std::string Render(const std::string& ps) {
  const auto gs = RunCommand({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-r36", "-sDEVICE=ppmraw",
                              "-sOutputFile=-", ps});
  EXPECT_EQ(gs.status, 0) << ps << "\n" << gs.err;
  return gs.out;
}

class LinuxPostScript : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsServer>(std::vector<std::string>{std::string(ZQ_BIN_DIR) + "/teld-job-filter",
                                                                    std::string(ZQ_BIN_DIR) + "/ark-job-filter",
                                                                    std::string(ZQ_BIN_DIR) + "/kv29-job-filter"});
    if (!server_->running()) return;
    for (const char* edition : {"teld", "ark", "kv29"})
      server_->AddQueue(edition, std::string(ZQ_SOURCE_DIR) + "/ppd/zq-" + edition + "-sample.ppd");
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ZQ_NEED_SCHEDULER(*server_);
    if (!std::filesystem::exists(kPdf)) GTEST_SKIP() << kPdf << " is not installed";
  }
  static std::unique_ptr<CupsServer> server_;
};
std::unique_ptr<CupsServer> LinuxPostScript::server_;

TEST_F(LinuxPostScript, Ps2writeJobRendersAsItsInputAndSaysItsWatermarkWasNotPrinted) {
  const std::string input = server_->root() + "/testpage.ps";
  const auto convert = RunCommand({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=ps2write",
                                   "-sOutputFile=" + input, kPdf});
  ASSERT_EQ(convert.status, 0) << convert.err;
  const std::string expected = Render(input);
  ASSERT_FALSE(expected.empty());

  for (const char* edition : {"teld", "ark", "kv29"}) {
    std::remove(server_->OutputFile(edition).c_str());
    const std::string ns = std::string(edition) == "ark" ? "com.tavelle.qdm.printsettings." : "com.tavelle.kvb.printsettings.";
    const int job = server_->Submit(edition, input, WatermarkOptions(ns), "Test page");
    ASSERT_GT(job, 0) << server_->error();
    const zqtest::JobState state = server_->Wait(job);
    const std::string log = server_->JobLog(job);
    ASSERT_EQ(state.stateText, "completed") << edition << "\n" << log;
    EXPECT_NE(log.find("pstops"), std::string::npos) << edition << ": the job did not go through pstops\n" << log;
    EXPECT_NE(log.find("Watermark not printed: "), std::string::npos) << edition << ": reported as printed\n" << log;

    const std::string out = ReadFile(server_->OutputFile(edition));
    const size_t begin = out.find(kEnterPs);
    ASSERT_NE(begin, std::string::npos) << edition;
    // The PostScript ends at the end-of-job byte (when the edition writes one).
    const size_t start = begin + kEnterPs.size();
    size_t end = out.find('\x04', start);
    if (end == std::string::npos) end = out.rfind("\x1b%-12345X");
    if (end == std::string::npos || end < start) end = out.size();
    const std::string sent = server_->root() + "/" + edition + "-sent.ps";
    std::ofstream(sent, std::ios::binary) << out.substr(start, end - start);
    EXPECT_TRUE(Render(sent) == expected) << edition << ": the device would draw other pages";
  }
}

// Every edition's queue counts each page the PostScript prints once, as
// pstops would on a queue of its own: in the page log and in the job's
// impressions, for an application's pages, ps2write's, groff's, a PDF's
// pages with pictures, a file
// without page comments (which pstops passes as one page) and the
// dialog's; the copies are the job's, whatever copies comment the
// document holds. A job that prints no page counts none.
TEST_F(LinuxPostScript, EveryEditionCountsEveryPrintedPageOnce) {
  // The documents, as files the queues print.
  const auto file = [](const std::string& name, const std::string& postscript) {
    const std::string path = server_->root() + "/" + name;
    std::ofstream(path, std::ios::binary) << postscript;
    return path;
  };
  const std::string plain = file("plain.ps", zqtest::ShowpageDocument(40));
  const std::string converted = file("ps2write.ps", zqtest::Ps2write(zqtest::ShowpageDocument(40)));
  // A manual page as man -t prints it, and again from a PDF by poppler and
  // by cairo.
  const std::string man = zqtest::ManPage(3);
  const std::string manual = file("manual.ps", man);
  const std::string poppler = file("poppler.ps", zqtest::ThroughPdf(man, "pdftops"));
  const std::string cairo = file("cairo.ps", zqtest::ThroughPdf(man, "pdftocairo -ps"));
  // Five pages without page comments, page ends within lines and on their own.
  const std::string nonDsc = file("nondsc.ps", zqtest::NonDscDocument(5));
  // The dialog's report whose prolog holds a copies comment of its own.
  std::string report = ReadFile(std::string(ZQ_SOURCE_DIR) + "/samples/report.ps");
  report.insert(report.find("%%BeginProlog\n") + 14, "%RBINumCopies: 1\n");
  const std::string ownCopies = file("own-copies.ps", report);
  // a2ps of an empty file, which says it has no page.
  const std::string empty = file("empty.ps", zqtest::Converted("", "a2ps -q -o {out} {in}"));
  // A PDF with a picture on each page, which the scheduler turns into
  // PostScript whose image bytes hold anything.
  const std::string pictures = file("pictures.pdf", zqtest::Converted(zqtest::PictureDocument(2, 2), "ps2pdf {in} {out}"));
  for (const std::string& f : {manual, poppler, cairo}) ASSERT_EQ(zqtest::GhostscriptPages(ReadFile(f)), 3) << f;
  ASSERT_EQ(zqtest::GhostscriptPages(ReadFile(nonDsc)), 5);
  struct Case {
    std::string file;
    std::vector<std::string> options;
    int pages;
  };
  const Case cases[] = {
      {manual, {}, 3},
      {pictures, {}, 2},
      {pictures, {"number-up=2"}, 1},
      {poppler, {}, 3},
      {cairo, {"number-up=2"}, 2},
      {nonDsc, {}, 5},
      // pstops puts the whole file on one sheet.
      {nonDsc, {"number-up=2"}, 1},
      {ownCopies, {"copies=5"}, 15},
      {plain, {}, 40},
      {converted, {}, 40},
      {plain, {"number-up=2"}, 20},
      {std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", {}, 3},
      // Copies the device makes, and collated copies pstops writes itself.
      {plain, {"copies=2"}, 80},
      {std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", {"copies=2", "collate=true"}, 6},
      // Nothing prints: nothing is billed.
      {manual, {"page-ranges=200-205"}, 0},
      {empty, {}, 0},
  };
  for (const Case& c : cases) {
    for (const char* edition : {"teld", "ark", "kv29"}) {
      std::string what = std::string(edition) + ": " + c.file;
      for (const std::string& o : c.options) what += " " + o;
      const int job = server_->Submit(edition, c.file, c.options, "Pages");
      ASSERT_GT(job, 0) << server_->error();
      const zqtest::JobState state = server_->Wait(job);
      ASSERT_EQ(state.stateText, "completed") << what << "\n" << server_->JobLog(job);
      EXPECT_EQ(server_->PagesLogged(edition, job), std::to_string(c.pages)) << what;
      EXPECT_EQ(server_->JobAttribute(job, "job-impressions-completed"), std::to_string(c.pages)) << what;
    }
  }
}

}  // namespace
