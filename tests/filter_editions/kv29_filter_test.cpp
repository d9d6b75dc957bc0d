// kv29 edition: its narrower tables, the date, time and document
// comments, its own hook events and page counting, and the whole job
// stream without job mode, trailer or job copy.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "core/filter_main.h"
#include "edition_support.h"

namespace {

using edtest::Attr;
using edtest::AttrLF;
using edtest::KvbKey;
using edtest::Lines;

// The byte sequence every kv29 job stream must start with (checked at offset 0 in
// StreamWithoutJobModeTrailerOrJobCopy); TitlesCannotInjectLinesAndKeepWholeCharacters shows a
// title holding it losing only its escape byte.
const std::string kUel = "\x1b%-12345X";

// Passes each short name through KvbKey before building the ticket, so the tests can list bare key
// names; entries keep their given order.
std::string Keyed(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const auto& [name, value] : entries) keyed.push_back({KvbKey(name), value});
  return edtest::Ticket(keyed);
}

// Runs the kv29 header for user "alice". An empty ppd means no PPD at all, and the default title
// matches Identity's, so results compare directly.
Lines Header(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& ppd = "",
             const std::string& title = "Report") {
  return edtest::Header(zqf::Kv29Profile(), Keyed(entries), ppd, "alice", title);
}

// The lines every job carries without accounting settings.
Lines Identity(const std::string& title = "Report") {
  // With no date or time in the ticket, both comments stay empty; CNAM falls back to UnknownHost,
  // and LUNA carries the job's user that Header passes.
  return {"@PJL COMMENT DATE=\n", "@PJL COMMENT TIME=\n", "@PJL COMMENT DNAME=" + title + "\n",
          AttrLF("CNAM=UnknownHost"), AttrLF("LUNA=alice")};
}

// Takes the first list by value, so the copy is extended and returned and the caller's list is
// left unchanged.
Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Kv29Header, AJobWithoutSettings) {
  // No PPD: no code set; never a job mode line.
  EXPECT_EQ(Header({}), Identity());
  // A PPD with an empty encoding still gets a code set line, placed before the identity lines,
  // unlike running with no PPD.
  EXPECT_EQ(Header({}, edtest::Ppd("")), Join({"@PJL SET STRINGCODESET=\"SJISX0208\"\n"}, Identity()));
  EXPECT_EQ(Header({}, edtest::Ppd("ISOLatin1")).front(), "@PJL SET STRINGCODESET=\"HPROMAN8\"\n");
  // An encoding name the filter does not know gives no code set line, the same as no PPD.
  EXPECT_EQ(Header({}, edtest::Ppd("Klingon")), Identity());
}

TEST(Kv29Header, SecurePrintAndUserSettings) {
  const Lines lines = Header({{"PrintTypeTicketKey", "2"},
                              {"PrintTypeUserNameTicketKey", "bob"},
                              {"PrintTypePasswordTicketKey", "k"},
                              {"JBAMrvnPrintDateTicketKey", "2026/12/09"},
                              {"JBAMrvnPrintTimeTicketKey", "10:00"},
                              {"JBAMacHostNameStringTicket", "mac9"},
                              {"JBAIPAddressStringTicket", "IC0A80001"},
                              {"JBAManageTypeListTicketKey", "2"},
                              {"JBAUserSettingRadioBtnTicket", "1"},
                              {"JBAUserIDListCtrlTicket", "1"},
                              {"JBAUserPasswordTextEditTicket", "pw"},
                              {"JBAAccountIDTextEditTicket", "not-sent"},
                              {"JBAStorageIDTextEditTicket", "st"},
                              {"JBAStoragePasswordTextEditTicket", "sp"}},
                             edtest::Ppd("UTF-8"));
  // LUNA stays the job's user "alice", not the secure-print name. The account ID value never
  // appears, while the storage ID and password do. The lines ending in CR LF are the ones carrying
  // ticket text in quotes.
  EXPECT_EQ(lines, (Lines{"@PJL SET STRINGCODESET=\"UTF8\"\n", "@PJL SET HOLD=STORE\n", "@PJL SET HOLDTYPE=PRIVATE\n",
                          "@PJL SET USERNAME=\"bob\"\r\n", "@PJL SET HOLDENCRYPTKEY=\"k\"\r\n",
                          "@PJL COMMENT DATE=2026/12/09\n", "@PJL COMMENT TIME=10:00\n", "@PJL COMMENT DNAME=Report\n",
                          AttrLF("CNAM=mac9"), AttrLF("LUNA=alice"), AttrLF("HOAD=IC0A80001"), Attr("JOAU=alice"),
                          Attr("JOEP=pw"), Attr("ACID=st"), Attr("ACEP=sp")}));
}

