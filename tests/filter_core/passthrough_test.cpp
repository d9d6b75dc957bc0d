// The line pass-through: the PostScript reaches the device byte for byte,
// with the modules' snippets at the hook events of the lines that equal a
// token, page logging, cancellation at a page end, and the closing 0x04.
// A marker module writes "%%EVENT <event> page <page>" at every event.
#include <gtest/gtest.h>

#include <sstream>

#include "core/passthrough.h"
#include "core_test_support.h"
#include "filter_harness.h"

namespace {

using coretest::Marker;
using zqtest::JobSpec;

constexpr size_t kBlock = zqf::kReadBlock;

zqtest::JobResult Pass(const std::string& ps, const std::string& copies = "1", bool useStdin = false,
                       bool throughPipe = false) {
  JobSpec spec;
  spec.postscript = ps;
  spec.copies = copies;
  spec.useStdin = useStdin || throughPipe;
  spec.throughPipe = throughPipe;
  return zqtest::RunInProcess(coretest::MarkerProfile(), spec);
}

// The whole job stream without a PPD: header, PostScript, trailer.
std::string Stream(const std::string& psOut, bool eot = true) {
  return coretest::kUel + "@PJL JOB MODE=PRINTER\r\n" + coretest::kEnterPs + psOut + (eot ? "\x04" : "") +
         coretest::kTrailer;
}

TEST(PassThrough, EventsAtTheirLines) {
  const std::string in =
      "%!PS-Adobe-3.0\n%%BeginProlog\n/bp { gsave } bind def\n%%EndProlog\n%%EndProlog\n"
      "userdict/setpagedevice{pop}bind put\n%%BeginSetup\n%%EndSetup\n"
      "%%Page: 1 1\n%%BeginPageSetup\n%%EndPageSetup\nbp\n(one) show\nep\n"
      "%%Page: 2 2\nbp\nendp\nshowpage\n ep\nep \n bp\n%%EndSetup \n\tep\n%%EOF\n";
  const std::string out =
      "%!PS-Adobe-3.0\n%%BeginProlog\n" + Marker(13, 0) + "/bp { gsave } bind def\n" + Marker(14, 0) +
      "%%EndProlog\n%%EndProlog\n" + Marker(21, 0) + "userdict/setpagedevice{pop}bind put\n%%BeginSetup\n" +
      Marker(16, 0) + "%%EndSetup\n" + "%%Page: 1 1\n%%BeginPageSetup\n%%EndPageSetup\n" + Marker(24, 0) + "bp\n" +
      Marker(23, 0) + "(one) show\n" + Marker(27, 1) + "ep\n" + "%%Page: 2 2\nbp\n" + Marker(23, 1) +
      Marker(28, 2) + "endp\nshowpage\n ep\nep \n bp\n%%EndSetup \n\tep\n%%EOF\n";
  const auto r = Pass(in);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Stream(out));
}

TEST(PassThrough, CarriageReturnLineEnds) {
  for (const std::string eol : {"\r", "\r\n"}) {
    const std::string in = "%!PS" + eol + "%%EndProlog" + eol + "bp" + eol + "x" + eol + "ep" + eol + "%%EOF" + eol;
    // An event after a line comes right after its first line-end byte.
    const std::string out = "%!PS" + eol + Marker(14, 0) + "%%EndProlog" + eol + "bp\r" + Marker(23, 0) +
                            eol.substr(1) + "x" + eol + Marker(27, 1) + "ep" + eol + "%%EOF" + eol;
    const auto r = Pass(in);
    EXPECT_EQ(r.out, Stream(out)) << (eol.size() == 1 ? "CR" : "CRLF");
  }
}

TEST(PassThrough, LastFragmentWithoutLineEndIsKeptButIsNoToken) {
  EXPECT_EQ(Pass("%!PS\nbp\nshowpage").out, Stream("%!PS\nbp\n" + Marker(23, 0) + "showpage"));
  EXPECT_EQ(Pass("%!PS\nep").out, Stream("%!PS\nep"));
  EXPECT_EQ(Pass("").out, Stream(""));
  EXPECT_EQ(Pass("\n\n").out, Stream("\n\n"));
}

TEST(PassThrough, StandardInput) {
  const auto r = Pass("%!PS\nbp\nep\n", "1", /*useStdin=*/true);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Stream("%!PS\nbp\n" + Marker(23, 0) + Marker(27, 1) + "ep\n"));
}

