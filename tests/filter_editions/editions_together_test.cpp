// The three editions side by side in one process: each reads its own
// namespace, nothing of one job reaches the next, and a value too long for
// a PJL line is cut while its line stays closed.
#include <gtest/gtest.h>

#include "edition_support.h"
#include "zqp/utf8.h"

namespace {

using edtest::Attr;
using edtest::Lines;

// A user-mode job with the login name and this password, in a namespace.
std::string PasswordTicket(const std::string& ns, const std::string& password) {
  return edtest::Ticket({{ns + "JBAManageTypeListTicketKey", "2"},
                         {ns + "JBAUserSettingRadioBtnTicket", "1"},
                         {ns + "JBAUserIDListCtrlTicket", "1"},
                         {ns + "JBAInfoListTicketKey", "0"},
                         {ns + "JBAUserPasswordTextEditTicket", password}});
}

const std::string kArk = "com.tavelle.qdm.printsettings.";
const std::string kKvb = "com.tavelle.kvb.printsettings.";

Lines Joep(const zqf::EditionProfile& profile, const std::string& ns, const std::string& password,
           const std::string& ppd = "") {
  return edtest::Only(edtest::Header(profile, PasswordTicket(ns, password), ppd), {"@PJL SET JOBATTR=\"@JOEP"});
}

TEST(EditionsTogether, EachReadsItsOwnNamespaceAndNothingLeaks) {
  const std::string secure = edtest::Ticket({{kKvb + "PrintTypeTicketKey", "3"}, {kKvb + "PrintTypeUserNameTicketKey", "bob"}});
  const std::vector<std::string> hold = {"@PJL SET HOLD"};
  EXPECT_EQ(edtest::Only(edtest::Header(zqf::TeldProfile(), secure), hold), Lines{"@PJL SET HOLD=PROOF\n"});
  EXPECT_EQ(edtest::Only(edtest::Header(zqf::ArkProfile(), secure), hold), Lines{});
  EXPECT_EQ(edtest::Only(edtest::Header(zqf::Kv29Profile(), secure), hold), Lines{"@PJL SET HOLD=PROOF\n"});
  // An ARK job with settings, then plain jobs of the three editions.
  EXPECT_EQ(Joep(zqf::ArkProfile(), kArk, "pw"), Lines{Attr("JOEP=pw")});
  for (const zqf::EditionProfile* p : {&zqf::TeldProfile(), &zqf::ArkProfile(), &zqf::Kv29Profile()}) {
    EXPECT_EQ(edtest::Only(edtest::Header(*p, ""), {"@PJL SET JOBATTR=\"@JOEP", "@PJL SET HOLD"}), Lines{})
        << p->name;
  }
}

TEST(EditionsTogether, AnotherFamilysPrintTypeIsReportedAndNotApplied) {
  const std::string kWarning =
      "WARNING: Print type not applied: the job's print type was set for another printer family\n";
  // A print type with the user and pass code a secure or sample job needs.
  const auto printType = [](const std::string& ns, const std::string& type) {
    return ns + "PrintTypeTicketKey=" + type + " " + ns + "PrintTypeUserNameTicketKey=bob " + ns +
           "PrintTypePasswordTicketKey=c2VjcmV0";
  };
  const struct {
    const zqf::EditionProfile& profile;
    std::string options;
    bool warned;
    const char* hold;  // the HOLD line, nullptr for none
  } cases[] = {
      {zqf::ArkProfile(), printType(kArk, "2"), false, "@PJL SET HOLD=STORE\n"},
      {zqf::ArkProfile(), printType(kKvb, "2"), true, nullptr},
      {zqf::ArkProfile(), printType(kKvb, "1"), false, nullptr},
      // The job's own print type decides, whatever the other family's says.
      {zqf::ArkProfile(), printType(kArk, "1") + " " + printType(kKvb, "2"), false, nullptr},
      {zqf::TeldProfile(), printType(kArk, "3"), true, nullptr},
      {zqf::Kv29Profile(), printType(kArk, "5"), true, nullptr},
  };
  for (const auto& c : cases) {
    zqtest::JobSpec spec;
    spec.options = c.options;
    const zqtest::HeaderRun run = zqtest::RunHeaderOf(c.profile, spec);
    const std::string what = std::string(c.profile.name) + ": " + c.options;
    size_t warnings = 0;
    for (size_t at = run.err.find(kWarning); at != std::string::npos; at = run.err.find(kWarning, at + 1)) ++warnings;
    EXPECT_EQ(warnings, c.warned ? 1u : 0u) << what << "\n" << run.err;
    // The job prints as it did: a hold only from its own family's keys.
    EXPECT_EQ(edtest::Only(zqtest::HeaderLines(run.out), {"@PJL SET HOLD="}),
              c.hold != nullptr ? Lines{c.hold} : Lines{})
        << what;
  }
}

TEST(EditionsTogether, TeldSecureJobWithoutUserOrPassCodeIsAPlainJob) {
  // What a TELD OPS-PDF driver sends for secure print: the print type and the
  // product only. The device gets no hold, user, pass code or job name.
  const std::string secure =
      edtest::Ticket({{kKvb + "PrintTypeTicketKey", "2"}, {kKvb + "PrintTypeProductTypeTicketKey", "4"}});
  const Lines header = edtest::Header(zqf::TeldProfile(), secure);
  EXPECT_FALSE(header.empty());
  EXPECT_EQ(edtest::Only(header, {"@PJL SET HOLD", "@PJL SET USERNAME", "@PJL SET JOBNAME"}), Lines{});
}

TEST(EditionsTogether, ALongPasswordIsCutInsideItsClosedLine) {
  // 24 bytes before the value and the closing quote, CR and LF after it
  // leave 202 bytes of a 229-byte line.
  const std::string password(300, 'p');
  const Lines cut = {Attr("JOEP=" + std::string(202, 'p'))};
  EXPECT_EQ(Joep(zqf::TeldProfile(), kKvb, password), cut);
  EXPECT_EQ(Joep(zqf::ArkProfile(), kArk, password), cut);
  EXPECT_EQ(Joep(zqf::ArkProfile(), kArk, password, edtest::Ppd("UTF-8")), cut);
  // This edition's field keeps 16 bytes.
  EXPECT_EQ(Joep(zqf::Kv29Profile(), kKvb, password), Lines{Attr("JOEP=" + std::string(16, 'p'))});
  // The same through the escaped form the dialog writes.
  std::string escaped;
  for (int i = 0; i < 255; ++i) escaped += "/112";
  EXPECT_EQ(Joep(zqf::ArkProfile(), kArk, escaped), cut);

  // On a UTF-8 product the cut falls between characters.
  std::string accented = "a";
  for (int i = 0; i < 126; ++i) accented += "\xc3\xa9";
  const Lines utf8 = Joep(zqf::ArkProfile(), kArk, accented, edtest::Ppd("UTF-8"));
  ASSERT_EQ(utf8.size(), 1u);
  EXPECT_TRUE(zqp::IsValidUtf8(utf8[0]));
  EXPECT_EQ(utf8[0], Attr("JOEP=" + accented.substr(0, 201)));
}

TEST(EditionsTogether, TheExecutablesStandBesideEachOther) {
  zqtest::JobSpec spec;
  spec.postscript = zqtest::SamplePostScript(1);
  for (const char* name : {"teld-job-filter", "ark-job-filter", "kv29-job-filter"}) {
    const auto r = zqtest::RunProgram(zqtest::BinPath(name), spec);
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_NE(r.out.find("@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS-Adobe-3.0\n"), std::string::npos) << name;
  }
}

}  // namespace

