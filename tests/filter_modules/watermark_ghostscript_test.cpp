// Ghostscript runs the PostScript the filter program writes, for a document
// of ours with a text watermark and separator pages, and for any
// application's PostScript: the job must run to its end, show the
// watermark on the pages it belongs on, and leave the save level and the
// operand stack as it found them, page after page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "editions/ark/ark_profile.h"
#include "page_document.h"
#include "watermark_ticket.h"

namespace {

using zqtest::JobSpec;
using zqtest::K;

struct GsRun {
  int status = -1;
  std::string stdoutText;          // the stack depth and save level, and any error
  std::vector<std::string> pages;  // the text of each page
};

// Prints the save level and the operand stack depth at each showpage.
const std::string kProbe =
    "/showpage { vmstatus pop pop (LEVEL ) print == count (STACK ) print == flush //showpage } bind def\n";

// Runs Ghostscript's text device over the PostScript, one text file per
// page, and prints the save level and the operand stack depth at each page
// and after the document.
GsRun Ghostscript(const std::string& postscript) {
  GsRun run;
  char dirTemplate[] = "/tmp/zqgsXXXXXX";
  const char* dir = mkdtemp(dirTemplate);
  if (dir == nullptr) return run;
  const std::string base = dir;
  {
    std::ofstream(base + "/job.ps", std::ios::binary) << kProbe << postscript;
  }
  const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=" + base +
                              "/page%d.txt " + base + "/job.ps -c 'count == vmstatus pop pop ==' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.stdoutText.append(buf, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (int p = 1;; ++p) {
    const std::string path = base + "/page" + std::to_string(p) + ".txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) break;
    std::ostringstream text;
    text << in.rdbuf();
    run.pages.push_back(text.str());
    std::remove(path.c_str());
  }
  std::remove((base + "/job.ps").c_str());
  rmdir(dir);
  return run;
}

std::string FilteredPostScript(int pages, const std::string& options) {
  JobSpec spec;
  spec.options = options;
  spec.postscript = zqtest::PageSaveDocument(pages, true);
  const auto r = zqtest::RunProgram(zqtest::BinPath("teld-job-filter"), spec);
  EXPECT_EQ(r.status, 0) << r.err;
  return zqtest::PostScriptPart(r.out);
}

const std::string kSeparators = K("SeparatorPageListTicket") + "=2 " + K("SeparatorPageTicket") + "='1 2' ";

// Save level and stack depth of the document as it came, without
// snippets, at each page and after the document.
std::string Baseline(int pages) { return Ghostscript(zqtest::PageSaveDocument(pages, true)).stdoutText; }

TEST(WatermarkGhostscript, WatermarkOnEveryPageAndAStackThatDoesNotGrow) {
  ASSERT_EQ(Baseline(1), "LEVEL 1\nSTACK 0\n0\n1\n");
  for (int pages : {2, 6}) {
    const std::string ps = FilteredPostScript(pages, kSeparators + zqtest::WatermarkTicket({{"WMARKAngleTicket", "45"}}));
    ASSERT_NE(ps.find("CONFIDENTIAL"), std::string::npos);
    ASSERT_NE(ps.find("SeparatorPages[1 2]"), std::string::npos);
    const GsRun gs = Ghostscript(ps);
    EXPECT_EQ(gs.status, 0) << gs.stdoutText;
    // Nothing the document or the snippets did is left on the stack, and
    // no save level is left open.
    EXPECT_EQ(gs.stdoutText, Baseline(pages)) << pages << " pages";
    ASSERT_EQ(gs.pages.size(), static_cast<size_t>(pages));
    for (int p = 0; p < pages; ++p) {
      EXPECT_NE(gs.pages[p].find("CONFIDENTIAL"), std::string::npos) << "page " << p + 1;
      EXPECT_NE(gs.pages[p].find("Body of page " + std::to_string(p + 1)), std::string::npos) << "page " << p + 1;
    }
  }
}

TEST(WatermarkGhostscript, FirstPageOnly) {
  const std::string ps = FilteredPostScript(3, zqtest::WatermarkTicket({{"WMARKOnlyFirstTicket", "1"}}));
  const GsRun gs = Ghostscript(ps);
  EXPECT_EQ(gs.status, 0) << gs.stdoutText;
  EXPECT_EQ(gs.stdoutText, Baseline(3));
  ASSERT_EQ(gs.pages.size(), 3u);
  EXPECT_NE(gs.pages[0].find("CONFIDENTIAL"), std::string::npos);
  EXPECT_EQ(gs.pages[1].find("CONFIDENTIAL"), std::string::npos);
  EXPECT_EQ(gs.pages[2].find("CONFIDENTIAL"), std::string::npos);
}