TEST(PassThrough, TailOfAnOverlongLineIsNoPageEnd) {
  // pstops reads a long line on in lines of 8190 bytes: its tail ("ep")
  // may stand alone in one, and is still no page end.
  for (size_t length : {size_t{36}, size_t{8065}, size_t{8190}, size_t{8192}, size_t{16380}, 3 * kBlock + 17}) {
    const std::string in = "%!PS\n" + std::string(length, 'x') + "ep\nep\n";
    const auto r = Pass(in);
    EXPECT_TRUE(coretest::SameBytes(r.out, Stream("%!PS\n" + std::string(length, 'x') + "ep\n" + Marker(27, 1) + "ep\n")))
        << length;
  }
  // The same when the long line begins right before a block boundary.
  const std::string head = "%!PS\n" + std::string(kBlock - 5 - 20, '%') + "\n";
  const std::string in = head + std::string(40, 'y') + "ep\nep\n";
  EXPECT_TRUE(coretest::SameBytes(Pass(in).out, Stream(head + std::string(40, 'y') + "ep\n" + Marker(27, 1) + "ep\n")));
}

// A token whose line begins at kBlock + offset, after filler of short lines
// or after one long line, with each kind of line end.
struct Straddle {
  std::string token;
  std::string marker;
  bool after;  // the event follows the line
};

TEST(PassThrough, TokensAcrossReadBlocks) {
  const Straddle tokens[] = {
      {"ep", Marker(27, 1), false},
      {"%%EndProlog", Marker(14, 0), false},
      {"userdict/setpagedevice{pop}bind put", Marker(21, 0), false},
      {"%%BeginProlog", Marker(13, 0), true},
  };
  for (const auto& t : tokens) {
    for (int offset : {-3, -2, -1, 0, 1}) {
      for (const std::string eol : {"\n", "\r\n", "\r"}) {
        for (bool longFiller : {false, true}) {
          const size_t start = static_cast<size_t>(static_cast<long>(kBlock) + offset);
          std::string in = "%!PS\n";
          if (longFiller) {
            in += std::string(start - in.size() - 1, 'f') + "\n";
          } else {
            while (start - in.size() > 80) in += "% " + std::string(61, 'f') + "\n";
            in += std::string(start - in.size() - 1, 'g') + "\n";
          }
          ASSERT_EQ(in.size(), start);
          in += t.token + eol + "%%EOF" + eol;
          std::string out = in;
          out.insert(t.after ? start + t.token.size() + 1 : start, t.marker);
          // A file is read where it lies, a pipe in reads: blocks alike.
          for (bool pipe : {false, true}) {
            const auto r = Pass(in, "1", false, pipe);
            ASSERT_TRUE(coretest::SameBytes(r.out, Stream(out)))
                << t.token << " at block offset " << offset << " eol size " << eol.size()
                << (longFiller ? " after a long line" : "") << (pipe ? " through a pipe" : "");
          }
        }
      }
    }
  }
}

// A page end taken for part of a string waits for the next line, which
// closes its page: its CR LF reaches the device as it came, in order, with
// the page end's event before it, wherever the reads fall.
TEST(PassThrough, AHeldPageEndKeepsItsCrLfAcrossReadBlocks) {
  const std::string head = "%!PS-Adobe-3.0\n%%Page: 1 1\nbp\n(\n";
  for (int offset : {-4, -3}) {  // where "ep" begins, from the block's end: CR LF last, or split
    const size_t start = static_cast<size_t>(static_cast<long>(kBlock) + offset);
    std::string in = head;
    while (start - in.size() > 80) in += std::string(70, 's') + "\n";
    in += std::string(start - in.size() - 1, 's') + "\n";
    in += "ep\r\n%%PageTrailer\r\n%%EOF\r\n";
    std::string out = in;
    out.insert(start, Marker(27, 1));
    out.insert(head.size() - 2, Marker(23, 0));
    EXPECT_TRUE(coretest::SameBytes(Pass(in).out, Stream(out))) << "offset " << offset;
  }
}