namespace {

// Every edition logs each page the PostScript prints once ("PAGE:n
// copies", which the scheduler counts), whoever made the PostScript: the
// dialog, pstops from any application, groff, ps2write, poppler and cairo
// from a PDF; only what the program itself reads as a page end or a page
// comment counts, never one in a procedure body, a string or a comment.
TEST(EditionsTogether, EachLogsEveryPrintedPageOnce) {
  const std::string dialog = zqtest::SamplePostScript(3);
  const std::string plain = zqtest::ShowpageDocument(40);
  // A page whose showpage is inside a procedure, and a page holding an
  // embedded document with pages of its own.
  const std::string procedure =
      "%!PS-Adobe-3.0\n%%BeginProlog\n/sp { showpage } def\n%%EndProlog\n%%Page: 1 1\nsp\n%%Page: 2 2\n"
      "%%BeginDocument: inner.eps\n%%Page: 1 1\nshowpage\n%%Page: 2 2\nshowpage\n%%EndDocument\nsp\n%%Trailer\n";
  // Page ends and page comments that are not the program's own.
  const std::string quoted =
      "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%Page: 1 1\n(a string\nshowpage\n%%Page: 2 2\n) pop\n"
      "/x {\nshowpage\n} def\n% showpage\nshowpage\n%%Page: 2 2\n<73686f77\nshowpage\n70616765> pop\nshowpage\n%%EOF\n";
  // A prolog of page procedures written over several lines (as groff's).
  std::string prologEp = dialog;
  prologEp.replace(prologEp.find("/ep { pgsave restore showpage } bind def"), 40,
                   "/ep {\npgsave restore\nshowpage\n} bind def\n/endp {\nshowpage\n} def");
  // The document's own copies comments, in its header and its prolog; one
  // that is not a number; one in a header without its end (which pstops
  // always writes).
  std::string ownCopies = dialog;
  ownCopies.insert(ownCopies.find("%%BeginProlog\n") + 14, "%RBINumCopies: 1\n");
  ownCopies.insert(ownCopies.find('\n') + 1, "%RBINumCopies: 1\n");
  const std::string notANumber = "%!PS-Adobe-3.0\n%RBINumCopies: 3x\n%%EndComments\n%%Page: 1 1\nshowpage\n";
  std::string noHeaderEnd = dialog;
  noHeaderEnd.erase(noHeaderEnd.find("%%EndComments\n"), 14);
  noHeaderEnd.insert(noHeaderEnd.find('\n') + 1, "%RBINumCopies: 1\n");
  const std::string man = zqtest::ManPage(3);
  const std::string images = zqtest::ImageDocument(3);
  const std::string nonDsc = zqtest::NonDscDocument(5);
  struct Case {
    const char* name;
    std::string postscript;
    int pages;  // 0: as many as Ghostscript prints
    const char* copies = "2";  // the copies the device makes of each
  };
  // The job asks for two copies: pstops lets the device make them, or, when
  // they are collated, writes them into the document itself.
  const Case cases[] = {
      {"the dialog's", dialog, 3},
      {"the dialog's after pstops", zqtest::Pstops(dialog, "", "2"), 3},
      {"the dialog's after pstops, two up", zqtest::Pstops(dialog, "number-up=2", "2"), 2},
      {"the dialog's after pstops, collated", zqtest::Pstops(dialog, "collate", "2"), 6, "1"},
      {"showpage pages", plain, 40},
      {"showpage pages after pstops", zqtest::Pstops(plain, "", "2"), 40},
      {"showpage pages after pstops, two up", zqtest::Pstops(plain, "number-up=2", "2"), 20},
      {"ps2write after pstops", zqtest::Pstops(zqtest::Ps2write(zqtest::ShowpageDocument(3)), "", "2"), 3},
      {"pages ended in procedures", procedure, 2},
      {"page ends without page comments", "%!PS\nbp\nep\nbp\nendp\nshowpage\n", 3},
      {"page ends in strings, procedures and comments", quoted, 2},
      {"page procedures over several lines", prologEp, 3},
      {"the document's own copies after pstops", zqtest::Pstops(ownCopies, "", "2"), 3},
      {"copies that are not a number", notANumber, 1},
      {"copies in a header without its end", noHeaderEnd, 3},
      {"man -t", man, 0},
      {"man -t after pstops", zqtest::Pstops(man, "", "2"), 0},
      {"man -t through ps2write", zqtest::Ps2write(man), 0},
      {"images through ps2write", zqtest::Ps2write(images), 0},
      {"images through pdftops", zqtest::ThroughPdf(images, "pdftops"), 0},
      {"images through cairo", zqtest::ThroughPdf(images, "pdftocairo -ps"), 0},
      {"man -t through pdftops", zqtest::ThroughPdf(man, "pdftops"), 0},
      {"man -t through cairo after pstops", zqtest::Pstops(zqtest::ThroughPdf(man, "pdftocairo -ps"), "", "2"), 0},
      {"without page comments", nonDsc, 0},
      {"without page comments after pstops", zqtest::Pstops(nonDsc, "", "2"), 0},
      {"without page comments after pstops, two up", zqtest::Pstops(nonDsc, "number-up=2", "2"), 0},
  };
  for (const Case& c : cases) {
    const int pages = c.pages > 0 ? c.pages : zqtest::GhostscriptPages(c.postscript);
    ASSERT_GT(pages, 0) << c.name << ": Ghostscript does not print it";
    std::string expected;
    for (int p = 1; p <= pages; ++p) expected += "PAGE:" + std::to_string(p) + " " + c.copies + "\n";
    for (const zqf::EditionProfile* edition : {&zqf::TeldProfile(), &zqf::ArkProfile(), &zqf::Kv29Profile()}) {
      zqtest::JobSpec spec;
      spec.postscript = c.postscript;
      spec.copies = "2";
      const auto r = zqtest::RunInProcess(*edition, spec);
      EXPECT_EQ(r.status, 0);
      std::string logged;
      for (size_t at = r.err.find("PAGE:"); at != std::string::npos; at = r.err.find("PAGE:", at + 1)) {
        logged += r.err.substr(at, r.err.find('\n', at) + 1 - at);
      }
      EXPECT_EQ(logged, expected) << c.name << ", " << edition->name;
    }
  }
}

}  // namespace