TEST(Kv29Header, AdministratorAndInputWindowRows) {
  // Manage type 1 takes the administrator's typed ID with an empty password. These lines come
  // before the identity lines, and the user-setting rows given alongside are ignored.
  EXPECT_EQ(Header({{"JBAManageTypeListTicketKey", "1"},
                    {"JBAAdminUserSettingRadioBtnTicket", "1"},
                    {"JBAAdminUserIDListCtrlTicket", "2"},
                    {"JBAAdminUserIDTextEditTicket", "adm"},
                    {"JBAUserSettingRadioBtnTicket", "1"},
                    {"JBAUserIDListCtrlTicket", "1"}}),
            Join({Attr("JOAU=adm"), Attr("JOEP=")}, Identity()));
  // With the input window and the storage radio, ACID comes from the input storage ID. A missing
  // user ID becomes UnknownUser, and the passwords are sent empty, all after the identity lines.
  EXPECT_EQ(Header({{"JBAManageTypeListTicketKey", "2"},
                    {"JBAUserInputRadioBtnTicket", "1"},
                    {"JBAInputStrgRadioBtnTicketKey", "1"},
                    {"JBAInputStorageIDTextEditTicket", "is"}}),
            Join(Identity(), {Attr("ACID=is"), AttrLF("JOAU=UnknownUser"), AttrLF("JOEP="), Attr("ACEP=")}));
  // With the authentication radio instead, JOAU takes the input user ID and no storage lines are
  // written.
  EXPECT_EQ(Header({{"JBAManageTypeListTicketKey", "2"},
                    {"JBAUserInputRadioBtnTicket", "1"},
                    {"JBAInputAuthRadioBtnTicketKey", "1"},
                    {"JBAInputUserIDTextEditTicket", "iu"}}),
            Join(Identity(), {Attr("JOAU=iu"), Attr("JOEP=")}));
  // Without a mode nothing of the accounts is sent.
  EXPECT_EQ(Header({{"JBAUserSettingRadioBtnTicket", "1"}, {"JBAUserIDListCtrlTicket", "1"}}), Identity());
}

Lines PrintTypeLines(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& title = "Report") {
  // Keeps only the print-type lines, in the order Header wrote them, with no PPD so no code set
  // line intervenes.
  return edtest::Only(Header(entries, "", title), {"@PJL SET HOLD", "@PJL SET BOX", "@PJL SET USERNAME",
                                                   "@PJL SET JOBNAME", "@PJL SET JOBATTR=\"@PRTM"});
}

TEST(Kv29PrintType, NarrowFieldsAndTheMailbox) {
  // The user field holds 24 bytes: a name that fills it holds the job (a
  // longer one: EditionsTogether).
  EXPECT_EQ(PrintTypeLines({{"PrintTypeTicketKey", "2"}, {"PrintTypeUserNameTicketKey", std::string(24, 'u')}}),
            (Lines{"@PJL SET HOLD=STORE\n", "@PJL SET USERNAME=\"" + std::string(24, 'u') + "\"\r\n"}));
  // Mailbox print is 5 here as in every filter.
  EXPECT_EQ(PrintTypeLines({{"PrintTypeTicketKey", "5"}, {"PrintTypeMBNTicketKey", "3"}}),
            (Lines{"@PJL SET HOLD=BOXSTORE\n", "@PJL SET BOXNUMBER=3\r\n"}));
  // Delayed print without a start time is refused (EditionsTogether).
  EXPECT_EQ(PrintTypeLines({{"PrintTypeTicketKey", "4"}}), Lines{});
  // A delayed print writes only its start time, with no HOLD line.
  EXPECT_EQ(PrintTypeLines({{"PrintTypeTicketKey", "4"}, {"DelayPrintTicketKey", "2026:12:08:06:30"}}),
            Lines{"@PJL SET JOBATTR=\"@PRTM=2026:12:08:06:30\"\r\n"});
}