TEST(PassThrough, ShortLinesAcrossReadBlocksAreCopiedOnce) {
  // A short line split by the block boundary is one line: written once,
  // and "123456789ep" is no page end.
  for (const std::string line : {"123456789ep", "(text) show", "x"}) {
    for (size_t before = 1; before <= line.size(); ++before) {
      const std::string head = "%!PS\n" + std::string(kBlock - 5 - 1 - before, 'h') + "\n";
      const std::string in = head + line + "\nep\n";
      const std::string out = head + line + "\n" + Marker(27, 1) + "ep\n";
      EXPECT_TRUE(coretest::SameBytes(Pass(in).out, Stream(out))) << line << " split after " << before;
    }
  }
}

TEST(PassThrough, PageLinesFromTheEmulated107On) {
  const std::string in = zqtest::SamplePostScript(2) + "bp\nendp\n";
  {
    coretest::ScopedOsRelease os("11.0.0");
    const auto r = Pass(in, "3");
    EXPECT_EQ(r.err, zqtest::kNoPpdWarning + "PAGE:1 3\nPAGE:2 3\n");
  }
  {
    coretest::ScopedOsRelease os("10.8.0");
    const auto r = Pass(in, "3");
    EXPECT_EQ(r.err, zqtest::kNoPpdWarning);
    EXPECT_EQ(r.status, 0);
  }
  // A line end in the copies cannot start a log line of its own.
  const auto r = Pass("bp\nep\n", "2\nERROR: fake");
  EXPECT_EQ(r.err, zqtest::kNoPpdWarning + "PAGE:1 2ERROR: fake\n");
}

// The events raised ("<event>/<page>") and the pages logged, with the
// bytes passed on unchanged around the markers.
struct Raised {
  std::string events;
  int pages = 0;
};

Raised RaisedBy(const std::string& in) {
  const auto r = Pass(in);
  std::string out = r.out, events;
  for (size_t at = out.find("%%EVENT "); at != std::string::npos; at = out.find("%%EVENT ", at)) {
    const size_t end = out.find('\n', at) + 1;
    std::istringstream words(out.substr(at, end - at));
    std::string mark, page;
    int event = 0, number = 0;
    words >> mark >> event >> page >> number;
    events += (events.empty() ? "" : " ") + std::to_string(event) + "/" + std::to_string(number);
    out.erase(at, end - at);
  }
  EXPECT_TRUE(coretest::SameBytes(out, Stream(in)));
  return {events, static_cast<int>(coretest::Count(r.err, "PAGE:"))};
}

