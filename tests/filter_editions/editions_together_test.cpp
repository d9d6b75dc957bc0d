// The three editions side by side in one process: each reads its own
// namespace, nothing of one job reaches the next, and a value too long for
// a PJL line is cut while its line stays closed.
#include <gtest/gtest.h>

#include <optional>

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
  const std::string kRefusal = "ERROR: Job not printed: its print type (";
  // A print type with the user and pass code a secure or sample job needs.
  const auto printType = [](const std::string& ns, const std::string& type) {
    return ns + "PrintTypeTicketKey=" + type + " " + ns + "PrintTypeUserNameTicketKey=bob " + ns +
           "PrintTypePasswordTicketKey=c2VjcmV0";
  };
  enum Outcome { kPrinted, kWarned, kRefused };
  const struct {
    const zqf::EditionProfile& profile;
    std::string options;
    Outcome outcome;
    const char* hold;  // the HOLD line, nullptr for none
  } cases[] = {
      {zqf::ArkProfile(), printType(kArk, "2"), kPrinted, "@PJL SET HOLD=STORE\n"},
      {zqf::ArkProfile(), printType(kKvb, "1"), kPrinted, nullptr},
      // The job's own print type decides, whatever the other family's says.
      {zqf::ArkProfile(), printType(kArk, "1") + " " + printType(kKvb, "2"), kPrinted, nullptr},
      // A hold asked for in keys this printer does not read would print at once.
      {zqf::ArkProfile(), printType(kKvb, "2"), kRefused, nullptr},
      {zqf::TeldProfile(), printType(kArk, "3"), kRefused, nullptr},
      {zqf::Kv29Profile(), printType(kArk, "5"), kRefused, nullptr},
      {zqf::Kv29Profile(), printType(kArk, "4"), kRefused, nullptr},
      // A print type that holds nothing prints, with a word.
      {zqf::TeldProfile(), printType(kArk, "7"), kWarned, nullptr},
  };
  const auto count = [](const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  for (const auto& c : cases) {
    zqtest::JobSpec spec;
    spec.options = c.options;
    const zqtest::HeaderRun run = zqtest::RunHeaderOf(c.profile, spec);
    const std::string what = std::string(c.profile.name) + ": " + c.options;
    EXPECT_EQ(count(run.err, kWarning), c.outcome == kWarned ? 1u : 0u) << what << "\n" << run.err;
    EXPECT_EQ(count(run.err, kRefusal), c.outcome == kRefused ? 1u : 0u) << what << "\n" << run.err;
    EXPECT_EQ(run.out.empty(), c.outcome == kRefused) << what;
    EXPECT_EQ(edtest::Only(zqtest::HeaderLines(run.out), {"@PJL SET HOLD="}),
              c.hold != nullptr ? Lines{c.hold} : Lines{})
        << what;
  }
}