// Any application's PostScript with a text watermark chosen, through the
// editions that draw it: every page prints, at the input's save level and
// stack depth, with the watermark where the page ends are the dialog's
// page procedures, and as it came where they are not.
TEST(WatermarkGhostscript, AnyPostScriptPrintsPageByPageAtItsOwnSaveLevel) {
  const std::string dialog = zqtest::PageSaveDocument(3);
  std::string ownPageEnds = zqtest::PageSaveDocument(3);  // "ep" restores no pgsave
  ownPageEnds.replace(ownPageEnds.find("/bp { /pgsave save def }"), 24, "/bp { gsave }");
  ownPageEnds.replace(ownPageEnds.find("/ep { pgsave restore showpage }"), 31, "/ep { grestore showpage }");
  const std::string plain = zqtest::ShowpageDocument(40);
  // The page procedures over several lines, "ep" defined before "bp".
  const std::string linesOfTheirOwn = zqtest::PageSaveDocument(3, false, true);
  // Page ends of its own and a save named only in a comment.
  const std::string namedInAComment =
      std::string(ownPageEnds).insert(ownPageEnds.find("%%EndProlog"), "% /bp { /pgsave save def } bind def\n");
  struct Case {
    const char* name;
    std::string postscript;
    bool drawn;
  };
  const Case cases[] = {
      {"the dialog's", dialog, true},
      {"the dialog's after pstops", zqtest::Pstops(dialog), true},
      {"the dialog's after pstops, two up", zqtest::Pstops(dialog, "number-up=2"), true},
      {"page ends of its own", ownPageEnds, false},
      {"page procedures over several lines", linesOfTheirOwn, true},
      {"page procedures over several lines after pstops", zqtest::Pstops(linesOfTheirOwn), true},
      {"page ends of its own, a save in a comment", namedInAComment, false},
      {"man -t after pstops", zqtest::Pstops(zqtest::ManPage(3)), false},
      {"showpage pages after pstops", zqtest::Pstops(plain), false},
      {"ps2write after pstops", zqtest::Pstops(zqtest::Ps2write(zqtest::ShowpageDocument(3))), false},
  };
  const std::string ark = zqtest::ArkWatermarkTicket();
  for (const Case& c : cases) {
    const GsRun given = Ghostscript(c.postscript);
    ASSERT_EQ(given.status, 0) << c.name << "\n" << given.stdoutText;
    ASSERT_FALSE(given.pages.empty()) << c.name;
    for (const auto& [edition, options] : {std::pair(&zqf::TeldProfile(), zqtest::WatermarkTicket()),
                                           std::pair(&zqf::ArkProfile(), ark)}) {
      SCOPED_TRACE(std::string(c.name) + ", " + edition->name);
      JobSpec spec;
      spec.options = options;
      spec.postscript = c.postscript;
      const auto r = zqtest::RunInProcess(*edition, spec);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err.find("Watermark not printed") == std::string::npos, c.drawn) << r.err;
      const GsRun gs = Ghostscript(zqtest::PostScriptPart(r.out));
      EXPECT_EQ(gs.status, 0) << gs.stdoutText;
      EXPECT_EQ(gs.stdoutText, given.stdoutText);
      ASSERT_EQ(gs.pages.size(), given.pages.size());
      for (size_t p = 0; p < gs.pages.size(); ++p) {
        EXPECT_EQ(gs.pages[p].find("CONFIDENTIAL") != std::string::npos, c.drawn) << "page " << p + 1;
        if (!c.drawn) {
          EXPECT_EQ(gs.pages[p], given.pages[p]) << "page " << p + 1;
        }
      }
    }
  }
}