// A line that begins inside a procedure body, a string, a hex or ASCII85
// string or a data section is no token, whatever it says; the scanner finds
// its way back to the program's code after data it took for a string or a
// procedure, at the latest at the next page comment of a DSC document,
// which begins a page wherever it stands (as pstops, which writes them,
// reads it). A document that logs no page logs one, as pstops counts it.
TEST(PassThrough, OnlyTheProgramsOwnLinesAreTokensAndPages) {
  const std::string dsc = "%!PS-Adobe-3.0\n";
  const std::string longString = "(" + std::string(70000, 'x') + "\nep\n)\nep\n";
  std::string escaped = "(";
  for (int i = 0; i < 60000; ++i) escaped += "\\101";
  escaped += "\nep\n) pop\n";
  const struct {
    const char* name;
    std::string in;
    Raised raised;
  } cases[] = {
      {"procedure bodies", "/ep {\ngsave\nshowpage\n} def\n/p {\n{\nbp\n}\n%%EndSetup\n} def\nbp\nep\n",
       {"23/0 27/1", 1}},
      {"nested, escaped and continued strings",
       "(one (two\nep\n) three \\)\nendp\n\\\\) pop (\\\nshowpage\n) pop\nep\n", {"27/1", 1}},
      {"a hex string", "<41 42\nep\n43>\nep\n", {"27/1", 1}},
      {"a dictionary is no string", "<<\n/A 1\n>>\nep\n", {"27/1", 1}},
      {"an ASCII85 string", "<~9jqo^BlbD-BleB1\nep\nDJ+*+F(f,q~>\nep\n", {"27/1", 1}},
      {"a comment opens nothing", "% ( {\nep\n% <\nendp\n", {"27/1 28/2", 2}},
      {"a prolog comment in a string", "(\n%%EndProlog\n%%BeginProlog\n)\n%%EndProlog\n", {"14/0", 1}},
      {"a data section of bytes", dsc + "%%Page: 1 1\n%%BeginData: 12 Binary Bytes\nep\n(((\nendp\n%%EndData\nep\n",
       {"27/1", 1}},
      // Hex and ASCII data are lines like any other, as pstops reads them.
      {"a data section of lines", dsc + "%%Page: 1 1\n%%BeginData: 2 ASCII Lines\r\nep\r\n%%EndData\r\n", {"27/1", 1}},
      {"binary data", dsc + "%%Page: 1 1\n%%BeginBinary: 5\n(\nep\n%%EndBinary\nep\n", {"27/1", 1}},
      {"a data section in a string is none", "(\n%%BeginData: 100\n) pop\nep\n", {"27/1", 1}},
      {"a closing brace that closes nothing", "}\n} {\n}\nep\n", {"27/1", 1}},
      {"a character no hex string holds", "<4142 zz\nep\n", {"27/1", 1}},
      // Data the program reads from the file costs at most the hook lines
      // of its own page; a page end right before the page's closing ends
      // it whatever the scanner took the bytes before for.
      {"ASCII85 data read from the file",
       dsc + "%%Page: 1 1\ncurrentfile /ASCII85Decode filter pop\n!!(E'%<\nep\n~>\nep\n%%Page: 2 2\nbp\nep\n",
       {"27/1 23/1 27/2", 2}},
      {"image bytes that open a procedure",
       dsc + "%%Page: 1 1\ncurrentfile 1 string readstring\n{pop pop\nep\n%%Page: 2 2\n{\nep\n}\nep\n",
       {"27/1 27/2", 2}},
      {"a string is not ended by an ASCII85 end", "(List ~> Option {) show\nep\n", {"27/1", 1}},
      {"an embedded document ends at the top level",
       "%%BeginDocument: a.eps\n(\n%%EndDocument\nep\n%%BeginDocument: b.eps\n%%Page: 1 1\nep\n", {"27/1 27/2", 1}},
      // A string is one to its end, however long, as Ghostscript reads it.
      {"a long string", longString, {"27/1", 1}},
      // The same in a page, where nothing but the page ends is looked for.
      {"a long string in a page", dsc + "%%Page: 1 1\n" + longString, {"27/1", 1}},
      {"a dictionary in a page", dsc + "%%Page: 1 1\n" + std::string(70, ' ') + "<<~\nep\n", {"27/1", 1}},
      {"a string of escapes", escaped, {"", 1}},
      {"a page comment in a string",
       dsc + "%%Page: 1 1\n(\n%%Page: 2 2\n) pop\nshowpage\n%%Page: 3 3\nshowpage\n", {"", 3}},
      // pstops's lines around each page it places on an N-up sheet are its
      // own, at the top level, whatever the page before them held.
      {"pages placed on a sheet",
       dsc + "%%Page: 1 1\nuserdict/ESPsave save put\nbp\n(\nep\nuserdict/ESPsave get restore\n"
             "userdict/ESPsave save put\nbp\nep\nuserdict/ESPsave get restore\n",
       {"23/0 27/1 23/1 27/2", 1}},
      // Read 64 bytes at a time: a comment that holds a string and a
      // brace opens neither, and "<<" whose first "<" ends a block is a
      // dictionary, not an ASCII85 string.
      {"a comment read 64 bytes at a time",
       dsc + "%%Page: 1 1\n" + std::string(30, ' ') + "0 0 moveto % a note (x) {" + std::string(40, 'c') + "\nbp\nep\n",
       {"23/0 27/1", 1}},
      {"a dictionary across 64 bytes", dsc + "%%Page: 1 1\n" + std::string(63, ' ') + "<<~ /A 1 >> pop\nbp\nep\n",
       {"23/0 27/1", 1}},
      // pstops copies a page's binary data unread, and the next line
      // begins right after its last byte (a CR LF before it is one end).
      {"a page comment in binary data",
       dsc + "%%Page: 1 1\n%%BeginBinary: 12\n%%Page: 2 2\nshowpage\n%%Page: 3 3\nshowpage\n", {"", 2}},
      {"the end of an embedded document right after its data",
       dsc + "%%Page: 1 1\n%%BeginDocument: a.eps\n%%BeginData: 3 Binary Bytes\r\nabc%%EndDocument\r\nshowpage\r\n"
             "%%Page: 2 2\r\nshowpage\r\n",
       {"", 2}},
      // An embedded document kept in a procedure body ends inside it.
      {"an EPS in a procedure body",
       "/logo {\n%%BeginDocument: logo.eps\nshowpage\n%%EndDocument\nep\n} def\nbp\nep\n", {"23/0 27/1", 1}},
      // Without the DSC header a file has no pages of its comments.
      {"page comments of a file that is no DSC document", "%!PS\n%%Page: 1 1\nshowpage\n%%Page: 2 2\n", {"", 1}},
      {"a page end in a line", "(one) show showpage\n{ showpage } pop (showpage) pop\n/showpage pop\n", {"", 1}},
      // A page end taken for part of a string ends its page where the next
      // line closes the page, and its CR LF reaches the device whole; in an
      // embedded document it is the document's own, whatever follows it.
      {"a page end before the page trailer",
       dsc + "%%Page: 1 1\nbp\n(\nep\n%%PageTrailer\n%%Page: 2 2\nbp\nep\n", {"23/0 27/1 23/1 27/2", 2}},
      {"a page end before the trailer", dsc + "%%Page: 1 1\nbp\n(\nep\n%%Trailer\n", {"23/0 27/1", 1}},
      {"a page end before the end of file", dsc + "%%Page: 1 1\nbp\n(\nep\n%%EOF\n", {"23/0 27/1", 1}},
      {"a page end in a string of an embedded document",
       dsc + "%%Page: 1 1\nbp\n%%BeginDocument: note.ps\n(\nep\n%%EOF\n%%EndDocument\nep\n", {"23/0 27/1", 1}},
      // A backslash before a line end continues a string, CR LF being one
      // line end: the string closes on the next line.
      {"a string continued after CR LF", "(a\\\r\n) pop\r\nbp\r\nep\r\n", {"23/0 27/1", 1}},
      {"a string continued after CR", "(a\\\r) pop\rbp\rep\r", {"23/0 27/1", 1}},
      // Data sections: the count right after the colon, and one byte.
      {"a data section's count right after its colon",
       dsc + "%%Page: 1 1\n%%BeginData:12 Binary Bytes\n  %%Page: 9\nshowpage\n%%Page: 2 2\nshowpage\n", {"", 2}},
      {"a data section of one byte", dsc + "%%Page: 1 1\n%%BeginBinary: 1\n(\nbp\nep\n", {"23/0 27/1", 1}},
      // pstops nests an application's embedded document as it nests
      // documents; "%%EOF" ends an included EPS, not an embedded document.
      {"an application embedded in a page",
       dsc + "%%Page: 1 1\n%ADO_BeginApplication\n%%Page: 1 1\nshowpage\n%ADO_EndApplication\nshowpage\n"
             "%%Page: 2 2\nshowpage\n",
       {"", 2}},
      {"the end of file of an embedded document's EPS",
       dsc + "%%Page: 1 1\n%%BeginDocument: a.ps\n%!PS-Adobe-3.0\n%%Page: 1 1\n%%BeginDocument: logo.eps\n"
             "%!PS-Adobe-3.0 EPSF-3.0\n%%EOF\n%%EndDocument\nshowpage\n%%Page: 2 2\nshowpage\n%%EOF\n%%EndDocument\n"
             "showpage\n%%Page: 2 2\nshowpage\n",
       {"", 2}},
      // Where pstops turned showpage off for an EPS and on again, a
      // showpage after prints.
      {"showpage turned off and on again",
       "%!PS\nuserdict/ESPshowpage/showpage load put\nuserdict/showpage{}put\n(eps) pop showpage\n"
       "userdict/showpage/ESPshowpage load put\nshowpage\n",
       {"", 1}},
      // Which "%!PS-Adobe-" line opens an EPS included whole: not the job's
      // own first line (an EPS sent as it is prints its pages), and one in
      // another EPS ends before that one does.
      {"an EPS sent as it is", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\nshowpage\n%%EOF\n",
       {"", 2}},
      {"an EPS in an EPS",
       "%!PS\nsave /showpage {} def\n%!PS-Adobe-3.0 EPSF-3.0\n%!PS-Adobe-3.0 EPSF-3.0\nshowpage\n%%EOF\nshowpage\n"
       "%%EOF\nrestore\nshowpage\n",
       {"", 1}},
      // A job of no byte prints nothing.
      {"an empty job", "", {"", 0}},
  };
  for (const auto& c : cases) {
    const Raised raised = RaisedBy(c.in);
    EXPECT_EQ(raised.events, c.raised.events) << c.name;
    EXPECT_EQ(raised.pages, c.raised.pages) << c.name;
  }
}