// A job that asks to be held is held or not printed, whatever road its
// ticket took (lp -o, lpoptions, a dialog). A user name longer than the
// printer's field holds it under what the field keeps, whole characters;
// one that comes to nothing on the printer holds it under its owner; each
// with a WARNING that names the setting. Where nothing can hold it as it
// asks, the filter refuses it with an ERROR and writes no byte of it. No
// value the job gives reaches the log: it may be a secret.
TEST(EditionsTogether, AJobThatAsksToBeHeldIsHeldOrNotPrinted) {
  struct Edition {
    const char* name;
    const zqf::EditionProfile& profile;
    std::string ns, ppd;
    size_t userBytes;  // what its print-type user name holds
  };
  const Edition teld{"TELD", zqf::TeldProfile(), kKvb, "", 72};
  const Edition ark{"ARK", zqf::ArkProfile(), kArk, "", 96};
  const Edition arkUtf8{"ARK UTF-8", zqf::ArkProfile(), kArk, edtest::Ppd("UTF-8"), 96};
  const Edition arkReduced{"ARK Default04", zqf::ArkProfile(), kArk,
                           edtest::Ppd("UTF-8", {{"ZQXPrintTypeSettings", "Default04"}}), 96};
  const Edition kv29{"kv29", zqf::Kv29Profile(), kKvb, "", 24};
  const Edition kv29Utf8{"kv29 UTF-8", zqf::Kv29Profile(), kKvb, edtest::Ppd("UTF-8"), 24};

  using Ticket = std::vector<std::pair<std::string, std::optional<std::string>>>;  // nullopt: key absent
  struct Run {
    Lines hold;
    std::string out, err;
  };
  const auto run = [](const Edition& e, const Ticket& ticket, const std::string& owner) {
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const auto& [name, value] : ticket) {
      if (value) keyed.push_back({e.ns + name, *value});
    }
    zqtest::JobSpec spec;
    spec.options = edtest::Ticket(keyed);
    spec.ppdPath = e.ppd;
    spec.user = owner;
    const zqtest::HeaderRun r = zqtest::RunHeaderOf(e.profile, spec);
    return Run{edtest::Only(zqtest::HeaderLines(r.out), {"@PJL SET HOLD", "@PJL SET USERNAME", "@PJL SET BOX",
                                                         "@PJL SET JOBATTR=\"@PRTM"}),
               r.out, r.err};
  };
  const auto held = [](const std::string& type, const std::string& user) {
    return type == "3" ? Lines{"@PJL SET HOLD=PROOF\n", "@PJL SET USERNAME=\"" + user + "\"\r\n"}
                       : Lines{"@PJL SET HOLD=STORE\n", "@PJL SET HOLDTYPE=PRIVATE\n",
                               "@PJL SET USERNAME=\"" + user + "\"\r\n", "@PJL SET HOLDENCRYPTKEY=\"c2VjcmV0\"\r\n"};
  };
  const auto underOwner = [](const std::string& type, const std::string& owner, const std::string& why) {
    return std::string("WARNING: ") + (type == "3" ? "Sample" : "Secure") +
           " print: the job is held under its owner's name \"" + owner +
           "\", as the user name set in PrintTypeUserNameTicketKey cannot reach the printer (" + why + ")\n";
  };
  const std::string kNone = "none was given", kChars = "the printer cannot take its characters",
                    kSpaces = "the printer would get nothing but spaces";

  // Every user name the printer cannot get, on every edition: the owner's.
  for (const Edition* e : {&teld, &ark, &arkUtf8, &kv29}) {
    const std::pair<std::optional<std::string>, std::string> names[] = {
        {std::nullopt, kNone}, {"", kNone}, {"   ", kSpaces}, {"caf\xe9", kChars},  // Latin-1, no UTF-8
        {"\"\"\t", kChars},    {"/300", kChars},  // an escape of nothing
        {"\xf0\x9f\x98\x80\xf0\x90\x8d\x88", kChars},  // U+1F600 U+10348 only
        // Longer than the field, and nothing but spaces in what it keeps.
        {std::string(e->userBytes, ' ') + "u", kSpaces}};
    for (const std::string type : {"2", "3"}) {
      for (const auto& [name, why] : names) {
        SCOPED_TRACE(std::string(e->name) + ", print type " + type + ", user name " + name.value_or("absent"));
        const Run r = run(*e, {{"PrintTypeTicketKey", type}, {"PrintTypeUserNameTicketKey", name},
                               {"PrintTypePasswordTicketKey", "c2VjcmV0"}},
                          "alice");
        EXPECT_EQ(r.hold, held(type, "alice"));
        EXPECT_EQ(r.err, underOwner(type, "alice", why));
      }
    }
  }

  // A user name longer than the field: held under what the field keeps of
  // it, cut between characters in the printer's text.
  const auto firstBytes = [](const std::string& type, size_t kept, size_t field) {
    return std::string("WARNING: ") + (type == "3" ? "Sample" : "Secure") + " print: the job is held under the first " +
           std::to_string(kept) + " bytes of the user name set in PrintTypeUserNameTicketKey, which is longer than the " +
           std::to_string(field) + " bytes the printer takes\n";
  };
  const auto accented = [](size_t n) {  // "a" and n e-acutes in UTF-8: 1 + 2n bytes
    std::string text = "a";
    for (size_t i = 0; i < n; ++i) text += "\xc3\xa9";
    return text;
  };
  const struct {
    const Edition& edition;
    std::string name, kept;  // the ticket's name, what the printer gets of it
  } cut[] = {
      {teld, std::string(73, 'u'), std::string(72, 'u')},
      {teld, accented(96), accented(35)},
      {ark, std::string(97, 'u'), std::string(96, 'u')},
      {ark, accented(96), "a" + std::string(95, '\xe9')},  // Latin-1
      {arkUtf8, accented(96), accented(47)},
      {arkReduced, std::string(97, 'u'), std::string(96, 'u')},
      {kv29, std::string(25, 'u'), std::string(24, 'u')},
      {kv29Utf8, accented(96), accented(11)},
  };
  for (const auto& c : cut) {
    for (const std::string type : {"2", "3"}) {
      SCOPED_TRACE(std::string(c.edition.name) + ", print type " + type + ", a " + std::to_string(c.name.size()) +
                   "-byte user name");
      const Run r = run(c.edition, {{"PrintTypeTicketKey", type}, {"PrintTypeUserNameTicketKey", c.name},
                                    {"PrintTypePasswordTicketKey", "c2VjcmV0"}},
                        "alice");
      EXPECT_EQ(r.hold, held(type, c.kept));
      EXPECT_EQ(r.err, firstBytes(type, c.kept.size(), c.edition.userBytes));
    }
  }

  // Characters the printer's text has no form for: TELD and ARK leave them
  // out and say how many, and of what kind; kv29 converts the part the
  // field keeps, so one after the cut costs nothing there, and one within it
  // leaves the name unprintable, held under the owner.
  const std::string grin = "\xf0\x9f\x98\x80", gothic = "\xf0\x90\x8d\x88";  // U+1F600, U+10348
  const std::string nihon = "\xe6\x97\xa5\xe6\x9c\xac";                           // U+65E5 U+672C
  const std::string shikaru = "\xf0\xa0\xae\x9f";  // U+20B9F, which Shift-JIS X0213 has (0x98 0x73)
  const std::string bmp = "outside the Basic Multilingual Plane", latin1 = "outside Latin-1";
  const auto escapedU = [](size_t n) {  // n u's as the dialog escapes them
    std::string text;
    for (size_t i = 0; i < n; ++i) text += "/117";
    return text;
  };
  const auto leftOut = [](const std::string& type, size_t n, const std::string& kind) {
    return std::string("WARNING: ") + (type == "3" ? "Sample" : "Secure") +
           " print: the job is held under the user name set in PrintTypeUserNameTicketKey without its " +
           std::to_string(n) + (n == 1 ? " character " : " characters ") + kind + ", which the printer cannot take\n";
  };
  const struct {
    const Edition& edition;
    std::string name, kept;  // kept: what the printer gets, "" for the owner's name
    size_t leftOut;          // characters left out
    std::string kind;        // of which kind; where the owner stands in, why
    bool longer;             // the name fills the field before it ends
  } formless[] = {
      {teld, "bob" + grin + "x", "bobx", 1, bmp, false},
      {teld, "a" + gothic + "b" + grin, "ab", 2, bmp, false},
      {teld, std::string(72, 'u') + grin, std::string(72, 'u'), 0, "", true},
      {teld, std::string(70, 'u') + grin + "uuu", std::string(72, 'u'), 1, bmp, true},
      {teld, "bob" + nihon, "bob" + nihon, 0, "", false},
      {ark, "bob" + grin + "x", "bobx", 1, latin1, false},
      {ark, "bob" + nihon + "x", "bobx", 2, latin1, false},
      {arkUtf8, "bob" + grin + "x", "bobx", 1, bmp, false},
      {arkUtf8, gothic + "a" + gothic + "b" + grin, "ab", 3, bmp, false},
      {arkUtf8, "bob" + nihon, "bob" + nihon, 0, "", false},
      {arkReduced, "a" + gothic + "b" + grin, "ab", 2, bmp, false},
      {kv29, std::string(24, 'u') + grin, std::string(24, 'u'), 0, "", true},
      {kv29, std::string(23, 'u') + nihon + grin, std::string(23, 'u'), 0, "", true},
      {kv29, "u" + shikaru, "u\x98\x73", 0, "", false},
      {kv29, "bob" + grin + "x", "", 0, kChars, false},
      {kv29, std::string(22, 'u') + grin + "u", "", 0, kChars, false},
      {kv29Utf8, "bob" + grin + "x", "bob" + grin + "x", 0, "", false},
      {kv29Utf8, std::string(22, 'u') + grin, std::string(22, 'u'), 0, "", true},
      // A name that fills the field whole, given plain or escaped as the
      // dialog writes it.
      {teld, std::string(72, 'u'), std::string(72, 'u'), 0, "", false},
      {teld, escapedU(72), std::string(72, 'u'), 0, "", false},
      {teld, escapedU(73), std::string(72, 'u'), 0, "", true},
      {kv29, escapedU(24), std::string(24, 'u'), 0, "", false},
  };
  for (const auto& c : formless) {
    for (const std::string type : {"2", "3"}) {
      SCOPED_TRACE(std::string(c.edition.name) + ", print type " + type + ", user name " + c.name);
      const Run r = run(c.edition, {{"PrintTypeTicketKey", type}, {"PrintTypeUserNameTicketKey", c.name},
                                    {"PrintTypePasswordTicketKey", "c2VjcmV0"}},
                        "alice");
      EXPECT_EQ(r.hold, held(type, c.kept.empty() ? "alice" : c.kept));
      std::string log = c.kept.empty() ? underOwner(type, "alice", c.kind) : "";
      if (c.leftOut > 0) log += leftOut(type, c.leftOut, c.kind);
      if (c.longer) log += firstBytes(type, c.kept.size(), c.edition.userBytes);
      EXPECT_EQ(r.err, log);
    }
  }

  // As the scheduler runs the filters, on the printers' own PPDs (TELD and
  // ARK take UTF-8, the kv29 sample Shift-JIS).
  const struct {
    const char *program, *ppd;
    std::string ns, name, kept, log;
  } shipped[] = {
      {"teld-job-filter", "zq-teld-sample.ppd", kKvb, "bob" + grin + "x", "bobx", leftOut("3", 1, bmp)},
      {"ark-job-filter", "zq-ark-sample.ppd", kArk, "bob" + grin + "x", "bobx", leftOut("3", 1, bmp)},
      {"kv29-job-filter", "zq-kv29-sample.ppd", kKvb, std::string(24, 'u') + grin, std::string(24, 'u'),
       firstBytes("3", 24, 24)},
  };
  for (const auto& c : shipped) {
    SCOPED_TRACE(c.program);
    zqtest::JobSpec spec;
    spec.options = edtest::Ticket({{c.ns + "PrintTypeTicketKey", "3"}, {c.ns + "PrintTypeUserNameTicketKey", c.name}});
    spec.ppdPath = std::string(ZQ_SOURCE_DIR) + "/ppd/" + c.ppd;
    const zqtest::JobResult r = zqtest::RunProgram(zqtest::BinPath(c.program), spec);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(edtest::Only(zqtest::HeaderLines(r.out), {"@PJL SET HOLD", "@PJL SET USERNAME"}), held("3", c.kept));
    EXPECT_NE(r.err.find(c.log), std::string::npos) << r.err;
  }

  // The owner cannot always stand in, and some holds have nothing to stand in.
  const auto refused = [](const std::string& why) { return "ERROR: Job not printed: " + why + "\n"; };
  const std::string noOwner = "Secure print holds it under a user name, and the printer can take neither the one set "
                              "in PrintTypeUserNameTicketKey (none was given) nor the job owner's, so it would print "
                              "the job at once";
  const std::string passCode = "the pass code set in PrintTypePasswordTicketKey cannot reach the printer (" + kChars +
                               "), and without it the held job would be open to anyone at the printer";
  const auto startTime = [](const std::string& why) {
    return "delayed print needs the start time set in DelayPrintTicketKey, which cannot reach the printer (" + why +
           "), so it would print the job at once";
  };
  const std::string boxPassword = "the mailbox password set in PrintTypeMBNPasswordTicketKey cannot reach the printer (" +
                                  kChars + "), and without it the mailbox would keep the job unprotected";
  std::string owner25 = "a", owner23 = "a";  // 25 bytes, and its first 23: whole characters
  for (int i = 0; i < 12; ++i) owner25 += "\xc3\xa9";
  for (int i = 0; i < 11; ++i) owner23 += "\xc3\xa9";
  const Ticket secureNoName = {{"PrintTypeTicketKey", "2"}, {"PrintTypePasswordTicketKey", "c2VjcmV0"}};
  const auto secureFor = [](const std::string& passCode) -> Ticket {
    return {{"PrintTypeTicketKey", "2"}, {"PrintTypeUserNameTicketKey", "bob"}, {"PrintTypePasswordTicketKey", passCode}};
  };
  const struct {
    const Edition& edition;
    Ticket ticket;
    std::string owner;
    Lines hold;       // none, and no byte written at all, where refused
    std::string log;  // the whole log
  } cases[] = {
      // The rule leaves no owner's name to hold under: an empty one, or
      // one of letters a plain-ASCII printer has no form for.
      {teld, secureNoName, "", {}, refused(noOwner)},
      {kv29, secureNoName, "", {}, refused(noOwner)},
      {teld, secureNoName, "jos\xc3\xa9", {}, refused(noOwner)},
      {arkUtf8, secureNoName, "jos\xc3\xa9", held("2", "jos\xc3\xa9"), underOwner("2", "jos\xc3\xa9", kNone)},
      // The owner's name cut to the field, between characters.
      {teld, secureNoName, std::string(80, 'o'), held("2", std::string(72, 'o')),
       underOwner("2", std::string(72, 'o'), kNone)},
      {kv29Utf8, secureNoName, owner25, held("2", owner23), underOwner("2", owner23, kNone)},
      // What a TELD OPS-PDF driver sends for secure print: the print type
      // and the product only.
      {teld, {{"PrintTypeTicketKey", "2"}, {"PrintTypeProductTypeTicketKey", "4"}}, "alice",
       {"@PJL SET HOLD=STORE\n", "@PJL SET USERNAME=\"alice\"\r\n"}, underOwner("2", "alice", kNone)},
      // A product whose dialog lets a name of spaces through takes it.
      {arkReduced, {{"PrintTypeTicketKey", "3"}, {"PrintTypeUserNameTicketKey", "   "}}, "alice", held("3", "   "), ""},
      {arkReduced, {{"PrintTypeTicketKey", "3"}, {"PrintTypeUserNameTicketKey", "\"\""}}, "alice", held("3", "alice"),
       underOwner("3", "alice", kChars)},
      // A pass code given that cannot reach the printer.
      {teld, secureFor("caf\xe9"), "alice", {}, refused(passCode)},
      {ark, secureFor("\"\""), "alice", {}, refused(passCode)},
      // ... where what its field keeps is nothing the printer takes.
      {teld, secureFor(std::string(16, '\x01') + "1234"), "alice", {}, refused(passCode)},
      // ... which comes first: nothing is said of a name no job will carry.
      {kv29, {{"PrintTypeTicketKey", "2"}, {"PrintTypePasswordTicketKey", "/300"}}, "alice", {}, refused(passCode)},
      // Delayed print without a start time the printer gets.
      {teld, {{"PrintTypeTicketKey", "4"}}, "alice", {}, refused(startTime(kNone))},
      {ark, {{"PrintTypeTicketKey", "4"}, {"DelayPrintTicketKey", "  "}}, "alice", {}, refused(startTime(kSpaces))},
      {kv29, {{"PrintTypeTicketKey", "4"}, {"DelayPrintTicketKey", "caf\xe9"}}, "alice", {}, refused(startTime(kChars))},
      // A mailbox password given that cannot reach the printer.
      {ark, {{"PrintTypeTicketKey", "5"}, {"PrintTypeMBNTicketKey", "7"}, {"PrintTypeMBNPasswordTicketKey", "caf\xe9"}},
       "alice", {}, refused(boxPassword)},
      {kv29, {{"PrintTypeTicketKey", "5"}, {"PrintTypeMBNTicketKey", "7"}, {"PrintTypeMBNPasswordTicketKey", "\x01"}},
       "alice", {}, refused(boxPassword)},
      // A product without delayed or mailbox print cannot hold such a job.
      {arkReduced, {{"PrintTypeTicketKey", "4"}, {"DelayPrintTicketKey", "2026:12:08:09:05"}}, "alice", {},
       refused("this printer has no delayed print, so it would print the job at once")},
      {arkReduced, {{"PrintTypeTicketKey", "5"}, {"PrintTypeMBNTicketKey", "7"}}, "alice", {},
       refused("this printer has no mailbox print, so it would print the job at once")},
  };
  for (const auto& c : cases) {
    std::string what = std::string(c.edition.name) + ", owner \"" + c.owner + "\":";
    for (const auto& [name, value] : c.ticket) what += " " + name + "=" + value.value_or("(absent)");
    SCOPED_TRACE(what);
    const Run r = run(c.edition, c.ticket, c.owner);
    EXPECT_EQ(r.hold, c.hold);
    EXPECT_EQ(r.err, c.log);
    if (c.hold.empty()) {
      EXPECT_EQ(r.out, "") << "a refused job has no byte";
    }
  }

  // A start time the printer takes is the dialog's YYYY:MM:DD:HH:MM, each
  // field within its range, on a day the calendar has; any other is refused
  // as a missing one is.
  const std::string notATime = refused(startTime("it is not a time of the form YYYY:MM:DD:HH:MM"));
  const std::string noSuchDay = refused(startTime("its date does not exist"));
  const std::pair<std::string, std::string> times[] = {  // the time, the log ("" where taken)
      {"2026:12:08:09:05", ""},           {"2027:01:01:00:00", ""},          {"2026:12:31:23:59", ""},
      {"garbage", notATime},              {"2230", notATime},                {"2026:12:08:09:5", notATime},
      {"2026:12:08:09:050", notATime},    {" 2026:12:08:09:05", notATime},   {"2026-12-08 09:05", notATime},
      {"26:12:08:09:05", notATime},       {"+026:12:08:09:05", notATime},    {"2026:00:08:09:05", notATime},
      {"2026:13:08:09:05", notATime},     {"2026:12:00:09:05", notATime},    {"2026:12:32:09:05", notATime},
      {"2026:12:08:24:00", notATime},     {"2026:12:08:09:60", notATime},    {"2026:12:08:09:-5", notATime},
      {"2026:12", notATime},              {"2025:02:29", notATime},
      // Days the calendar has, and days it has not.
      {"2024:02:29:10:00", ""},           {"2000:02:29:00:00", ""},          {"2026:01:31:10:00", ""},
      {"2026:02:28:10:00", ""},           {"0001:01:01:00:00", ""},          {"9999:12:31:23:59", ""},
      {"2026:02:31:10:00", noSuchDay},    {"2025:02:29:10:00", noSuchDay},   {"2100:02:29:10:00", noSuchDay},
      {"2026:04:31:10:00", noSuchDay},    {"2026:06:31:10:00", noSuchDay},   {"2026:09:31:10:00", noSuchDay},
      {"2026:11:31:10:00", noSuchDay},    {"0000:01:01:00:00", noSuchDay}};
  for (const Edition* e : {&teld, &ark, &arkUtf8, &kv29, &kv29Utf8}) {
    for (const auto& [time, log] : times) {
      SCOPED_TRACE(std::string(e->name) + ", start time \"" + time + "\"");
      const Run r = run(*e, {{"PrintTypeTicketKey", "4"}, {"DelayPrintTicketKey", time}}, "alice");
      EXPECT_EQ(r.hold, log.empty() ? Lines{"@PJL SET JOBATTR=\"@PRTM=" + time + "\"\r\n"} : Lines{});
      EXPECT_EQ(r.err, log);
      if (!log.empty()) {
        EXPECT_EQ(r.out, "");
      }
    }
  }
  // As the scheduler runs the filters: status 1 and not one byte.
  for (const auto& [name, ns] : {std::pair{"teld-job-filter", kKvb}, {"ark-job-filter", kArk}, {"kv29-job-filter", kKvb}}) {
    for (const auto& [time, log] : {std::pair{"garbage", notATime}, {"2026:02:31:10:00", noSuchDay}}) {
      SCOPED_TRACE(std::string(name) + ", start time " + time);
      zqtest::JobSpec spec;
      spec.options = edtest::Ticket({{ns + "PrintTypeTicketKey", "4"}, {ns + "DelayPrintTicketKey", time}});
      const zqtest::JobResult r = zqtest::RunProgram(zqtest::BinPath(name), spec);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(log), std::string::npos) << r.err;
    }
  }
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

