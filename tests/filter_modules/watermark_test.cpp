// The text watermark's PostScript at the page hooks: what is drawn, where,
// in which colour, on which pages, and what is refused.
#include <gtest/gtest.h>

#include <cmath>

#include "core/passthrough.h"
#include "editions/ark/ark_profile.h"
#include "editions/kv29/kv29_profile.h"
#include "modules/modules.h"
#include "page_document.h"
#include "watermark_ticket.h"

namespace {

using zqtest::JobSpec;
using zqtest::PostScriptPart;
using zqtest::WatermarkTicket;

// Red at half density, 48-point Helvetica-Bold, a 200 x 50 box centred on
// a US Letter page.
const std::string kDraw =
    "pgsave restore /pgsave save store gsave\n1.00 0.50 0.50 setrgbcolor\n/Helvetica-Bold 48 selectfont\n"
    "206.00 371.00 moveto\n0 rotate\n(CONFIDENTIAL) show\ngrestore\n";

zqtest::JobResult RunJob(const std::string& options, const std::string& ps = zqtest::PageSaveDocument(2)) {
  return zqtest::RunDocument(options, ps);
}

// The document with the drawing before its first n page ends: nothing else
// is added, at the prolog or the page setup.
std::string DrawnBefore(std::string doc, int n, const std::string& pageEnd = "\nep\n",
                        const std::string& draw = kDraw) {
  for (size_t at = doc.find(pageEnd); at != std::string::npos && n-- > 0; at = doc.find(pageEnd, at + draw.size() + 1)) {
    doc.insert(at + 1, draw);
  }
  return doc;
}

// The document with page n's end where the filter cannot tell it from a
// string.
std::string HiddenOn(std::string doc, int page) {
  const std::string body = "(Body of page " + std::to_string(page) + ") show\n";
  doc.insert(doc.find(body) + body.size(), "(\n");
  return doc.insert(doc.find("ep\n", doc.find(body)) + 3, ") pop\n");
}

TEST(Watermark, EveryPage) {
  const std::string ps = PostScriptPart(RunJob(WatermarkTicket()).out);
  EXPECT_EQ(ps, DrawnBefore(zqtest::PageSaveDocument(2), 2));
  EXPECT_NE(ps.find("(Body of page 2) show\n" + kDraw + "ep\n"), std::string::npos);
}

TEST(Watermark, FirstPageOnly) {
  const std::string doc = zqtest::PageSaveDocument(3);
  const std::string ps = PostScriptPart(RunJob(WatermarkTicket({{"WMARKOnlyFirstTicket", "1"}}), doc).out);
  EXPECT_EQ(ps, DrawnBefore(doc, 1)) << ps;
}

TEST(Watermark, PageEndOfTheOtherProcSet) {
  const std::string doc =
      "%!PS\n%%BeginProlog\n/bp { /pm save def } bind def\n/endp { pm restore showpage } bind def\n%%EndProlog\n"
      "bp\nendp\n";
  const std::string draw = "pm restore /pm save store gsave" + kDraw.substr(kDraw.find('\n'));
  EXPECT_EQ(PostScriptPart(RunJob(WatermarkTicket(), doc).out), DrawnBefore(doc, 1, "\nendp\n", draw));
}

TEST(Watermark, ASaveSplitBetweenReadBlocksIsFound) {
  constexpr size_t kBlock = zqf::kReadBlock;
  const std::string doc = zqtest::PageSaveDocument(1);
  const std::string save = "/pgsave save def";
  // On a line of its own, and inside a line too long to be held back whole.
  for (const std::string& indent : {std::string(), std::string(300, ' ')}) {
    std::string indented = doc;
    indented.insert(indented.find("/bp {"), indent);
    const size_t at = indented.find(save);
    for (size_t cut = 0; cut <= save.size() + 1; ++cut) {
      // A comment line before the prolog moves the read block's end to
      // "cut" bytes into the save.
      const size_t head = indented.find('\n') + 1;
      const std::string filler = "%" + std::string(kBlock - at - cut - 2, 'f') + "\n";
      const std::string moved = std::string(indented).insert(head, filler);
      ASSERT_EQ(moved.find(save), kBlock - cut);
      const std::string ps = PostScriptPart(RunJob(WatermarkTicket(), moved).out);
      EXPECT_EQ(zqtest::Occurrences(ps, kDraw), 1u) << "indent " << indent.size() << ", cut " << cut;
    }
  }
}

// pstops places several pages on a sheet: the log counts the pages that
// went without, not the sheets, and not the empty places pstops fills the
// last sheet with; a watermark for the first page only is drawn on the
// first page placed, or on none.
TEST(Watermark, PagesPlacedOnASheetAreCountedAsPages) {
  const std::string hidden = HiddenOn(zqtest::PageSaveDocument(5), 3);
  // Page 3 begins with a showpage, which prints nothing where pstops turned
  // it off: a page all the same, not pstops's filling of a sheet.
  std::string showpageFirst = hidden;
  showpageFirst.insert(showpageFirst.find("bp\n%%EndPageSetup", showpageFirst.find("%%Page: 3 3")), "showpage\n");
  // A job cut short in its last page, before its page end.
  std::string cutShort = zqtest::Pstops(zqtest::PageSaveDocument(5), "number-up=2");
  cutShort.erase(cutShort.find("\n", cutShort.find("(Body of page 5) show")) + 1);
  // pstops's lines of an N-up sheet inside an embedded document of the
  // first page are that document's.
  std::string sheetInside = zqtest::PageSaveDocument(3);
  sheetInside.insert(sheetInside.find("(Body of page 1) show\n") + 22,
                     "%%BeginDocument: sheet.ps\nuserdict/ESPsave save put\nuserdict/ESPsave get restore\n"
                     "userdict/ESPsave save put\nuserdict/ESPsave get restore\n%%EndDocument\n");
  const std::string all = WatermarkTicket(), first = WatermarkTicket({{"WMARKOnlyFirstTicket", "1"}});
  const char* const onOneOfFive = "WARNING: Watermark not printed on 1 of 5 pages";
  const char* const notFirst = "WARNING: Watermark not printed: it is for the first page";
  const struct {
    std::string options, postscript;
    size_t drawn;
    const char* log;  // nullptr: nothing to say
  } cases[] = {
      {all, zqtest::Pstops(zqtest::PageSaveDocument(5), "number-up=2"), 5, nullptr},
      {all, zqtest::Pstops(hidden, "number-up=2"), 4, onOneOfFive},
      {all, zqtest::Pstops(hidden, "number-up=4 page-border=double"), 4, onOneOfFive},
      {all, zqtest::Pstops(hidden, ""), 4, onOneOfFive},
      {all, zqtest::Pstops(HiddenOn(zqtest::PageSaveDocument(5), 5), "number-up=2"), 4, onOneOfFive},
      {all, zqtest::Pstops(showpageFirst, "number-up=2"), 4, onOneOfFive},
      {all, cutShort, 4, onOneOfFive},
      {first, zqtest::Pstops(zqtest::PageSaveDocument(5), "number-up=2"), 1, nullptr},
      {first, zqtest::Pstops(HiddenOn(zqtest::PageSaveDocument(5), 1), "number-up=2"), 0, notFirst},
      {first, sheetInside, 1, nullptr},
  };
  for (const auto& c : cases) {
    const auto r = zqtest::RunDocument(c.options, c.postscript);
    const std::string ps = PostScriptPart(r.out);
    EXPECT_EQ(zqtest::Occurrences(ps, "(CONFIDENTIAL) show"), c.drawn) << c.postscript;
    // The first page's drawing comes before the second page.
    if (c.options == first && c.drawn > 0) {
      EXPECT_LT(ps.find("(CONFIDENTIAL) show"), ps.find("(Body of page 2)")) << ps;
    }
    EXPECT_EQ(r.err.find(c.log != nullptr ? c.log : "Watermark") != std::string::npos, c.log != nullptr) << r.err;
  }
}

// A document whose lines end with CR (classic Mac files) or CR LF
// (Windows) gets the watermarks, the page log and the job log of its LF
// twin, straight and as pstops lays it out (one page end hidden, so the
// log has something to say).
TEST(Watermark, EveryKindOfLineEndDrawsAsLineFeeds) {
  const std::string hidden = HiddenOn(zqtest::PageSaveDocument(4), 2);
  for (const std::string& lf : {hidden, zqtest::Pstops(hidden, "number-up=2")}) {
    const auto twin = zqtest::RunDocument(WatermarkTicket(), lf);
    const size_t drawn = zqtest::Occurrences(PostScriptPart(twin.out), "(CONFIDENTIAL) show");
    ASSERT_GE(drawn, 3u);
    for (const std::string eol : {"\r", "\r\n"}) {
      const auto r = zqtest::RunDocument(WatermarkTicket(), zqtest::WithLineEnds(lf, eol));
      EXPECT_EQ(zqtest::Occurrences(PostScriptPart(r.out), "(CONFIDENTIAL) show"), drawn) << eol.size() << lf;
      EXPECT_EQ(r.err, twin.err) << eol.size() << lf;
      EXPECT_EQ(r.status, twin.status);
    }
  }
}

TEST(Watermark, ColourAngleAndPosition) {
  const std::string ps = PostScriptPart(RunJob(WatermarkTicket({{"WMARKColorRTicket", "0.2"},
                                                                {"WMARKColorGTicket", "0.4"},
                                                                {"WMARKColorBTicket", "1"},
                                                                {"WMARKDensityTicket", "100"},
                                                                {"WMARKAngleTicket", "90"},
                                                                {"WMARKhOffsetTicket", "10.00"},
                                                                {"WMARKvOffsetTicket", "-20.00"},
                                                                {"WMARKTextTicket", "<82a082a2>"}}))
                                            .out);
  // At 90 degrees the box stands upright: x = 306 + 25 + 10, y = 396 - 100 - 20.
  EXPECT_NE(ps.find("0.20 0.40 1.00 setrgbcolor\n/Helvetica-Bold 48 selectfont\n341.00 276.00 moveto\n"
                    "90 rotate\n<82a082a2> show\n"),
            std::string::npos)
      << ps;
}

TEST(Watermark, PositionByQuadrantAndOrientation) {
  zqf::WatermarkState wm;
  wm.orientation = 1;
  wm.paperWidth = 612;
  wm.paperHeight = 792;
  wm.width = 200;
  wm.height = 50;
  const auto at = [&](int angle, int orientation = 1) {
    wm.angle = angle;
    wm.orientation = orientation;
    float x = 0, y = 0;
    zqf::GetWatermarkPostion(wm, x, y);
    return std::pair<int, int>(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  };
  EXPECT_EQ(at(0), std::make_pair(206, 371));
  EXPECT_EQ(at(180), std::make_pair(406, 421));
  EXPECT_EQ(at(270), std::make_pair(281, 496));
  EXPECT_EQ(at(360), std::make_pair(206, 371));
  EXPECT_EQ(at(0, 2), std::make_pair(296, 281));  // landscape: the page turned
  EXPECT_EQ(at(-30), std::make_pair(0, 0));       // no angle the dialog writes
  EXPECT_EQ(at(0, 7), std::make_pair(-100, -25));  // unknown orientation: from the origin
}

TEST(Watermark, OnlyTextWatermarksAreDrawn) {
  const std::string doc = zqtest::PageSaveDocument(2);
  EXPECT_EQ(PostScriptPart(RunJob(WatermarkTicket({{"WMARKTypeTicket", "1"}})).out), doc);
  EXPECT_EQ(PostScriptPart(RunJob(WatermarkTicket({{"WMARKNameTicket", ""}})).out), doc);
  EXPECT_EQ(PostScriptPart(RunJob("").out), doc);
}

TEST(Watermark, AChosenWatermarkThatIsNotPrintedIsSaidInTheJobLog) {
  // Pages that end in "showpage" only, as Linux programs make them.
  const std::string showpageOnly = "%!PS\n%%BeginProlog\n%%EndProlog\n%%Page: 1 1\n(x) show\nshowpage\n%%EOF\n";
  const std::string pages = zqtest::PageSaveDocument(2);
  // Page ends of the job's own making: "ep" restores no pgsave, "endp" no
  // pm (the names, but no save kept under them).
  const std::string ownPageEnds =
      "%!PS\n%%BeginProlog\n/bp { gsave } bind def\n/ep { grestore showpage } bind def\n/endp /ep load def\n"
      "/pgsaved save def /pm 0 def % /pgsave\n(/pm) pop\n%%EndProlog\n%%Page: 1 1\nbp\nep\n%%Page: 2 2\nbp\n"
      "endp\n%%EOF\n";
  // A save made in the first page's setup is seen; one on a later page is
  // not looked for.
  std::string pageSetup = zqtest::PageSaveDocument(2);
  pageSetup.replace(pageSetup.find("/bp { /pgsave save def }"), 24, "/bp { pgsave pop }");
  const std::string definedInPage = std::string(pageSetup).insert(pageSetup.find("bp\n%%EndPageSetup"), "/pgsave save def\n");
  const std::string definedLate =
      std::string(pageSetup).insert(pageSetup.find("bp\n%%EndPageSetup", pageSetup.find("%%Page: 2")), "/pgsave save def\n");
  // Saves named where the program does not make them: in a comment, a
  // string, a data section, under a longer name, or as another operator.
  const auto saveNamedIn = [&](const std::string& text) {
    return std::string(ownPageEnds).insert(ownPageEnds.find("%%EndProlog"), text + "\n");
  };
  // ... or in a page's data section of a DSC document (pstops copies it
  // unread).
  std::string savedInPageData = "%!PS-Adobe-3.0" + ownPageEnds.substr(4);
  savedInPageData.insert(savedInPageData.find("%%Page: 1 1\n") + 12,
                         "%%BeginData: 17 Binary Bytes\n/pgsave save def\n%%EndData\n");
  // Page procedures written over several lines, "ep" before "bp".
  const std::string linesOfTheirOwn = zqtest::PageSaveDocument(2, false, true);
  // A save made after the first page end, where no page comment follows,
  // and after a first page whose page end is in a procedure.
  const std::string afterPageEnd = "%!PS\n/bp { } def\n/ep { showpage } def\nbp\nep\n/pgsave save def\nbp\nep\n";
  const std::string afterPage =
      "%!PS-Adobe-3.0\n/bp { } def\n/ep { showpage } def\n%%Page: 1 1\nbp\n{ ep } exec\n%%Page: 2 2\n/pgsave save def\nbp\nep\n";
  // Every page end where the filter cannot tell it from a string: the
  // one of page 1 is followed by no closing of its page.
  const std::string hiddenEnds = "%!PS-Adobe-3.0\n%%BeginProlog\n/bp { /pgsave save def } bind def\n"
                                 "/ep { pgsave restore showpage } bind def\n%%EndProlog\n%%Page: 1 1\nbp\n(\nep\n) pop\n";
  // ... and one taken for part of a string in an embedded document.
  const std::string hiddenInDocument = "%!PS-Adobe-3.0\n%%BeginProlog\n/bp { /pgsave save def } bind def\n"
                                       "/ep { pgsave restore showpage } bind def\n%%EndProlog\n%%Page: 1 1\nbp\n"
                                       "%%BeginDocument: note.ps\n(\nep\n) pop\n%%EndDocument\n";
  // Page ends written with blanks beside them, one to a page: the log
  // names the first as it stands, a tab as "\t"; page ends also hidden in
  // strings are said first.
  const auto withEnds = [&](const std::vector<std::string>& ends) {
    std::string doc = pages;
    size_t at = 0;
    for (const std::string& end : ends) {
      at = doc.find("\nep\n", at);
      doc.replace(at + 1, 2, end);
      at += end.size() + 1;
    }
    return doc;
  };
  // Page procedures defined in the first page, after a line long enough
  // to be read 64 bytes at a time.
  const std::string procedures = "/bp { /pgsave save def } bind def\n/ep { pgsave restore showpage } bind def\n";
  std::string inFirstPage = pages;
  inFirstPage.erase(inFirstPage.find(procedures), procedures.size());
  inFirstPage.insert(inFirstPage.find("bp\n%%EndPageSetup"), "0 0 moveto " + std::string(100, ' ') + "1 1 rlineto\n" + procedures);
  // For the first page only: the first page's end hidden, or another's.
  const auto hiddenOn = [](int page) { return HiddenOn(zqtest::PageSaveDocument(3), page); };
  const std::string firstOnly = WatermarkTicket({{"WMARKOnlyFirstTicket", "1"}});
  const std::string ark = zqtest::ArkWatermarkTicket();
  struct Case {
    const zqf::EditionProfile& edition;
    std::string options, document;
    const char* reason;  // nullptr: nothing to say
    int drawn;
  };
  const Case cases[] = {
      {zqf::TeldProfile(), WatermarkTicket(), pages, nullptr, 2},
      {zqf::TeldProfile(), WatermarkTicket(), showpageOnly, "no \"ep\" or \"endp\" page ends", 0},
      {zqf::ArkProfile(), ark, showpageOnly, "no \"ep\" or \"endp\" page ends", 0},
      {zqf::TeldProfile(), WatermarkTicket(), ownPageEnds, "page ends are its own", 0},
      {zqf::ArkProfile(), ark, ownPageEnds, "page ends are its own", 0},
      {zqf::TeldProfile(), WatermarkTicket(), definedInPage, nullptr, 2},
      {zqf::TeldProfile(), WatermarkTicket(), definedLate, "page ends are its own", 0},
      {zqf::TeldProfile(), WatermarkTicket(), afterPageEnd, "page ends are its own", 0},
      {zqf::TeldProfile(), WatermarkTicket(), afterPage, "page ends are its own", 0},
      {zqf::TeldProfile(), WatermarkTicket(), linesOfTheirOwn, nullptr, 2},
      {zqf::TeldProfile(), WatermarkTicket(), hiddenEnds, "where the filter cannot tell them", 0},
      {zqf::TeldProfile(), WatermarkTicket(), hiddenInDocument, "where the filter cannot tell them", 0},
      {zqf::TeldProfile(), WatermarkTicket(), withEnds({"ep ", "ep "}),
       "page ends are written \"ep \", with blanks beside them", 0},
      {zqf::TeldProfile(), WatermarkTicket(), withEnds({"\tep", "ep\t"}), "page ends are written \"\\tep\"", 0},
      {zqf::TeldProfile(), WatermarkTicket(), withEnds({" ep", "ep "}), "page ends are written \" ep\"", 0},
      {zqf::TeldProfile(), WatermarkTicket(), withEnds({"(\nep\n) pop", "ep "}), "where the filter cannot tell them",
       0},
      {zqf::TeldProfile(), WatermarkTicket(), inFirstPage, nullptr, 2},
      {zqf::TeldProfile(), firstOnly, hiddenOn(2), nullptr, 1},
      {zqf::TeldProfile(), firstOnly, hiddenOn(1), "it is for the first page", 0},
      {zqf::ArkProfile(), ark, linesOfTheirOwn, nullptr, 2},
      {zqf::TeldProfile(), WatermarkTicket(), saveNamedIn("% /pgsave save def"), "page ends are its own", 0},
      {zqf::TeldProfile(), WatermarkTicket(), saveNamedIn("(/pgsave save def) pop"), "page ends are its own", 0},
      {zqf::TeldProfile(), WatermarkTicket(), savedInPageData, "page ends are its own", 0},
      {zqf::TeldProfile(), WatermarkTicket(), saveNamedIn("/pgsavesave save def"), "page ends are its own", 0},
      {zqf::TeldProfile(), WatermarkTicket(), saveNamedIn("/pgsave savex def"), "page ends are its own", 0},
      {zqf::TeldProfile(), WatermarkTicket({{"WMARKTypeTicket", "1"}}), pages, "picture watermarks", 0},
      {zqf::TeldProfile(), WatermarkTicket({{"WMARKNameTicket", ""}}), showpageOnly, nullptr, 0},
      {zqf::Kv29Profile(), WatermarkTicket(), pages, "does not print watermarks", 0},
      {zqf::Kv29Profile(), "", pages, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition.name) + " " + (c.reason != nullptr ? c.reason : "drawn or none") + "\n" +
                 c.document);
    zqtest::JobSpec spec;
    spec.options = c.options;
    spec.postscript = c.document;
    const auto r = zqtest::RunInProcess(c.edition, spec);
    EXPECT_EQ(r.status, 0);
    const std::string ps = PostScriptPart(r.out);
    EXPECT_EQ(zqtest::Occurrences(ps, "(CONFIDENTIAL) show"), static_cast<size_t>(c.drawn)) << ps;
    // What is not drawn on leaves the job as it came.
    if (c.drawn == 0) {
      EXPECT_EQ(ps, c.document);
    }
    if (c.reason != nullptr) {
      EXPECT_NE(r.err.find("WARNING: Watermark not printed: "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err.find("Watermark"), std::string::npos) << r.err;
    }
  }
}

TEST(Watermark, LiteralsThatWouldBreakTheJobAreRefused) {
  const std::string doc = zqtest::PageSaveDocument(2);
  // Each of these leaves the job as it was, with a warning; the job prints.
  const std::map<std::string, std::string> refused[] = {
      {{"WMARKTextTicket", "(CONFIDENTIAL"}},               // cut short
      {{"WMARKTextTicket", "(A) show erasepage (B)"}},     // more than one literal
      {{"WMARKTextTicket", "CONFIDENTIAL"}},                // not a literal
      {{"WMARKTextTicket", "<82a0zz>"}},                    // not hex
      {{"WMARKTextTicket", "<<>>"}},                        // a dictionary
      {{"WMARKTextTicket", "/40/65/4/41"}},                 // (A^D): a control byte
      {{"WMARKTextTicket", "(" + std::string(300, 'W') + ")"}},  // longer than the record
      {{"WMARKFontTicket", ""}},
      {{"WMARKFontTicket", "Helvetica) pop (x"}},
      {{"WMARKColorRTicket", "nan"}},
      // Font sizes the watermark window refuses (it takes 7 to 600).
      {{"WMARKFontSizeTicket", "0"}},
      {{"WMARKFontSizeTicket", ""}},
      {{"WMARKFontSizeTicket", "large"}},
      {{"WMARKFontSizeTicket", "nan"}},
      {{"WMARKFontSizeTicket", "inf"}},
      {{"WMARKFontSizeTicket", "6.9"}},
      {{"WMARKFontSizeTicket", "601"}},
      {{"WMARKFontSizeTicket", "-48"}},
      {{"WMARKFontSizeTicket", "12abc"}},
      {{"WMARKFontSizeTicket", "12e1"}},
  };
  for (const auto& change : refused) {
    const auto r = RunJob(WatermarkTicket(change));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(PostScriptPart(r.out), doc) << change.begin()->second;
    EXPECT_NE(r.err.find("WARNING: Watermark"), std::string::npos) << change.begin()->second;
  }
  EXPECT_NE(RunJob(WatermarkTicket({{"WMARKFontSizeTicket", "0"}})).err.find("WARNING: Watermark font size is not a "
                                                                            "number from 7 to 600; watermark left out"),
            std::string::npos);
  // The window's own limits, and its "%f" form, are drawn.
  for (const char* size : {"7", "600", "72.000000"}) {
    const std::string ps = PostScriptPart(RunJob(WatermarkTicket({{"WMARKFontSizeTicket", size}})).out);
    EXPECT_NE(ps.find("/Helvetica-Bold " + std::to_string(std::atoi(size)) + " selectfont\n"), std::string::npos) << size;
  }
  // Escaped parentheses and an escaped backslash are part of a good literal.
  const auto r = RunJob(WatermarkTicket({{"WMARKTextTicket", "/40/65/92/40/98/92/41/92/92/99/41"}}));
  EXPECT_NE(PostScriptPart(r.out).find("(A\\(b\\)\\\\c) show\n"), std::string::npos);
}

TEST(Watermark, LiteralCheck) {
  EXPECT_TRUE(zqf::IsPostScriptStringLiteral("()"));
  EXPECT_TRUE(zqf::IsPostScriptStringLiteral("(a(b)c)"));
  EXPECT_TRUE(zqf::IsPostScriptStringLiteral("(\x82\xa0)"));  // Shift-JIS bytes as they come
  EXPECT_FALSE(zqf::IsPostScriptStringLiteral("(a(b)"));
  EXPECT_FALSE(zqf::IsPostScriptStringLiteral("(a\\)"));
  EXPECT_FALSE(zqf::IsPostScriptStringLiteral("(a)(b)"));
  EXPECT_TRUE(zqf::IsPostScriptStringLiteral("<>"));
  EXPECT_FALSE(zqf::IsPostScriptStringLiteral("<"));
  EXPECT_TRUE(zqf::IsPostScriptFontName("Ryumin-Light-83pv-RKSJ-H"));
  EXPECT_FALSE(zqf::IsPostScriptFontName("Times Roman"));
  EXPECT_FALSE(zqf::IsPostScriptFontName("/Times"));
}

}  // namespace