// Comments are read to the length pstops reads them, and a longer line
// as pstops reads it, in lines of 8190 bytes, the first bytes of each a
// comment of its own. pstops is the judge: the pages it lays out are the
// pages logged, whether the job goes to the filter straight or through it.
TEST(PassThrough, LongCommentLinesAreReadAsPstopsReadsThem) {
  const auto document = [](const std::string& page2, const std::string& label = "2") {
    return "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n%%Page: 1 1\nshowpage\n%%Page: " + label + " 2\n" + page2 +
           "showpage\n%%Page: 3 3\nshowpage\n%%Trailer\n%%EOF\n";
  };
  const auto embedded = [](const std::string& name, const std::string& blanks) {
    return "%%BeginDocument: " + name + "\n%!PS-Adobe-3.0 EPSF-3.0\n%%Page: 1 1\n0 0 moveto\n%%EOF\n%%EndDocument" +
           blanks + "\n";
  };
  const struct {
    const char* name;
    std::string in;
    int pages;
  } cases[] = {
      {"an embedded document with a long name", document(embedded(std::string(280, 'n'), "")), 3},
      {"the end of an embedded document followed by blanks", document(embedded("a.eps", std::string(300, ' '))), 3},
      {"... by more blanks than pstops reads", document(embedded("a.eps", std::string(9000, ' '))), 3},
      {"a long page label", document("", "(" + std::string(248, 'L') + ")"), 3},
      // A comment line that pstops reads on as a line of its own: a byte
      // sooner or later it would be none.
      {"a page comment where a long line's second piece begins",
       document("%" + std::string(8189, 'x') + "%%Page: 9 9\nshowpage\n"), 4},
      // A data section declared by a line pstops cuts right before its
      // end: the line end is the data's first byte.
      {"a data section declared by a line of pstops's whole length",
       document("%%BeginBinary: 1" + std::string(8190 - 16, ' ') + "\n%%Page: 9 9\nshowpage\n"), 4},
  };
  for (const auto& c : cases) {
    const std::string laidOut = zqtest::Pstops(c.in);
    ASSERT_EQ(zqtest::PstopsPages(laidOut), c.pages) << c.name << ": pstops";
    for (const std::string eol : {"\n", "\r", "\r\n"}) {
      const std::string what = std::string(c.name) + (eol == "\n" ? "" : eol == "\r" ? ", CR" : ", CR LF");
      EXPECT_EQ(coretest::Count(Pass(zqtest::WithLineEnds(c.in, eol)).err, "PAGE:"), c.pages) << what;
      EXPECT_EQ(coretest::Count(Pass(zqtest::WithLineEnds(laidOut, eol)).err, "PAGE:"), c.pages)
          << what << ", after pstops";
    }
  }
}