// The "PAGE:" lines of a job's log.
std::string PageLines(const std::string& err) {
  std::string logged;
  for (size_t at = err.find("PAGE:"); at != std::string::npos; at = err.find("PAGE:", at + 1)) {
    logged += err.substr(at, err.find('\n', at) + 1 - at);
  }
  return logged;
}

std::string ExpectedPageLines(int pages, const std::string& copies) {
  std::string expected;
  for (int p = 1; p <= pages; ++p) expected += "PAGE:" + std::to_string(p) + " " + copies + "\n";
  return expected;
}

// Every edition logs each page the PostScript prints once ("PAGE:n
// copies", which the scheduler counts), whoever made the PostScript: the
// dialog, pstops from any application, groff, ps2write, poppler and cairo
// from a PDF; only what the program itself reads as a page end counts,
// never one in a procedure body, a string or a comment. Pictures and
// strings hold any bytes ("{", "(", "~>", binary data) and lose no page:
// through pstops the pages are those pstops laid out. Alike with a
// watermark chosen, where the saves of the page procedures are looked for.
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
      "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%Page: 1 1\n(a string\nshowpage\n%%EndPage\n) pop\n"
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
  // A file without page comments that embeds an EPS of its own.
  const std::string nonDscWithEps =
      "%!PS\n/Helvetica 20 selectfont\n72 700 moveto (one) show showpage\n%%BeginDocument: logo.eps\n"
      "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n0 0 moveto 10 10 lineto stroke\n%%EndDocument\n"
      "72 700 moveto (two) show showpage\n72 700 moveto (three) show showpage\n";
  // A page comment in a page's binary data, which pstops copies unread.
  const std::string commentInData =
      "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%Page: 1 1\n%%BeginBinary: 12\n%%Page: 9 9\nshowpage\n"
      "%%Page: 2 2\nshowpage\n%%EOF\n";
  // The pages of a file that is no DSC document are its page ends, and a
  // file that shows them in a procedure logs one, as pstops counts it.
  const std::string notDsc = "%!PS\n%%Page: 1 1\nshowpage\n%%Page: 2 2\nshowpage\n%%Page: 3 3\n";
  // An EPS file prints no page of its own where pstops turns showpage off.
  const std::string eps = zqtest::DisabledEps();
  // As Windows drivers print to a file: the printer's job control around it.
  const std::string windows = zqtest::WindowsPrintToFile(3);
  const std::string dvipsLongPath =
      zqtest::DvipsDocument(3, true, "figures-" + std::string(120, 'x') + "/" + std::string(120, 'y'));
  // EPS files without their "%%EOF" (one in the other) in a file without
  // page comments: the rest of the file is theirs, up to the end of the
  // document pstops wraps the file in.
  const std::string openEps =
      "%!PS\n/Helvetica 20 selectfont\n72 720 moveto (one) show showpage\nsave /showpage {} def\n"
      "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 5 5\n"
      "0 0 moveto 10 10 lineto stroke showpage\nrestore\n";
  // a2ps of an empty file: a DSC document that says it has no page.
  const std::string empty = zqtest::Converted("", "a2ps -q -o {out} {in}");
  constexpr int kPrinted = 0, kLaidOut = -1, kNone = -2, kSheets = -3;
  struct Case {
    std::string name;
    std::string postscript;
    int pages;  // kPrinted: as many as Ghostscript prints; kLaidOut: pstops's "%%Page:" lines
    const char* copies = "2";  // the copies the device makes of each
  };
  // The job asks for two copies: pstops lets the device make them, or, when
  // they are collated, writes them into the document itself.
  std::vector<Case> cases = {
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
      {"without page comments, with an EPS, after pstops", zqtest::Pstops(nonDscWithEps, "", "2"), 3},
      {"a page comment in binary data", commentInData, 2},
      {"a page comment in binary data after pstops", zqtest::Pstops(commentInData, "", "2"), 2},
      {"page comments of a file that is no DSC document", notDsc, 2},
      {"a loop of showpages", zqtest::ShowpageLoopDocument(20), 1},
      {"a loop of showpages after pstops", zqtest::Pstops(zqtest::ShowpageLoopDocument(20), "", "2"), 1},
      {"dvips -N", zqtest::DvipsDocument(10), 1},
      {"dvips -N after pstops", zqtest::Pstops(zqtest::DvipsDocument(10), "", "2"), 1},
      // Each picture's "%%BeginDocument:" line names it by a path longer
      // than a conforming comment line.
      {"dvips, pictures under a long path", dvipsLongPath, 3},
      {"dvips, pictures under a long path, after pstops", zqtest::Pstops(dvipsLongPath, "", "2"), 3},
      {"a last showpage without a line end", "%!PS\nshowpage\nshowpage", 2},
      {"showpage before Ctrl-D", "%!PS\nshowpage\nshowpage\x04", 2},
      {"an EPS", eps, 1},
      {"an EPS after pstops", zqtest::Pstops(eps, "", "2"), kNone},
      {"a Windows driver's file", windows, 3},
      {"a Windows driver's file after pstops", zqtest::Pstops(windows, "", "2"), 3},
      {"EPS files without their end", openEps, kPrinted},
      {"EPS files without their end after pstops", zqtest::Pstops(openEps, "", "2"), kPrinted},
      // Nothing prints, and the page count says so.
      {"a page range that selects none, after pstops", zqtest::Pstops(dialog, "page-ranges=5-6", "2"), kNone},
      {"an empty document", empty, kNone},
      {"an empty document after pstops", zqtest::Pstops(empty, "", "2"), kNone},
  };
  const std::string pictures2 = zqtest::Converted(zqtest::PictureDocument(2, 2), "ps2pdf {in} {out}");
  const std::string pictures3 = zqtest::Converted(zqtest::PictureDocument(3, 1), "ps2pdf {in} {out}");
  std::string code = "x ~> y {\n";
  for (int line = 1; line < 100; ++line) code += "  val line" + std::to_string(line) + " = List ~> Option\n";
  const std::pair<std::string, std::string> pictures[] = {
      {"pdftops -level3", zqtest::Converted(pictures2, "pdftops -level3 {in} {out}")},
      {"ps2write, binary", zqtest::Converted(pictures3, "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ps2write "
                                                        "-dASCII85EncodePages=false -sOutputFile={out} {in}")},
      {"pdftops -level1 -binary", zqtest::Converted(pictures3, "pdftops -level1 -binary {in} {out}")},
      {"cairo", zqtest::Converted(zqtest::Converted(zqtest::PictureDocument(21, 1), "ps2pdf {in} {out}"),
                                  "pdftocairo -ps {in} {out}")},
      {"pictures of their own", zqtest::PictureDocument(3, 3)},
      {"enscript of code", zqtest::Converted(code, "enscript -q -o {out} {in}")},
      // The dialog's pages, one holding data that reads as an open string
      // or procedure, or a string that holds "~>" and "{".
      {"ASCII85 data", zqtest::SamplePostScriptWith(3, 1, zqtest::kAscii85Picture)},
      {"a picture of a brace", zqtest::SamplePostScriptWith(3, 2, zqtest::kBracePicture)},
      {"a string", zqtest::SamplePostScript(2, "72 600 moveto (List ~> Option {) show\n")},
  };
  for (const auto& [name, postscript] : pictures) {
    cases.push_back({name, postscript, kPrinted});
    cases.push_back({name + " after pstops", zqtest::Pstops(postscript, "", "2"), kLaidOut});
    cases.push_back({name + " after pstops, two up", zqtest::Pstops(postscript, "number-up=2", "2"), kLaidOut});
  }
  // Data sections as pstops reads them: hex data whose count is too large
  // (a CR LF counted for each LF), data shorter than it says, binary data
  // whose last byte the end of an embedded document follows on its line.
  const std::pair<std::string, std::string> sections[] = {
      {"an EPS logo of hex data", zqtest::EpsLogoHexDocument(10)},
      {"hex data shorter than declared", zqtest::ShortDataDocument(0)},
      {"lines of data fewer than declared", zqtest::ShortDataDocument(1)},
      {"binary data ending an embedded document", zqtest::BinaryThenEndDocument(10)},
  };
  for (const auto& [name, postscript] : sections) {
    cases.push_back({name, postscript, kPrinted});
    cases.push_back({name + " after pstops", zqtest::Pstops(postscript, "", "2"), kSheets});
    cases.push_back({name + " after pstops, two up", zqtest::Pstops(postscript, "number-up=2", "2"), kSheets});
  }
  // pdftops -eps of a photo, a scan and a page of text and picture prints
  // its page sent straight to the printer, none through pstops.
  for (int kind = 0; kind < 3; ++kind) {
    const std::string eps = zqtest::PdftopsEps(kind);
    cases.push_back({"pdftops -eps, kind " + std::to_string(kind), eps, kPrinted});
    cases.push_back({"pdftops -eps, kind " + std::to_string(kind) + " after pstops", zqtest::Pstops(eps, "", "2"), kNone});
  }
  for (const Case& c : cases) {
    const int pages = c.pages > 0 || c.pages == kNone ? std::max(c.pages, 0)
                      : c.pages == kLaidOut ? static_cast<int>(zqtest::Count("\n" + c.postscript, "\n%%Page:"))
                      : c.pages == kSheets  ? zqtest::PstopsPages(c.postscript)
                                            : zqtest::GhostscriptPages(c.postscript);
    ASSERT_TRUE(pages > 0 || c.pages == kNone) << c.name << ": Ghostscript does not print it";
    const std::string expected = ExpectedPageLines(pages, c.copies);
    for (const zqf::EditionProfile* edition : {&zqf::TeldProfile(), &zqf::ArkProfile(), &zqf::Kv29Profile()}) {
      const std::string ns = edition == &zqf::ArkProfile() ? kArk : kKvb;
      for (const std::string& options :
           {std::string(), edtest::Ticket({{ns + "WMARKNameTicket", "4472616674"}, {ns + "WMARKTypeTicket", "0"},
                                           {ns + "WMARKTextTicket", "(DRAFT)"}, {ns + "WMARKFontTicket", "Courier"},
                                           {ns + "WMARKFontSizeTicket", "48"}})}) {
        zqtest::JobSpec spec;
        spec.postscript = c.postscript;
        spec.copies = "2";
        spec.options = options;
        const auto r = zqtest::RunInProcess(*edition, spec);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(PageLines(r.err), expected)
            << c.name << ", " << edition->name << (options.empty() ? "" : ", watermark");
        // What reaches the device prints as the job did (a watermark drawn
        // at a page end takes nothing away).
        if (edition == &zqf::TeldProfile() && !options.empty()) {
          const int given = zqtest::GhostscriptPages(c.postscript);
          if (given >= 0) {
            EXPECT_EQ(zqtest::GhostscriptPages(zqtest::PostScriptPart(r.out)), given) << c.name << ": device stream";
          }
        }
      }
    }
  }
}

}  // namespace

