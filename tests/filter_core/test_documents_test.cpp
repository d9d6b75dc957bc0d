// The documents that the page-count tests print are what they claim to
// be: made the same every time, and printed by Ghostscript and laid out by
// pstops with the pages their makers say, so a count the filter gets wrong
// is the filter's fault, not the document's.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "filter_harness.h"

namespace {

struct Row {
  std::string name;
  std::function<std::string()> make;
  int ghostscript;  // pages Ghostscript prints of the document
  int pstops;       // pages pstops lays out ("%%Pages:" of its trailer); -1: not asked
  int afterPstops;  // pages Ghostscript prints of pstops's output; -1: not asked
  size_t uels = 0;  // universal exit languages left in pstops's output
};

TEST(TestDocuments, GhostscriptAndPstopsCountThePagesTheirMakersSay) {
  using namespace zqtest;
  const Row rows[] = {
      {"an EPS logo whose hex data counts CR LF", [] { return EpsLogoHexDocument(10); }, 10, 10, 10},
      {"a hex section shorter than declared", [] { return ShortDataDocument(0); }, 3, 3, 3},
      {"ASCII lines fewer than declared", [] { return ShortDataDocument(1); }, 3, 3, 3},
      {"binary data ending where %%EndDocument begins", [] { return BinaryThenEndDocument(10); }, 10, 10, 10},
      {"pdftops -eps of a photo", [] { return PdftopsEps(0); }, 1, -1, -1},
      {"pdftops -eps of a scan", [] { return PdftopsEps(1); }, 1, -1, -1},
      {"pdftops -eps of text with a picture", [] { return PdftopsEps(2); }, 1, -1, -1},
      // No DSC: pstops lays the whole file out as one page.
      {"a loop of showpage procedures", [] { return ShowpageLoopDocument(20); }, 20, 1, 20},
      {"LaTeX through dvips -N with EPS pictures", [] { return DvipsDocument(10); }, 10, 1, 10},
      {"LaTeX through dvips, its pictures under a long path",
       [] { return DvipsDocument(3, true, std::string(130, 'd') + "/" + std::string(130, 'e')); }, 3, 3, 3},
      {"an EPS whose showpage pstops switches off", [] { return DisabledEps(); }, 1, 0, 0},
      // pstops drops the PJL header and end; a UEL inside the PostScript it passes.
      {"a Windows driver's print to file", [] { return WindowsPrintToFile(3); }, 3, 3, 3},
      {"a second job's start between pages 1 and 2", [] { return UelInsideDocument(3); }, 3, 3, 3, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string document = row.make();
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(row.make(), document) << "made differently the second time";
    EXPECT_EQ(GhostscriptPages(document), row.ghostscript);
    if (row.pstops < 0) continue;
    const std::string laidOut = Pstops(document);
    EXPECT_EQ(PstopsPages(laidOut), row.pstops);
    EXPECT_EQ(GhostscriptPages(laidOut), row.afterPstops);
    EXPECT_EQ(Count(laidOut, "\x1b%-12345X"), row.uels);
  }
}

}  // namespace