TEST(Kv29PrintType, AutomaticDocumentNameByProductType) {
  // Print type 3 with automatic document naming; the product type decides how long a title may be
  // and still become the job name.
  const auto named = [](int type, const std::string& title) {
    return PrintTypeLines({{"PrintTypeTicketKey", "3"},
                           {"PrintTypeUserNameTicketKey", "bob"},
                           {"DocumentNameTypeTicketKey", "1"},
                           {"PrintTypeProductTypeTicketKey", std::to_string(type)}},
                          title);
  };
  const Lines proof = {"@PJL SET HOLD=PROOF\n", "@PJL SET USERNAME=\"bob\"\r\n"};
  // Product type 2 takes a title of at most 12 bytes: 13 't's give no JOBNAME line, while 12 give
  // one.
  EXPECT_EQ(named(2, std::string(13, 't')), proof);
  EXPECT_EQ(named(2, std::string(12, 't')), Join(proof, {"@PJL SET JOBNAME=\"" + std::string(12, 't') + "\"\r\n"}));
  // Product type 1 accepts a 20-byte title.
  EXPECT_EQ(named(1, std::string(20, 't')), Join(proof, {"@PJL SET JOBNAME=\"" + std::string(20, 't') + "\"\r\n"}));
}

TEST(Kv29Header, TitlesCannotInjectLinesAndKeepWholeCharacters) {
  for (const char* title : {"Report\n@PJL SET HOLD=STORE", "a\rb"}) {
    // A title with CR or LF is dropped whole, leaving an empty DNAME, so it can never split into a
    // second PJL line.
    EXPECT_EQ(Header({}, "", title), Identity(""));
  }
  const auto dname = [](const std::string& ppd, const std::string& title) {
    // Builds the JobSpec directly so the title's raw bytes reach the filter. It requires that
    // nothing was written to stderr and keeps only the DNAME line.
    zqtest::JobSpec spec;
    spec.ppdPath = ppd;
    spec.title = title;
    const zqtest::HeaderRun run = zqtest::RunHeaderOf(zqf::Kv29Profile(), spec);
    EXPECT_EQ(run.err, "") << title;
    return edtest::Only(zqtest::HeaderLines(run.out), {"@PJL COMMENT DNAME="});
  };
  // Shift-JIS by default, and a long non-ASCII title cannot be checked as
  // UTF-8, so it goes.
  EXPECT_EQ(dname(edtest::Ppd(""), "\xe6\x97\xa5\xe6\x9c\xac"), Lines{"@PJL COMMENT DNAME=\x93\xfa\x96\x7b\n"});
  std::string longTitle;
  // 20 three-byte characters, 60 bytes.
  for (int i = 0; i < 20; ++i) longTitle += "\xe6\x97\xa5";
  // With the default code set, this 60-byte title is dropped entirely rather than cut.
  EXPECT_EQ(dname(edtest::Ppd(""), longTitle), Lines{"@PJL COMMENT DNAME=\n"});
  // Under UTF-8 the first 30 bytes are kept: exactly 10 whole three-byte characters.
  EXPECT_EQ(dname(edtest::Ppd("UTF-8"), longTitle), Lines{"@PJL COMMENT DNAME=" + longTitle.substr(0, 30) + "\n"});
  // A comment runs to its line end: a double quote is the title's own, with
  // nothing to say about it; an escape, which would leave PJL, is not.
  EXPECT_EQ(dname("", "Say \"hi\""), Lines{"@PJL COMMENT DNAME=Say \"hi\"\n"});
  // Only the escape byte is removed; the rest of the sequence stays as plain comment text.
  EXPECT_EQ(dname("", "a\x1b%-12345X@PJL"), Lines{"@PJL COMMENT DNAME=a%-12345X@PJL\n"});
}