// What a document brings of the printer's own job control: a PJL header
// before it (as Windows drivers print to a file) is left out as pstops
// leaves it out, and so is a PJL end after its last line; a universal exit
// language anywhere else would end our job at the printer and begin one
// outside its hold, so the job ends there, with an ERROR and no byte after
// it, closed by our own trailer.
TEST(PassThrough, TheDocumentsOwnJobControlNeverReachesTheDevice) {
  const std::string uel = "\x1b%-12345X";
  const std::string doc = "%!PS-Adobe-3.0\r\n%%Page: 1 1\r\nshowpage\r\n%%Page: 2 2\r\nshowpage\r\n%%EOF\r\n";
  const std::string header = uel + "@PJL JOB NAME=\"Report\"\r\n@PJL SET RESOLUTION=600\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
  const std::string end = "\x04" + uel + "@PJL EOJ NAME=\"Report\"\r\n" + uel;
  const std::string page1 = "%!PS-Adobe-3.0\n%%Page: 1 1\nshowpage\n";
  const std::string jobInside = uel + "@PJL JOB\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n%%Page: 2 2\nshowpage\n";
  std::string binary = page1 + "%%BeginBinary: 20\nabc" + uel + "defghijk\n%%Page: 2 2\nshowpage\n";
  // A universal exit whose bytes two reads bring.
  const std::string before = "%!PS\n" + std::string(kBlock - 4 - 6, '%') + "\n";
  const std::string pjlEnd = uel + "@PJL EOJ\n" + uel;
  // A header longer than the reads that find its end.
  std::string longHeader = uel + "@PJL JOB NAME=\"Report\"\r\n";
  while (longHeader.size() < 3 * 65536) longHeader += "@PJL COMMENT \"" + std::string(70, 'c') + "\"\r\n";
  longHeader += "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
  // What follows a PJL end is judged from its first 64 KB, the universal
  // exit included: a longer tail is no PJL end's.
  const auto tailOf = [&](size_t bytes) {
    const std::string head = pjlEnd + "%%Trailer\n%";
    return head + std::string(bytes - head.size() - 1, 't') + "\n";
  };
  const struct {
    const char* name;
    std::string in;
    std::string out;     // the PostScript the device gets, 0x04 included
    long foreignAt = -1;  // the byte of the universal exit that ended the job
    int pages = -1;       // the pages logged, where it matters here
  } cases[] = {
      {"a Windows driver's file", header + doc + end, doc + "\x04", -1, 2},
      {"a header that ends at the document's first line", "@PJL SET A=1\n@PJL SET B=2\n%!PS\nshowpage\n",
       "%!PS\nshowpage\n\x04"},
      {"a header of two jobs' settings",
       uel + "@PJL\n@PJL ENTER LANGUAGE=PCL\n" + uel + "@PJL JOB\n@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS\nshowpage\n",
       "%!PS\nshowpage\n\x04"},
      {"a universal exit alone at the end", "%!PS\nshowpage\n" + uel, "%!PS\nshowpage\n\x04"},
      // pstops writes its trailer after a PJL end it did not know for one.
      {"a PJL end before pstops's trailer",
       page1 + uel + "@PJL EOJ\n" + uel + "%%Trailer\n%%Pages: 1\n%%EOF\n", page1 + "%%Trailer\n%%Pages: 1\n%%EOF\n\x04"},
      {"a job inside the document", page1 + jobInside, page1 + "\x04", 36},
      {"a page after a PJL end", page1 + uel + "@PJL EOJ\n" + uel + "%%Page: 2 2\nshowpage\n", page1 + "\x04", 36},
      {"a PJL end that begins a job", page1 + uel + "@PJL EOJ\n" + uel + "@PJL JOB\n", page1 + "\x04", 36},
      {"a universal exit in binary data", binary, binary.substr(0, binary.find(uel)) + "\x04", 57},
      {"the document's first bytes", uel + "%!PS\nshowpage\n", "\x04"},
      {"a universal exit across reads", before + jobInside, before + "\x04", static_cast<long>(kBlock - 4)},
      {"an escape that begins no universal exit", "%!PS\n(\x1b%-1234) pop\n\x1b%-12345", "%!PS\n(\x1b%-1234) pop\n\x1b%-12345\x04"},
      // Every byte before the universal exit reaches the device, however
      // the document is read.
      {"a last line right before a PJL end", "%!PS\nshowpage\nx" + pjlEnd, "%!PS\nshowpage\nx\x04"},
      {"a last line right before a job", "%!PS\nshowpage\nx" + jobInside, "%!PS\nshowpage\nx\x04", 15},
      {"a last line right before a PJL end, across reads", before.substr(1) + "x" + pjlEnd,
       before.substr(1) + "x\x04"},
      // ... also where it is the first byte read: of the document after its
      // header, or of a read of the file.
      {"one byte between a header and a PJL end", header + "x" + pjlEnd, "x\x04"},
      {"a window's first byte right before a PJL end", before + "%%%\nx" + pjlEnd, before + "%%%\nx\x04"},
      // The byte is the input's, the header left out counted.
      {"a job inside the document, after a long header", longHeader + page1 + jobInside, page1 + "\x04",
       static_cast<long>(longHeader.size() + 36)},
      // A PJL end is one where nothing of a document follows it: not a
      // page on a later line, nor PostScript after a universal exit alone.
      {"a page on a later line after a PJL end", page1 + pjlEnd + "%%Trailer\n%%Page: 2 2\nshowpage\n", page1 + "\x04",
       36},
      {"a page on a later CR line after a PJL end", page1 + pjlEnd + "%%Trailer\r%%Page: 2 2\rshowpage\r",
       page1 + "\x04", 36},
      {"PostScript after a universal exit alone", page1 + uel + "%%Trailer\n%%EOF\n", page1 + "\x04", 36},
      {"64 KB after a PJL end", page1 + tailOf(65536), page1 + tailOf(65536).substr(pjlEnd.size()) + "\x04"},
      {"more than 64 KB after a PJL end", page1 + tailOf(65537), page1 + "\x04", 36},
      // Nothing between a PJL header and a PJL end: nothing printed.
      {"a header and an end around nothing", header + pjlEnd, "\x04", -1, 0},
  };
  for (const auto& c : cases) {
    for (bool pipe : {false, true}) {
      const std::string what = std::string(c.name) + (pipe ? " through a pipe" : "");
      const auto r = Pass(c.in, "1", false, pipe);
      EXPECT_TRUE(coretest::SameBytes(r.out, Stream(c.out, false))) << what;
      EXPECT_EQ(r.status, c.foreignAt < 0 ? 0 : 1) << what << "\n" << r.err;
      EXPECT_EQ(r.err.find("ERROR") != std::string::npos, c.foreignAt >= 0) << what << "\n" << r.err;
      if (c.pages >= 0) {
        EXPECT_EQ(coretest::Count(r.err, "PAGE:"), static_cast<size_t>(c.pages)) << what << "\n" << r.err;
      }
      if (c.foreignAt >= 0) {
        EXPECT_NE(r.err.find("ERROR: The document holds a PJL universal exit language (ESC%-12345X) at byte " +
                             std::to_string(c.foreignAt) + ","),
                  std::string::npos)
            << what << "\n" << r.err;
      }
    }
  }
}