// Data the filter cannot tell from code costs no watermark where the
// page end stands right before its page's closing, directly and through
// pstops; elsewhere it costs the watermark of its own page at most, and
// the job log says how many pages went without. A string holding "~>"
// and "{" costs nothing.
TEST(WatermarkGhostscript, DataReadAsCodeCostsOnlyItsOwnPage) {
  // The page end of page 1 followed by a comment of the document's own.
  const auto commented = [](std::string ps) {
    return ps.replace(ps.find("ep\n%%Page: 2 2"), 3, "ep\n% page 1 ends\n");
  };
  // A picture read from the file on every page, of either kind.
  std::string everyPage = zqtest::SamplePostScript(12);
  for (int p = 1; p <= 12; ++p) {
    const std::string after = "(Page " + std::to_string(p) + ") show\n";
    everyPage.insert(everyPage.find(after) + after.size(), p % 2 != 0 ? zqtest::kAscii85Picture : zqtest::kBracePicture);
  }
  const struct {
    const char* name;
    std::string postscript;
    std::vector<bool> drawn;
  } cases[] = {
      {"a string", zqtest::SamplePostScriptWith(3, 1, "72 600 moveto (List ~> Option {) show\n"), {true, true, true}},
      {"a picture on every page", everyPage, std::vector<bool>(12, true)},
      {"ASCII85 data on page 1", zqtest::SamplePostScriptWith(3, 1, zqtest::kAscii85Picture), {true, true, true}},
      {"a picture of a brace on page 2", zqtest::SamplePostScriptWith(3, 2, zqtest::kBracePicture),
       {true, true, true}},
      {"a picture of a brace on page 3", zqtest::SamplePostScriptWith(3, 3, zqtest::kBracePicture),
       {true, true, true}},
      {"ASCII85 data on page 1, its end not before its closing",
       commented(zqtest::SamplePostScriptWith(3, 1, zqtest::kAscii85Picture)), {false, true, true}},
  };
  for (const auto& c : cases) {
    for (const auto& [how, postscript] : {std::pair<std::string, std::string>("directly", c.postscript),
                                          std::pair<std::string, std::string>("after pstops", zqtest::Pstops(c.postscript))}) {
      SCOPED_TRACE(std::string(c.name) + " " + how);
      const auto r = zqtest::RunDocument(zqtest::WatermarkTicket(), postscript);
      EXPECT_EQ(r.status, 0) << r.err;
      const size_t without = static_cast<size_t>(std::count(c.drawn.begin(), c.drawn.end(), false));
      const std::string warning = "WARNING: Watermark not printed on " + std::to_string(without) + " of " +
                                  std::to_string(c.drawn.size()) + " pages";
      EXPECT_EQ(r.err.find(without > 0 ? warning : "Watermark not printed") != std::string::npos, without > 0)
          << r.err;
      const GsRun gs = Ghostscript(zqtest::PostScriptPart(r.out));
      EXPECT_EQ(gs.status, 0) << gs.stdoutText;
      ASSERT_EQ(gs.pages.size(), c.drawn.size());
      for (size_t p = 0; p < c.drawn.size(); ++p) {
        EXPECT_EQ(gs.pages[p].find("CONFIDENTIAL") != std::string::npos, c.drawn[p]) << "page " << p + 1;
      }
    }
  }
}

// The secure-print job with a text watermark that the README prints.
TEST(WatermarkGhostscript, SecurePrintWithAWatermarkOnTheSamplePrinter) {
  const std::string ns = "com.tavelle.kvb.printsettings.";
  const std::string options =
      ns + "PrintTypeTicketKey=2 " + ns + "PrintTypeUserNameTicketKey=alice " + ns +
      "PrintTypePasswordTicketKey=MTIzNA== " + ns + "DocumentNameTypeTicketKey=2 " + ns +
      "DocumentNameTicketKey=Report " + ns + "WMARKNameTicket=436f6e666964656e7469616c " + ns +
      "WMARKTypeTicket=0 " + ns + "WMARKOnlyFirstTicket=0 " + ns + "WMARKTextTicket=(CONFIDENTIAL) " + ns +
      "WMARKFontTicket=Helvetica-Bold " + ns + "WMARKFontSizeTicket=48 " + ns + "WMARKColorRTicket=1.0 " + ns +
      "WMARKColorGTicket=0.0 " + ns + "WMARKColorBTicket=0.0 " + ns + "WMARKDensityTicket=60 " + ns +
      "WMARKAngleTicket=45 " + ns + "WMARKOrientationTicket=1 " + ns + "WMARKPaperWidthTicket=595 " + ns +
      "WMARKPaperHeightTicket=842 " + ns + "WMARKWidthTicket=330 " + ns + "WMARKHeightTicket=48 " + ns +
      "WMARKhOffsetTicket=0 " + ns + "WMARKvOffsetTicket=0";
  JobSpec spec;
  spec.options = options;
  spec.postscript = zqtest::PageSaveDocument(3);
  spec.ppdPath = ZQ_SAMPLE_PPD;
  const auto r = zqtest::RunProgram(zqtest::BinPath("teld-job-filter"), spec);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto header = zqtest::HeaderLines(r.out);
  const std::vector<std::string> hold = {"@PJL SET HOLD=STORE\n", "@PJL SET HOLDTYPE=PRIVATE\n",
                                         "@PJL SET USERNAME=\"alice\"\r\n",
                                         "@PJL SET HOLDENCRYPTKEY=\"MTIzNA==\"\r\n",
                                         "@PJL SET JOBNAME=\"Report\"\r\n"};
  ASSERT_GE(header.size(), 3 + hold.size());
  EXPECT_EQ(std::vector<std::string>(header.begin() + 2, header.begin() + 2 + hold.size()), hold);
  const GsRun gs = Ghostscript(zqtest::PostScriptPart(r.out));
  EXPECT_EQ(gs.status, 0) << gs.stdoutText;
  ASSERT_EQ(gs.pages.size(), 3u);
  for (const auto& page : gs.pages) EXPECT_NE(page.find("CONFIDENTIAL"), std::string::npos);
}

}  // namespace