// The job's user name reaches the device as its first 32 characters,
// whatever their bytes, in the printer's text.
TEST(Kv29Header, TheUserNameKeepsItsFirst32Characters) {
  const std::string ascii = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string accented, nihon, nihonSjis;  // e-acutes; "日本" repeated, and in Shift-JIS
  // After 40 rounds: accented is 80 bytes, nihon is 120 bytes, and nihonSjis is 80 bytes, two
  // bytes per character.
  for (int i = 0; i < 40; ++i) {
    accented += "\xc3\xa9";
    nihon += i % 2 == 0 ? "\xe6\x97\xa5" : "\xe6\x9c\xac";
    nihonSjis += i % 2 == 0 ? "\x93\xfa" : "\x96\x7b";
  }
  const std::string utf8 = edtest::Ppd("UTF-8"), sjis = edtest::Ppd("JIS83-RKSJ");
  const struct {
    std::string ppd, user, luna;
  } cases[] = {
      {utf8, ascii.substr(0, 32), ascii.substr(0, 32)},
      {utf8, ascii.substr(0, 33), ascii.substr(0, 32)},
      {utf8, ascii, ascii.substr(0, 32)},
      {utf8, accented.substr(0, 66), accented.substr(0, 64)},
      {utf8, "\xc3\xa9" + ascii.substr(0, 32), "\xc3\xa9" + ascii.substr(0, 31)},
      {sjis, nihon.substr(0, 99), nihonSjis.substr(0, 64)},
  };
  for (const auto& c : cases) {
    // Empty ticket, so the user name from the case is the only source of LUNA.
    EXPECT_EQ(edtest::Only(edtest::Header(zqf::Kv29Profile(), "", c.ppd, c.user), {"@PJL SET JOBATTR=\"@LUNA="}),
              Lines{AttrLF("LUNA=" + c.luna)})
        << c.user;
  }
}

// A whole kv29 job, in process.
zqtest::JobResult RunKv29(const std::string& options, const std::string& postscript, const std::string& ppd = "") {
  zqtest::JobSpec spec;
  spec.options = options;
  spec.postscript = postscript;
  spec.ppdPath = ppd;
  // Copies "2" shows up as the second number of each PAGE line on stderr.
  spec.copies = "2";
  return zqtest::RunInProcess(zqf::Kv29Profile(), spec);
}

TEST(Kv29Job, StreamWithoutJobModeTrailerOrJobCopy) {
  const std::string ps = "%!PS\n%%BeginProlog\n%%EndProlog\nbp\nep\nbp\nendp\nshowpage\n";
  const auto r = RunKv29("", ps);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind(kUel, 0), 0u);
  EXPECT_EQ(r.out.find("JOB MODE"), std::string::npos);
  // After ENTER LANGUAGE, the PostScript passes through byte for byte and is followed by 0x04.
  const std::string tail = "@PJL ENTER LANGUAGE=POSTSCRIPT\n" + ps + "\x04";
  // Guards the substr below against a short output.
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);  // 0x04 last: no trailer
  // "ep", "endp" and "showpage" each count a page.
  EXPECT_EQ(r.err, zqtest::kNoPpdWarning + "PAGE:1 2\nPAGE:2 2\nPAGE:3 2\n");
}