TEST(PassThrough, CancelEndsAtTheNextPageEnd) {
  coretest::HookReset reset;
  coretest::HookAction() = [](int event, int page) {
    if (event == 23 && page == 1) zqf::CancelJob = 1;  // "bp" of the second page
  };
  const std::string in = zqtest::SamplePostScript(3);
  const auto r = Pass(in, "1");
  EXPECT_EQ(r.status, 0);
  const std::string page2 = "(Page 2) show\n";
  // The page-end event is still raised; the "ep" line, the rest of the
  // document and the closing 0x04 are not written; the trailer is.
  const std::string expectedTail = page2 + Marker(27, 2) + coretest::kTrailer;
  ASSERT_GE(r.out.size(), expectedTail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - expectedTail.size()), expectedTail);
  EXPECT_EQ(r.out.find("(Page 3)"), std::string::npos);
  EXPECT_EQ(r.out.find('\x04'), std::string::npos);
  EXPECT_NE(r.out.find(in.substr(0, 40)), std::string::npos);
  EXPECT_EQ(coretest::Count(r.out, "(Page"), 2u);
  EXPECT_EQ(r.err, zqtest::kNoPpdWarning + "PAGE:1 1\n");
}

TEST(PassThrough, CancelAlsoEndsAtShowpageAndEndp) {
  coretest::HookReset reset;
  coretest::HookAction() = [](int event, int) {
    if (event == 13) zqf::CancelJob = 1;
  };
  EXPECT_EQ(Pass("%!PS\n%%BeginProlog\nA\nshowpage\nB\n").out,
            Stream("%!PS\n%%BeginProlog\n" + Marker(13, 0) + "A\n", false));
  EXPECT_EQ(Pass("%!PS\n%%BeginProlog\nA\nendp\nB\n").out,
            Stream("%!PS\n%%BeginProlog\n" + Marker(13, 0) + "A\n" + Marker(28, 1), false));
  // A page end in a string is none.
  EXPECT_EQ(Pass("%!PS\n%%BeginProlog\n(\nshowpage\n) pop\nA\nshowpage\nB\n").out,
            Stream("%!PS\n%%BeginProlog\n" + Marker(13, 0) + "(\nshowpage\n) pop\nA\n", false));
  // A job cancelled after its last page end still ends normally.
  EXPECT_EQ(Pass("%!PS\n%%BeginProlog\nA\n").out, Stream("%!PS\n%%BeginProlog\n" + Marker(13, 0) + "A\n"));
}

}  // namespace

namespace {

TEST(PassThrough, BinaryDataPassesByteForByte) {
  // Several read blocks of arbitrary bytes: NULs, 0x04, CR, LF, ESC.
  std::string in = "%!PS\n";
  uint32_t x = 12345;
  while (in.size() < 3 * kBlock + 333) {
    x = x * 1103515245u + 12345u;
    in += static_cast<char>(x >> 23);
  }
  for (bool pipe : {false, true}) {
    const auto r = Pass(in, "1", false, pipe);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(coretest::SameBytes(r.out, Stream(in))) << (pipe ? "through a pipe" : "from a file");
  }
}

}  // namespace