TEST(Kv29Job, FinishingSnippetsAtTheirEventsWhateverTheLayout) {
  const std::string ticket = edtest::Ticket({{KvbKey("SeparatorPageListTicket"), "2"},
                                             {KvbKey("SeparatorPageTicket"), "1 3"},
                                             {KvbKey("BookletMarginSwitchTicket"), "1"},
                                             {KvbKey("BookletMarginMMShiftTicket"), "5"},
                                             {KvbKey("AutoFitSwitchTicket"), "0"},
                                             {KvbKey("TabMarginSwitchTicket"), "1"},
                                             {KvbKey("TabMarginMMShiftTicket"), "5"},
                                             {"com.apple.print.PrintSettings.PMLayoutRows..n.", "2"},
                                             {"com.apple.print.PrintSettings.PMLayoutColumns..n.", "2"}});
  const auto r = RunKv29(ticket, zqtest::SamplePostScript(1));
  const std::string ps = zqtest::PostScriptPart(r.out);
  const auto frame = [](const std::string& body) {
    // Wraps each snippet in a stopped block, so an error inside it, such as a missing ProcSet, is
    // caught and the mark clears the stack.
    return "[{\n%%BeginNonPPDFeatures\n" + body + "%%EndNonPPDFeatures\n} stopped cleartomark\n";
  };
  // The separator-page snippet lands inside the prolog, after the bp/ep definitions and just
  // before EndProlog.
  EXPECT_NE(ps.find("%%BeginProlog\n/bp { /pgsave save def } bind def\n/ep { pgsave restore showpage } bind def\n" +
                    frame("1 dict dup/SeparatorPages[1 3]put/Custom/ProcSet findresource/setcoverseparator get exec\n") +
                    "%%EndProlog\n"),
            std::string::npos)
      << ps;
  // The 5 mm booklet shift is written as 5.000. With AutoFitSwitch at 0, the autoscale procedure
  // is called with false, and it is skipped if the ProcSet lacks it.
  EXPECT_NE(ps.find("%%BeginSetup\n" +
                    frame("5.000/Custom/ProcSet findresource/setsignatureimageshift get exec\n") +
                    frame("/Custom/ProcSet findresource/setsignatureautoscale 2 copy known {get false exch exec} "
                          "{pop pop} ifelse\n") +
                    "%%EndSetup\n"),
            std::string::npos)
      << ps;
  // No finishing PJL in this edition.
  EXPECT_EQ(r.out.find("TABS"), std::string::npos);
}

// Cancels the job at the "bp" of the third page.
void CancelOnThirdPage(zqf::Job&, int event, int page, zqf::Stream&) {
  // Sets the global cancel flag; page 2 is the third page here, so pages are counted from zero.
  if (event == 22 && page == 2) zqf::CancelJob = 1;
}
// Only the last hook is set; the other three are null.
const zqf::FilterModule kCancelModule{"Cancel", nullptr, nullptr, nullptr, CancelOnThirdPage};

TEST(Kv29Job, ACancelledJobEndsAfterItsPageWithTheEndOfJobByte) {
  // A local profile, so adding the module changes only this run.
  zqf::EditionProfile profile = zqf::Kv29Profile();
  // Appended to psOrder so its hook runs among the PostScript modules.
  profile.psOrder.push_back(&kCancelModule);
  zqtest::JobSpec spec;
  spec.postscript = zqtest::SamplePostScript(5);
  const auto r = zqtest::RunInProcess(profile, spec);
  // Cleared right after the run so later tests do not start out cancelled.
  zqf::CancelJob = 0;
  EXPECT_EQ(r.status, 0);
  // No copies were given, so each PAGE line reports 1. Exactly three pages are counted before the
  // cancel takes effect.
  EXPECT_EQ(r.err, zqtest::kNoPpdWarning + "PAGE:1 1\nPAGE:2 1\nPAGE:3 1\n");
  // The output ends with the third page's "ep" and then 0x04.
  EXPECT_EQ(r.out.substr(r.out.size() - 4), "ep\n\x04");
  EXPECT_EQ(r.out.find("(Page 4)"), std::string::npos);
}

TEST(Kv29Job, AnInputFileThatCannotBeOpenedFailsTheJob) {
  // Program name, job id, user, title, copies, options, then an input path that does not exist.
  std::vector<std::string> args = {"kv29-job-filter", "7", "alice", "Report", "1", "", "/nonexistent/job.ps"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // In-memory files capture both output streams so they can be read back after the run.
  const int out = memfd_create("out", 0), err = memfd_create("err", 0);
  const int status = zqf::RunJob(zqf::Kv29Profile(), 7, argv.data(), -1, out, err);
  // Status 1 marks the failed job.
  EXPECT_EQ(status, 1);
  // Nothing reaches the output once the file cannot be opened.
  EXPECT_EQ(zqtest::ReadAll(out), "");
  // The error follows the no-PPD warning, which is still written first.
  EXPECT_EQ(zqtest::ReadAll(err).rfind(zqtest::kNoPpdWarning + "ERROR: Unable to open print file", 0), 0u);
  ::close(out);
  ::close(err);
}

}  // namespace
