// The three builds of the Account extension side by side: the same
// printdialog script on each edition's sample printer, and what differs in
// the panels and the ticket (list contents, name widths, keys and
// namespaces, the encoding attribute, where remembered values live).
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../framework/ppd_fixture.h"
#include "../support/parsed_options.h"
#include "filter_harness.h"
#include "print_dialog_run.h"
#include "zqpde/value_cache.h"
#include "zqp/system_files.h"
#include "zqpde/ticket_value.h"

namespace zqacct {
namespace {

namespace fs = std::filesystem;

struct Edition {
    const char* name;
    const char* ns;       // ticket namespace
    const char* printer;  // printer ID (the PPD's file name)
    const char* kinds;    // "com.tavelle.<kinds>.pde."
    const char* help;     // the help key of the sample PPD's product values
};
const Edition kARK{"ARK", "com.tavelle.qdm.printsettings.", "zq-ark", "r15", "ARK"};
const Edition kTELD{"TELD", "com.tavelle.kvb.printsettings.", "zq-teld", "teld15", "TELD"};
const Edition kKV29{"kv29", "com.tavelle.kvb.printsettings.", "zq-kv29", "kv29", "KV29"};
const Edition* const kEditions[] = {&kARK, &kTELD, &kKV29};

std::string SamplePPD(const Edition& e) {
    return zqtest::Slurp(std::string(ZQ_SOURCE_DIR "/ppd/") + e.printer + "-sample.ppd");
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Every edition's sample printer set to the same product and to UTF-8 text.
std::string ProductPPD(const Edition& e, const std::string& product) {
    std::string ppd = SamplePPD(e);
    const std::string help = std::string("-") + e.help + "\"";
    for (const char* attribute : {"*ZQXPrintTypeSettings: \"", "*ZQXAccountingSettings: \""}) {
        const size_t at = ppd.find(attribute);
        const size_t end = ppd.find('"', at + std::strlen(attribute));
        ppd.replace(at, end + 1 - at, attribute + product + help);
    }
    if (e.name == kKV29.name)
        ppd = Replace(ppd, "*ZQPrinterLanguageEncoding: \"JIS83-RKSJ\"", "*ZQPrinterLanguageEncoding: \"UTF-8\"");
    return ppd;
}

struct EditionRun {
    const Edition* edition;
    zqtest::DialogResult result;
    std::map<std::string, std::string> ticket;
    std::string Ticket(const std::string& name) const {
        auto it = ticket.find(edition->ns + name);
        return it == ticket.end() ? "<none>" : it->second;
    }
    bool Says(const std::string& text) const { return result.err.find(text) != std::string::npos; }
};

class EditionDialog : public ::testing::Test {
protected:
    // script after the line that opens the panel ("PrintTypeKind" or "AccountKind"; empty: none).
    EditionRun Dialog(const Edition& e, const std::string& kind, const std::string& script, const std::string& ppd,
               const std::string& settings = "", const std::string& output = "--ticket") {
        const std::string ppdPath = dir_.Write(std::string(e.printer) + ".ppd", ppd);
        const std::string open =
            kind.empty() ? "" : std::string("panel com.tavelle.") + e.kinds + ".pde." + kind + "\nshow\n";
        std::string args = "--ppd '" + ppdPath + "' --bundles '" ZQ_BUNDLES_DIR "' --script '" +
                           dir_.Write("script.txt", open + script) + "' " + output;
        if (!settings.empty()) args += " --settings '" + dir_.Write("settings.txt", settings) + "'";
        EditionRun r{&e, {}, {}};
        r.result = zqtest::RunPrintDialog("env TZ=UTC ZQ_PREFS_DIR='" + PrefsFolder() + "' ZQ_ROOT='" + dir_.path() + "/" +
                                              root_ + "' " + env_ + " " ZQ_PRINTDIALOG,
                                          args, dir_.path());
        std::istringstream lines(r.result.out);
        for (std::string line; std::getline(lines, line);)
            if (size_t eq = line.find('='); eq != std::string::npos) r.ticket[line.substr(0, eq)] = line.substr(eq + 1);
        return r;
    }
    // The next table row's own preferences and caches, both dialogs of the
    // row sharing them, on the emulated release (empty: from 10.7 on).
    void FreshStores(const std::string& name, int row, const char* release) {
        root_ = name + "-root-" + std::to_string(row);
        prefs_ = name + "-prefs-" + std::to_string(row);
        env_ = *release != '\0' ? std::string("ZQ_OS_RELEASE=") + release : "";
    }
    std::string CacheFolder() const { return dir_.path() + "/" + root_ + "/Library/Caches/Tavelle"; }
    std::string PrefsFolder() const { return dir_.path() + "/" + prefs_; }
    // The device stream of a one-page job with a dialog's CUPS options on the
    // edition's printer, through the edition's own filter.
    std::string DeviceStream(const Edition& e, const EditionRun& options) {
        zqtest::JobSpec job;
        job.options = options.result.out.substr(0, options.result.out.find_last_not_of('\n') + 1);
        job.ppdPath = dir_.path() + "/" + e.printer + ".ppd";
        job.postscript = zqtest::SamplePostScript(1);
        const char* filter = e.name == kKV29.name ? "kv29" : e.name == kTELD.name ? "teld" : "ark";
        return zqtest::RunProgram(zqtest::BinPath(std::string(filter) + "-job-filter"), job).out;
    }
    zqpde::test::TempDir dir_;
    std::string root_ = "root";
    std::string prefs_ = "prefs";
    std::string env_;  // more environment for the dialog
};

TEST_F(EditionDialog, PrintTypeListsDifferAndMailboxIsFiveWhereOffered) {
    struct Case {
        const Edition* e;
        const char* items;
        const char* mailboxTicket;  // after the mailbox script; nullptr: no mailbox item
        const char* version;        // the version label
    } cases[] = {
        {&kARK, R"(["Normal Print", "Secure Print", "Sample Print", "Delayed Print", "Save to Mailbox"])", "5",
         "tag=105 enabled hidden"},
        {&kTELD, R"(["Normal Print", "Secure Print", "Sample Print"])", nullptr, "tag=105 enabled hidden"},
        {&kKV29, R"(["Normal Print", "Secure Print", "Sample Print", "Delayed Print" (hidden), "Save to Mailbox"])", "5",
         R"(tag=105 enabled value="ver.1.0")"},
    };
    for (const Case& c : cases) {
        EditionRun r = Dialog(*c.e, "PrintTypeKind", "dump 101\ndump 105\nprint\n", SamplePPD(*c.e));
        EXPECT_TRUE(r.Says(std::string("dump: Label ") + c.version)) << c.e->name << r.result.err;
        EXPECT_EQ(r.result.status, 0) << c.e->name << r.result.err;
        EXPECT_TRUE(r.Says(std::string("dump: PopUpButton tag=101 enabled selected=0 items=") + c.items))
            << c.e->name << r.result.err;
        EXPECT_EQ(r.Ticket("PrintTypeTicketKey"), "1") << c.e->name;
        if (c.mailboxTicket == nullptr) continue;
        // The fifth item opens the mailbox window and writes 5, as the filters read it.
        EditionRun m = Dialog(*c.e, "PrintTypeKind", "select 101 4\ntype 1041 12\ntype 1042 2468\nclick 1143\nprint\n",
                       SamplePPD(*c.e));
        EXPECT_EQ(m.result.status, 0) << c.e->name << m.result.err;
        EXPECT_EQ(m.Ticket("PrintTypeTicketKey"), c.mailboxTicket) << c.e->name;
        EXPECT_EQ(m.Ticket("PrintTypeMBNTicketKey"), "12") << c.e->name;
        // kv29 has no delayed print: no start time travels.
        EXPECT_EQ(m.Ticket("DelayPrintTicketKey") == "<none>", c.e == &kKV29) << c.e->name;
    }
}

TEST_F(EditionDialog, NameFieldsTakeTheEditionsWidthsAndIgnoreOrHonourTheEncoding) {
    const std::string copyright = "\xC2\xA9", trademark = "\xE2\x84\xA2";  // U+00A9 is Latin-1, U+2122 is not
    std::string eightCopyrights, fourTrademarks;
    for (int i = 0; i < 8; ++i) eightCopyrights += copyright;
    for (int i = 0; i < 4; ++i) fourTrademarks += trademark;
    const std::string kanji = "\xE5\xB1\xB1";
    struct Case {
        const Edition* e;
        const char* field;  // "doc" or "user"
        std::string typed;
        std::string kept;   // what the field takes (the rest is refused as typed)
    } cases[] = {
        // Document name: 64 (ARK), 32 (TELD), 12 (kv29) for product Default00.
        {&kARK, "doc", "ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
        {&kTELD, "doc", "ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
        {&kKV29, "doc", "ABCDEFGHIJKLM", "ABCDEFGHIJKL"},
        {&kTELD, "doc", std::string(33, 'a'), std::string(32, 'a')},
        // User name on a printer that says "UTF-8": ARK takes the UTF-8 rules, the others do not.
        {&kARK, "user", "bob" + kanji, "bob" + kanji},
        // A character above U+FFFF would not reach the device: its keystroke is refused.
        {&kARK, "user", "Zo\xC3\xAB\xF0\x9F\x98\x80!", "Zo\xC3\xAB!"},
        {&kTELD, "user", "bob" + kanji, "bob"},
        {&kKV29, "user", "bob" + kanji, "bob"},
        // TELD counts widths in Latin-1 terms against its 8: a Latin-1 sign 1, another 2.
        {&kTELD, "user", eightCopyrights + "a", eightCopyrights},
        {&kTELD, "user", fourTrademarks + "a", fourTrademarks},
    };
    for (const Case& c : cases) {
        const bool doc = std::string(c.field) == "doc";
        const std::string script = std::string("select 101 2\ntype 1012 ") + (doc ? "dave" : c.typed) +
                                   (doc ? "\nselect 1014 1\ntype 1015 " + c.typed : std::string()) +
                                   "\nclick 1113\nprint\n";
        root_ = "root-" + std::to_string(&c - cases);  // nothing remembered from the case before
        EditionRun r = Dialog(*c.e, "PrintTypeKind", script, ProductPPD(*c.e, "Default00"));
        const std::string what = std::string(c.e->name) + " " + c.field + " " + c.typed;
        EXPECT_EQ(r.result.status, 0) << what << r.result.err;
        EXPECT_EQ(r.Says("refused: " + std::string(doc ? "1015" : "1012")), c.kept != c.typed) << what << r.result.err;
        EXPECT_EQ(r.Ticket("PrintTypeTicketKey"), "3") << what;
        EXPECT_EQ(r.Ticket(doc ? "DocumentNameTicketKey" : "PrintTypeUserNameTicketKey"), c.kept) << what;
        // What the field kept is what the device gets.
        const std::string line = doc ? "@PJL SET JOBNAME=\"" : "@PJL SET USERNAME=\"";
        EXPECT_NE(DeviceStream(*c.e, r).find(line + c.kept + "\""), std::string::npos) << what;
    }
}

// A user ID the device would get empty or blank (a double quote cannot
// travel in a PJL string) is refused at OK as one of spaces is, in every
// edition, and on ARK whatever text the printer takes; the window stays
// open for another.
TEST_F(EditionDialog, AUserIDThePrinterWouldGetBlankIsRefused) {
    const std::string shiftJIS = "*ZQPrinterLanguageEncoding: \"JIS83-RKSJ\"";
    const struct {
        const Edition* e;
        std::string ppd;
    } printers[] = {{&kARK, ProductPPD(kARK, "Default00")},
                    {&kARK, Replace(ProductPPD(kARK, "Default00"), "*ZQPrinterLanguageEncoding: \"UTF-8\"", shiftJIS)},
                    {&kTELD, ProductPPD(kTELD, "Default00")},
                    {&kKV29, ProductPPD(kKV29, "Default00")}};
    for (const auto& [e, ppd] : printers) {
        for (const char* typed : {R"("   ")", R"("\"")", R"("\" \"")"}) {
            const bool jis = ppd.find(shiftJIS) != std::string::npos;
            const std::string what = std::string(e->name) + (jis ? " Shift-JIS " : " ") + typed;
            root_ = "root-" + zqtest::TestNameOf(what);
            EditionRun r = Dialog(*e, "PrintTypeKind",
                                  std::string("select 101 2\ntype 1012 ") + typed +
                                      "\nclick 1113\ntype 1012 bob\nclick 1113\nprint\n",
                                  ppd);
            EXPECT_EQ(r.result.status, 0) << what << r.result.err;
            EXPECT_TRUE(r.Says("A user ID cannot consist of spaces")) << what << r.result.err;
            EXPECT_EQ(r.Ticket("PrintTypeUserNameTicketKey"), "bob") << what;
        }
    }
}

TEST_F(EditionDialog, Kv29ScopeAttributeNarrowsTheDocumentNameExceptForTheKanaProduct) {
    for (const char* product : {"Default00", "Default02"}) {
        const std::string ppd = Replace(ProductPPD(kKV29, product), "*ZQXMailBoxSettings:",
                                        "*ZQPTDocNameScope: \"48 57\"\n*ZQXMailBoxSettings:");
        root_ = std::string("root-") + product;
        EditionRun r = Dialog(kKV29, "PrintTypeKind", "select 101 2\ntype 1012 dave\nselect 1014 1\ntype 1015 4A2\nclick 1113\nprint\n", ppd);
        EXPECT_EQ(r.result.status, 0) << product << r.result.err;
        // Digits only, and a refused letter shows no alert; the kana product keeps its own filter.
        EXPECT_EQ(r.Ticket("DocumentNameTicketKey"), std::string(product) == "Default00" ? "42" : "4A2") << product;
        EXPECT_FALSE(r.Says("alert:")) << product << r.result.err;
    }
}

TEST_F(EditionDialog, JobAuthenticationKeysFollowTheEdition) {
    const std::regex date(R"(\d\d/\d\d/\d{4})"), time(R"(\d\d:\d\d:\d\d)");
    struct Case {
        const Edition* e;
        bool infoLists, domain, accountFields, printDateTime;
    } cases[] = {
        {&kARK, true, true, true, false},  // the ARK sample is a domain-name product
        {&kTELD, false, false, false, true},
        {&kKV29, false, false, true, true},
    };
    for (const Case& c : cases) {
        EditionRun r = Dialog(*c.e, "AccountKind", "print\n", SamplePPD(*c.e));
        ASSERT_EQ(r.result.status, 0) << c.e->name << r.result.err;
        EXPECT_NE(r.Ticket("JBAManageTypeListTicketKey"), "<none>") << c.e->name;
        EXPECT_NE(r.Ticket("JBAHostNameStringTicket"), "<none>") << c.e->name;
        EXPECT_EQ(r.Ticket("JBAInfoListTicketKey") != "<none>", c.infoLists) << c.e->name;
        EXPECT_EQ(r.Ticket("JBADomainNameTextEditTicket") != "<none>", c.domain) << c.e->name;
        EXPECT_EQ(r.Ticket("JBAAccountIDTextEditTicket") != "<none>", c.accountFields) << c.e->name;
        EXPECT_EQ(r.Ticket("JBAStoragePasswordTextEditTicket") != "<none>", c.accountFields) << c.e->name;
        EXPECT_EQ(std::regex_match(r.Ticket("JBAMrvnPrintDateTicketKey"), date), c.printDateTime) << c.e->name;
        EXPECT_EQ(std::regex_match(r.Ticket("JBAMrvnPrintTimeTicketKey"), time), c.printDateTime) << c.e->name;
        // Nothing of the other edition's namespace.
        const std::string other = c.e == &kARK ? kTELD.ns : kARK.ns;
        for (const auto& [key, value] : r.ticket) EXPECT_EQ(key.find(other), std::string::npos) << c.e->name << " " << key;
    }
}

TEST_F(EditionDialog, TELDPanelsAndOPSPDFModeFromThePPD) {
    const std::string ppd = SamplePPD(kTELD);
    EditionRun off = Dialog(kTELD, "", "print\n", Replace(ppd, "*ZQPTPasswdLimit:", "*ZQXEnablePrintType: \"False\"\n*ZQPTPasswdLimit:"));
    EXPECT_TRUE(off.Says("panel: Job Authentication com.tavelle.teld15.pde.AccountKind")) << off.result.err;
    EXPECT_FALSE(off.Says("PrintTypeKind")) << off.result.err;

    const std::string secure = "select 101 1\ntype 1022 bob\ntype 1026 123456\nclick 1123\nprint\n";
    EditionRun plain = Dialog(kTELD, "PrintTypeKind", secure, ppd);
    EXPECT_EQ(plain.Ticket("PrintTypeUserNameTicketKey"), "bob") << plain.result.err;
    EXPECT_NE(plain.Ticket("DocumentNameTypeTicketKey"), "<none>");
    const std::string morvane = Replace(ppd, "*ZQPTPasswdLimit:", "*ZQDeviceModel: \"Morvane\"\n*ZQPTPasswdLimit:");
    EditionRun ops = Dialog(kTELD, "PrintTypeKind", secure, morvane);
    EXPECT_EQ(ops.Ticket("PrintTypeTicketKey"), "2") << ops.result.err;
    EXPECT_EQ(ops.Ticket("PrintTypeProductTypeTicketKey"), "0");
    EXPECT_EQ(ops.Ticket("PrintTypeUserNameTicketKey"), "<none>");
    EXPECT_EQ(ops.Ticket("DocumentNameTicketKey"), "<none>");
    EXPECT_EQ(ops.Ticket("DocumentNameTypeTicketKey"), "<none>");
    // The job authentication of an OPS-PDF driver carries the host only: no account mode.
    EXPECT_NE(plain.Ticket("JBAManageTypeListTicketKey"), "<none>");
    EXPECT_EQ(ops.Ticket("JBAManageTypeListTicketKey"), "<none>");
    EXPECT_NE(ops.Ticket("JBAHostNameStringTicket"), "<none>");
    EXPECT_EQ(ops.ticket.count(std::string("zq-teld") + kTELD.ns + "JBAManageTypeListReference"), 0u);
    // An OPS-PDF driver's setup windows hold nothing: OK closes the secure window
    // whatever its fields show (where the plain driver keeps it open on an empty
    // user or pass code), and the job is secure print with no user, pass code or
    // document, not even what a preset still carried.
    EXPECT_NE(plain.Ticket("PrintTypePasswordTicketKey"), "<none>");
    EXPECT_EQ(ops.Ticket("PrintTypePasswordTicketKey"), "<none>");
    const std::string tm = "\xE2\x84\xA2", tooWide = tm + tm + tm + tm + "a";
    const std::string preset = std::string(kTELD.ns) + "PrintTypeUserNameTicketKey=old\n" + kTELD.ns +
                               "DocumentNameTicketKey=old\n" + kTELD.ns + "PrintTypePasswordTicketKey=old\n";
    for (const std::string& user : {std::string(), tooWide}) {
        const std::string script = "select 101 1\n" + (user.empty() ? "" : "type 1022 " + user + "\n") +
                                   "click 1123\nprint\n";
        EditionRun refused = Dialog(kTELD, "PrintTypeKind", script, ppd);
        EXPECT_TRUE(refused.Says("alert: ")) << refused.result.err;
        EXPECT_TRUE(refused.Says("inside the open modal window")) << refused.result.err;
        EditionRun taken = Dialog(kTELD, "PrintTypeKind", script, morvane, preset);
        EXPECT_EQ(taken.result.status, 0) << taken.result.err;
        EXPECT_FALSE(taken.Says("alert: ")) << taken.result.err;
        EXPECT_TRUE(taken.Says("print: allowed")) << taken.result.err;
        EXPECT_EQ(taken.Ticket("PrintTypeTicketKey"), "2");
        for (const char* key : {"PrintTypeUserNameTicketKey", "PrintTypePasswordTicketKey", "DocumentNameTicketKey",
                                "DocumentNameTypeTicketKey"})
            EXPECT_EQ(taken.Ticket(key), "<none>") << key;
    }

    // The pass-code limit comes from "ZQPTPasswdLimit".
    EditionRun shortCode = Dialog(kTELD, "PrintTypeKind", "select 101 1\ntype 1022 bob\ntype 1026 12345\nclick 1123\nclick 1124\nprint\n",
                           Replace(ppd, "*ZQPTPasswdLimit: \"4\"", "*ZQPTPasswdLimit: \"6\""));
    EXPECT_TRUE(shortCode.Says("Enter 6 to 12 digits")) << shortCode.result.err;
}

TEST_F(EditionDialog, Kv29RemembersPerPrinterInTheCacheWhereARKUsesThePrintSettings) {
    const std::string secure = "select 101 1\ntype 1022 carol\ntype 1026 2468\nclick 1123\nprint\n";
    EditionRun first = Dialog(kKV29, "PrintTypeKind", secure, SamplePPD(kKV29));
    ASSERT_EQ(first.result.status, 0) << first.result.err;
    EXPECT_EQ(first.Ticket("PrintTypeTicketKey"), "2");
    for (const auto& [key, value] : first.ticket) EXPECT_EQ(key.find("Reference"), std::string::npos) << key;

    // The cache: a sticky folder open to all, one private file per printer and user.
    struct stat st{};
    ASSERT_EQ(stat(CacheFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01777u);
    std::string file;
    for (const auto& entry : fs::directory_iterator(CacheFolder()))
        if (entry.path().filename().string().rfind("zq-kv29-", 0) == 0) file = entry.path();
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::string content = zqtest::Slurp(file);
    EXPECT_NE(content.find("zq-kv29com.tavelle.kvb.printsettings.PrintTypeUserNameReference"), std::string::npos);
    EXPECT_EQ(content.find("2468"), std::string::npos) << "the pass code is kept scrambled";

    // A second dialog, with nothing carried in the settings, finds the values.
    EditionRun second = Dialog(kKV29, "PrintTypeKind", "dump 101\nprint\n", SamplePPD(kKV29));
    EXPECT_TRUE(second.Says("dump: PopUpButton tag=101 enabled selected=1")) << second.result.err;
    EXPECT_EQ(second.Ticket("PrintTypeUserNameTicketKey"), "carol");
    EXPECT_EQ(second.Ticket("PrintTypePasswordTicketKey"), first.Ticket("PrintTypePasswordTicketKey"));

    // The ARK build keeps them in the print settings: a fresh dialog starts over.
    EditionRun ark = Dialog(kARK, "PrintTypeKind", secure, SamplePPD(kARK));
    EXPECT_NE(ark.ticket.count("zq-arkcom.tavelle.qdm.printsettings.PrintTypeUserNameReference"), 0u);
    EditionRun arkAgain = Dialog(kARK, "PrintTypeKind", "dump 101\nprint\n", SamplePPD(kARK));
    EXPECT_TRUE(arkAgain.Says("dump: PopUpButton tag=101 enabled selected=0")) << arkAgain.result.err;
}

TEST_F(EditionDialog, SecurePrintDefaultOverridesTheStorageExceptInKv29) {
    // No storage: only normal print is enabled, unless the PPD says secure print is always there.
    struct Case {
        const Edition* e;
        const char* storage;  // the PPD text that leaves no storage
        bool overridden;
    } cases[] = {
        {&kARK, "*DefaultZQHardDisk: None", true},
        {&kKV29, "*DefaultZQRAMDisk: False", false},
    };
    for (const Case& c : cases) {
        std::string ppd = Replace(SamplePPD(*c.e), c.e == &kARK ? "*DefaultZQHardDisk: HardDisk" : "*DefaultZQRAMDisk: True",
                                  c.storage);
        if (c.e == &kARK) ppd = Replace(ppd, "*ZQPTSecurePrintDefault: \"False\"", "*ZQPTSecurePrintDefault: \"True\"");
        else ppd = Replace(ppd, "*ZQXMailBoxSettings:", "*ZQPTSecurePrintDefault: \"True\"\n*ZQXMailBoxSettings:");
        root_ = std::string("root-") + c.e->name;
        EditionRun r = Dialog(*c.e, "PrintTypeKind", "select 101 1\n", ppd);
        EXPECT_EQ(r.Says("ignored: 101"), !c.overridden) << c.e->name << r.result.err;
    }
}

// A secure job leaves only with a pass code of the printer's shortest
// length. A shorter one (here none) opens the pass-code notice in every
// edition, TELD's PPD naming the length as an attribute, ARK's and kv29's as
// an option: Cancel refuses the job, OK prints it as a normal job. Where
// the PPD has no notice key (TELD with the length as an option only) the
// message is shown and the job is refused. So the device never gets a held
// job without its pass code, and one with it still gets its hold lines.
TEST_F(EditionDialog, ASecureJobWithoutItsPassCodeOpensTheNoticeAndNeverReachesTheDevice) {
    for (const Edition* e : kEditions) {
        SCOPED_TRACE(e->name);
        root_ = std::string("root-") + e->name;
        // Secure print with a user name and no pass code: remembered in the
        // print settings (ARK, TELD), a preset the panel reads back (kv29).
        const std::string ns = e->ns, remembered = e->printer + ns;
        const std::string secure = e == &kKV29 ? ns + "PrintTypeTicketKey=2\n" + ns + "PrintTypeUserNameTicketKey=alice\n"
                                               : remembered + "PrintTypeReference=2\n" + remembered +
                                                     "PrintTypeUserNameReference=alice\n";
        EditionRun cancel = Dialog(*e, "PrintTypeKind", "print\nclick 202\n", SamplePPD(*e), secure);
        EXPECT_EQ(cancel.result.status, 1) << cancel.result.err;
        EXPECT_TRUE(cancel.result.has("modal: open ")) << cancel.result.err;
        EXPECT_TRUE(cancel.result.has("print: refused")) << cancel.result.err;

        EditionRun ok = Dialog(*e, "PrintTypeKind", "print\nclick 201\n", SamplePPD(*e), secure, "--cups-options");
        ASSERT_EQ(ok.result.status, 0) << ok.result.err;
        EXPECT_NE(ok.result.out.find(ns + "PrintTypeTicketKey=1"), std::string::npos) << ok.result.out;
        std::string device = DeviceStream(*e, ok);
        EXPECT_NE(device.find("@PJL ENTER LANGUAGE"), std::string::npos) << device;
        EXPECT_EQ(device.find("HOLD"), std::string::npos) << device;

        // The pass code given, the job is held under it.
        EditionRun given = Dialog(*e, "PrintTypeKind", "click 103\ntype 1026 2468\nclick 1123\nprint\n", SamplePPD(*e),
                                  secure, "--cups-options");
        ASSERT_EQ(given.result.status, 0) << given.result.err;
        device = DeviceStream(*e, given);
        EXPECT_NE(device.find("@PJL SET HOLD=STORE"), std::string::npos) << device;
        EXPECT_NE(device.find("HOLDENCRYPTKEY=\"" + zqpde::QSPTicketString("2468").value() + "\""), std::string::npos)
            << device;
    }
    // TELD with the shortest pass code as an option only: no notice, the
    // message, and the job stays back.
    const std::string optionOnly = Replace(SamplePPD(kTELD), "*ZQPTPasswdLimit: \"4\"",
                                           "*OpenUI *ZQPTPasswdLimit/Shortest Pass Code: PickOne\n"
                                           "*DefaultZQPTPasswdLimit: 4Digits\n*ZQPTPasswdLimit 4Digits/4 Digits: \"\"\n"
                                           "*CloseUI: *ZQPTPasswdLimit");
    const std::string remembered = std::string(kTELD.printer) + kTELD.ns;
    EditionRun r = Dialog(kTELD, "PrintTypeKind", "print\n", optionOnly,
                          remembered + "PrintTypeReference=2\n" + remembered + "PrintTypeUserNameReference=alice\n");
    EXPECT_EQ(r.result.status, 1) << r.result.err;
    EXPECT_TRUE(r.Says("alert:  | The pass code is not valid.")) << r.result.err;
    EXPECT_FALSE(r.result.has("modal: open ")) << r.result.err;
    EXPECT_TRUE(r.result.has("print: refused")) << r.result.err;
}

// What is typed in the input window at print is remembered only while the
// window of the account mode keeps the last entries: its last-info box on
// (TELD's windows have no box, and keep them). Nothing else is kept either
// way, in the preferences before the emulated 10.7, in the print settings
// or kv29's value cache from 10.7 on; kept, the password is scrambled and
// comes back masked.
TEST_F(EditionDialog, InputWindowEntriesAreRememberedOnlyWhileTheLastInfoBoxIsOn) {
    struct Row {
        const Edition* e;
        bool before10_7;  // the preferences; else the print settings (kv29: the cache)
        bool boxOn;
    } rows[] = {
        {&kARK, false, true},  {&kARK, false, false},  {&kARK, true, true},  {&kARK, true, false},
        {&kKV29, false, true}, {&kKV29, false, false}, {&kKV29, true, true}, {&kKV29, true, false},
        {&kTELD, false, true}, {&kTELD, true, true},
    };
    const std::string pass = zqpde::QSPTicketString("pass1234").value();
    int n = 0;
    for (const Row& row : rows) {
        const Edition& e = *row.e;
        SCOPED_TRACE(std::string(e.name) + (row.before10_7 ? " preferences" : " 10.7") + (row.boxOn ? " box on" : " box off"));
        root_ = "root-" + std::to_string(n);
        prefs_ = "prefs-" + std::to_string(n++);
        env_ = row.before10_7 ? "ZQ_OS_RELEASE=10.8.0" : "";
        const bool teld = &e == &kTELD;
        const std::string script = std::string("click 1002\nclick 3017\n") + (row.boxOn ? "" : "click 3020\n") +
                                   "click 3001\nprint\ntype " + (teld ? "4006" : "4015") +
                                   " carol\ntype 4008 pass1234\n" + (teld ? "" : "type 4018 acct9\n") + "click 4001\n";
        EditionRun first = Dialog(e, "AccountKind", script, SamplePPD(e));
        ASSERT_EQ(first.result.status, 0) << first.result.err;
        // The job carries what was typed, either way.
        EXPECT_EQ(first.Ticket("JBAInputUserIDTextEditTicket"), "carol");
        EXPECT_EQ(first.Ticket("JBAInputUserPasswordTextEditTicket"), pass);

        // Everything remembered, wherever it is kept.
        std::string kept, settings;
        for (const auto& [key, value] : first.ticket)
            if (key.find("Reference") != std::string::npos) settings += key + "=" + value + "\n";
        kept = settings;
        for (const std::string& folder : {PrefsFolder(), CacheFolder()})
            if (fs::exists(folder))
                for (const auto& entry : fs::recursive_directory_iterator(folder))
                    if (entry.is_regular_file()) kept += zqtest::Slurp(entry.path().string());
        const bool typedKept = std::regex_search(kept, std::regex("JBAInput[A-Za-z]*TextEditReference"));
        EXPECT_EQ(typedKept, row.boxOn) << kept;
        EXPECT_EQ(kept.find("pass1234"), std::string::npos) << "never in plain text";
        if (!row.boxOn) {
            for (const std::string& typed : {std::string("carol"), std::string("acct9"), pass})
                EXPECT_EQ(kept.find(typed), std::string::npos) << typed << "\n" << kept;
        }

        // The next print: the password back, masked, or an empty window.
        const bool inSettings = !row.before10_7 && &e != &kKV29;
        EditionRun next = Dialog(e, "AccountKind", std::string("print\ndump 4008\nclick ") + (row.boxOn ? "4001\n" : "4002\n"),
                                 SamplePPD(e), inSettings ? settings : "");
        EXPECT_TRUE(next.Says(std::string("dump: SecureTextField tag=4008 enabled value=\"") +
                              (row.boxOn ? "********" : "") + "\""))
            << next.result.err;
        if (row.boxOn) {
            EXPECT_EQ(next.Ticket("JBAInputUserPasswordTextEditTicket"), pass) << next.result.err;
        }
    }
}

// A person who switches remembering off expects the dialog to forget the
// passwords it remembered. Two dialogs as a person would open them, the
// second from the first's print settings and on the same preferences and
// caches: the first remembers a password, the second switches remembering
// off and types another. Neither password is then left in any store, only
// the second in the job's own key; the other values are remembered as before.
TEST_F(EditionDialog, SwitchingRememberingOffLeavesNoPasswordInAnyStore) {
    const std::string first = "pass1234", second = "other999";
    const std::string firstScrambled = zqpde::QSPTicketString(first).value();
    const std::string secondScrambled = zqpde::QSPTicketString(second).value();
    const std::string pellora = "com.tavelle.m.pellora.printsettings.";
    const char* const kNone = "<none>";
    const char* const kInputPw = "JBAInputUserPasswordTextEditTicket";
    const char* const kInputPwRef = "JBAInputUserPasswordTextEditReference";
    // The input window at print, from the user window's "enter at print".
    const std::string userWindow = "click 1002\nclick 3017\nclick 3001\nprint\ntype 4015 carol\ntype 4008 " + first +
                                   "\ntype 4018 acct9\nclick 4001\n";
    const std::string userWindowOff =
        "click 1002\nclick 3020\nclick 3001\nprint\ntype 4015 dave\ntype 4008 " + second + "\ntype 4018 acct7\nclick 4001\n";
    // The administrator's window is closed to others: its choices come with the settings.
    const std::string admin = std::string(kARK.printer) + kARK.ns;
    const std::string adminChoices = admin + "JBAManageTypeListReference=1\n" + admin +
                                     "JBAAdminUserSettingRadioBtnReference=0\n" + admin +
                                     "JBAAdminUserInputRadioBtnReference=1\n" + admin + "JBAAdminLastInfoCheckboxReference=1\n";
    const std::string atPrint = "print\ntype 4015 carol\ntype 4008 " + first + "\ntype 4018 acct9\nclick 4001\n";
    const std::string atPrintAgain = "print\ntype 4015 dave\ntype 4008 " + second + "\ntype 4018 acct7\nclick 4001\n";
    const std::string jobAccount = "panel com.tavelle.o.pellora.pde.JobAccount\nshow\nclick #settings\n";
    const std::string jobAccountPPD =
        Replace(SamplePPD(kTELD), "*ZQPrinterLanguageEncoding:", "*ZQJAUsePassword: \"True\"\n*ZQPrinterLanguageEncoding:");
    struct Row {
        const char* what;
        const Edition* e;
        const char* kind;     // the panel the fixture opens (empty: the script does)
        const char* release;  // ZQ_OS_RELEASE (empty: the default, from 10.7 on)
        std::string ppd, firstSettings, firstScript, secondScript;
        std::string secondSettings;  // after the first's print settings
        const char* ns;               // of the keys below
        const char* password;         // the password's ticket key
        const char* reference;        // and its remembered key
        const char* afterwards;       // what it holds after the second dialog ("second": its scrambled form)
        std::vector<std::pair<std::string, std::string>> kept;  // remembered values after the second dialog
    } rows[] = {
        {"ARK user window, print settings", &kARK, "AccountKind", "", SamplePPD(kARK), "", userWindow, userWindowOff, "",
         kARK.ns, kInputPw, kInputPwRef, kNone,
         {{"JBALastInfoCheckboxReference", "0"}, {"JBAInputUserIDTextEditReference", "carol"}}},
        {"ARK administrator window, print settings", &kARK, "AccountKind", "", SamplePPD(kARK), adminChoices, atPrint,
         atPrintAgain, admin + "JBAAdminLastInfoCheckboxReference=0\n", kARK.ns, kInputPw, kInputPwRef, kNone,
         {{"JBAInputUserIDTextEditReference", "carol"}}},
        {"ARK user window, preferences", &kARK, "AccountKind", "10.8.0", SamplePPD(kARK), "", userWindow, userWindowOff,
         "", kARK.ns, kInputPw, kInputPwRef, kNone,
         {{"JBALastInfoCheckboxReference", "0"}, {"JBAInputUserIDTextEditReference", "carol"}}},
        // A customised prompt keeps the other entries remembered with the box off, never a password.
        {"ARK user window with a customised prompt", &kARK, "AccountKind", "",
         Replace(SamplePPD(kARK), "*ZQXAccountingSettings:",
                 "*OpenUI *ZQSelectID/Select ID: PickOne\n*DefaultZQSelectID: UserID\n*ZQSelectID UserID/User: \"\"\n"
                 "*CloseUI: *ZQSelectID\n*ZQXAccountingSettings:"),
         "", userWindow, userWindowOff, "", kARK.ns, kInputPw, kInputPwRef, kNone,
         {{"JBALastInfoCheckboxReference", "0"}, {"JBAInputUserIDTextEditReference", "dave"}}},
        {"kv29 user window, value cache", &kKV29, "AccountKind", "", SamplePPD(kKV29), "", userWindow, userWindowOff, "",
         kKV29.ns, kInputPw, kInputPwRef, kNone,
         {{"JBALastInfoCheckboxReference", "0"},
          {"JBAInputUserIDTextEditReference", zqpde::QSPTicketString("carol").value()}}},
        {"kv29 user window, preferences", &kKV29, "AccountKind", "10.8.0", SamplePPD(kKV29), "", userWindow,
         userWindowOff, "", kKV29.ns, kInputPw, kInputPwRef, kNone,
         {{"JBALastInfoCheckboxReference", "0"},
          {"JBAInputUserIDTextEditReference", zqpde::QSPTicketString("carol").value()}}},
        // TELD has no last-info box: the input window always remembers, the
        // newer password in place of the older.
        {"TELD, no box to switch off", &kTELD, "AccountKind", "", SamplePPD(kTELD), "",
         "click 1002\nclick 3017\nclick 3001\nprint\ntype 4006 carol\ntype 4008 " + first + "\nclick 4001\n",
         "print\ntype 4006 dave\ntype 4008 " + second + "\nclick 4001\n", "", kTELD.ns, kInputPw, kInputPwRef,
         "second", {{"JBAInputUserIDTextEditReference", "dave"}}},
        // The job-accounting panel remembers only when asked to ("Save
        // Settings"): saved with the password emptied, the older one is gone
        // (an empty password is kept as such), and a password typed for one
        // job is not kept.
        {"job accounting, preferences", &kTELD, "", "10.8.0", jobAccountPPD, "",
         jobAccount + "type #userGroup Sales\ntype #userPassword " + first + "\nclick #userOK\nclick #remember\nprint\n",
         jobAccount + "type #userPassword \"\"\nclick #userOK\nclick #remember\nclick #settings\ntype #userPassword " +
             second + "\nclick #userOK\nprint\n",
         "", pellora.c_str(), "JBAUserPasswordTextEditTicket", "JBAUserPasswordTextEditTicket", "",
         {{"JBAGroupIDTextEditTicket", "Sales"}}},
    };
    // Every file the dialogs keep remembered values in: preferences, value cache.
    auto storeFiles = [&] {
        std::string text;
        for (const std::string& folder : {PrefsFolder(), dir_.path() + "/" + root_})
            if (fs::exists(folder))
                for (const auto& entry : fs::recursive_directory_iterator(folder))
                    if (entry.is_regular_file()) text += zqtest::Slurp(entry.path().string()) + "\n";
        return text;
    };
    // A remembered value of the printer in the print settings, a preference
    // file or a cache file.
    auto remembered = [](const EditionRun& run, const std::string& files, const std::string& key) {
        if (auto it = run.ticket.find(key); it != run.ticket.end()) return it->second;
        std::smatch m;
        const std::string quoted = std::regex_replace(key, std::regex(R"([.])"), R"(\.)");
        if (std::regex_search(files, m, std::regex("\"" + quoted + "\": \"([^\"]*)\"")) ||
            std::regex_search(files, m, std::regex("<key>" + quoted + "</key>\\s*<string>([^<]*)</string>")))
            return m[1].str();
        return std::string("<none>");
    };
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Edition& e = *row.e;
        FreshStores("forget", n++, row.release);
        const std::string key = std::string(e.printer) + row.ns;

        EditionRun one = Dialog(e, row.kind, row.firstScript, row.ppd, row.firstSettings);
        ASSERT_EQ(one.result.status, 0) << one.result.err;
        EXPECT_EQ(remembered(one, storeFiles(), key + row.reference), firstScrambled) << "the first is remembered";

        EditionRun two = Dialog(e, row.kind, row.secondScript, row.ppd, one.result.out + row.secondSettings);
        ASSERT_EQ(two.result.status, 0) << two.result.err;
        EXPECT_EQ(two.ticket[row.ns + std::string(row.password)], secondScrambled) << "the job carries the second";
        const std::string stores = two.result.out + storeFiles();
        for (const std::string& secret : {first, firstScrambled, second})
            EXPECT_EQ(stores.find(secret), std::string::npos) << secret << "\n" << stores;
        const bool secondKept = std::string(row.afterwards) == "second";
        EXPECT_EQ(count(stores, secondScrambled), secondKept ? 2u : 1u) << stores;
        EXPECT_EQ(remembered(two, storeFiles(), key + row.reference), secondKept ? secondScrambled : row.afterwards);
        for (const auto& [name, value] : row.kept) EXPECT_EQ(remembered(two, storeFiles(), key + name), value) << name;
    }
}

// With the last-info box off a job carries only the passwords typed for it.
// Two dialogs as a person opens them, on the same preferences and caches, the
// second from the first's print settings: the first enters a password at
// print with the box on, so it is remembered; the second switches the box
// off in its own window and prints, without the input window or with it.
// Neither the options handed to CUPS nor the device stream carry the first
// job's password; both carry what the second typed.
TEST_F(EditionDialog, WithTheLastInfoBoxOffAJobCarriesOnlyThePasswordsTypedForIt) {
    auto scrambled = [](const std::string& plain) { return zqpde::QSPTicketString(plain).value(); };
    const std::string userAtPrint = "click 1002\nclick 3017\nclick 3001\nprint\ntype 4015 carol\ntype 4008 pass1234\n"
                                    "type 4018 acct9\nclick 4001\n";
    const std::string storageAtPrint =
        "click 1002\nclick 3017\nclick 3001\nprint\nclick 4009\ntype 4014 store1\ntype 4013 4321\nclick 4001\n";
    // The user's own settings for every job, with passwords of their own.
    const std::string ownSettings = "click 3005\ntype 3009 bobpw12\ntype 3014 5555\nclick 3001\n";
    const std::string offOwnSettings = "click 1002\nclick 3020\n" + ownSettings + "print\n";
    const std::string offAtPrint =
        "click 1002\nclick 3020\nclick 3001\nprint\ntype 4015 dave\ntype 4008 other999\ntype 4018 acct7\nclick 4001\n";
    const std::string offCancelThenOwnSettings = "click 1002\nclick 3020\nclick 3001\nprint\nclick 4002\nclick 1002\n" +
                                                 ownSettings + "print\n";
    const std::string offOnOff = "click 1002\nclick 3020\nclick 3001\nclick 1002\nclick 3020\nclick 3001\n" + offOwnSettings;
    // The administrator's window is closed to others: its box and radios come with the settings.
    const std::string admin = std::string(kARK.printer) + kARK.ns;
    const std::string adminChoices = admin + "JBAManageTypeListReference=1\n" + admin +
                                     "JBAAdminUserSettingRadioBtnReference=0\n" + admin +
                                     "JBAAdminUserInputRadioBtnReference=1\n" + admin + "JBAAdminLastInfoCheckboxReference=1\n";
    const std::string adminOff = admin + "JBAAdminLastInfoCheckboxReference=0\n" + admin +
                                 "JBAAdminUserInputRadioBtnReference=0\n";
    const std::string prompt = Replace(SamplePPD(kARK), "*ZQXAccountingSettings:",
                                       "*OpenUI *ZQSelectID/Select ID: PickOne\n*DefaultZQSelectID: UserID\n"
                                       "*ZQSelectID UserID/User: \"\"\n*CloseUI: *ZQSelectID\n*ZQXAccountingSettings:");
    using Typed = std::vector<std::pair<std::string, std::string>>;  // ticket key -> what this job typed
    const Typed own = {{"JBAUserPasswordTextEditTicket", "bobpw12"}, {"JBAStoragePasswordTextEditTicket", "5555"}};
    const Typed atPrint = {{"JBAInputUserPasswordTextEditTicket", "other999"}};
    struct Row {
        const char* what;
        const Edition* e;
        const char* release;  // ZQ_OS_RELEASE (empty: from 10.7 on)
        std::string ppd, firstSettings, firstScript, secondScript, secondSettings;
        Typed typed;
        std::string joep;  // the password the device is given, as typed ("": none)
    } rows[] = {
        {"ARK: own settings", &kARK, "", SamplePPD(kARK), "", userAtPrint, offOwnSettings, "", own, "bobpw12"},
        {"kv29: own settings", &kKV29, "", SamplePPD(kKV29), "", userAtPrint, offOwnSettings, "", own, "bobpw12"},
        {"ARK: storage password, own settings", &kARK, "", SamplePPD(kARK), "", storageAtPrint, offOwnSettings, "", own,
         "bobpw12"},
        {"kv29: storage password, own settings", &kKV29, "", SamplePPD(kKV29), "", storageAtPrint, offOwnSettings, "",
         own, "bobpw12"},
        {"ARK: preferences, own settings", &kARK, "10.8.0", SamplePPD(kARK), "", userAtPrint, offOwnSettings, "", own,
         "bobpw12"},
        {"kv29: preferences, own settings", &kKV29, "10.8.0", SamplePPD(kKV29), "", userAtPrint, offOwnSettings, "",
         own, "bobpw12"},
        {"ARK: another password at print", &kARK, "", SamplePPD(kARK), "", userAtPrint, offAtPrint, "", atPrint,
         "other999"},
        {"kv29: another password at print", &kKV29, "", SamplePPD(kKV29), "", userAtPrint, offAtPrint, "", atPrint,
         "other999"},
        {"ARK: input window cancelled, then own settings", &kARK, "", SamplePPD(kARK), "", userAtPrint,
         offCancelThenOwnSettings, "", own, "bobpw12"},
        {"kv29: input window cancelled, then own settings", &kKV29, "", SamplePPD(kKV29), "", userAtPrint,
         offCancelThenOwnSettings, "", own, "bobpw12"},
        {"ARK: off, on again, off", &kARK, "", SamplePPD(kARK), "", userAtPrint, offOnOff, "", own, "bobpw12"},
        // The prompt's information item asks for no storage details: that password goes empty.
        {"ARK: customised prompt, own settings", &kARK, "", prompt, "", userAtPrint, offOwnSettings, "",
         {own.front(), {"JBAStoragePasswordTextEditTicket", ""}}, "bobpw12"},
        {"ARK: administrator's window, box off", &kARK, "", SamplePPD(kARK), adminChoices,
         "print\ntype 4015 carol\ntype 4008 pass1234\ntype 4018 acct9\nclick 4001\n", "print\n", adminOff, {}, ""},
    };
    const std::vector<std::string> earlier = {"pass1234", scrambled("pass1234"), "4321", scrambled("4321")};
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Edition& e = *row.e;
        FreshStores("own", n++, row.release);
        EditionRun one = Dialog(e, "AccountKind", row.firstScript, row.ppd, row.firstSettings);
        ASSERT_EQ(one.result.status, 0) << one.result.err;
        const std::string before = one.result.out;
        EXPECT_TRUE(before.find(scrambled("pass1234")) != std::string::npos ||
                    before.find(scrambled("4321")) != std::string::npos)
            << "the first job carries its password\n" << before;

        EditionRun two =
            Dialog(e, "AccountKind", row.secondScript, row.ppd, one.result.out + row.secondSettings, "--cups-options");
        ASSERT_EQ(two.result.status, 0) << two.result.err;
        const std::string stream = DeviceStream(e, two);
        for (const std::string& secret : earlier) {
            EXPECT_EQ(two.result.out.find(secret), std::string::npos) << secret << "\n" << two.result.out;
            EXPECT_EQ(stream.find(secret), std::string::npos) << secret;
        }
        const std::map<std::string, std::string> options = zqtest::ParsedOptions(two.result.out);
        for (const auto& [key, plain] : row.typed) {
            auto it = options.find(e.ns + key);
            EXPECT_EQ(it == options.end() ? "<none>" : it->second, plain.empty() ? "" : scrambled(plain)) << key;
        }
        if (!row.joep.empty()) {
            EXPECT_NE(stream.find("@JOEP=" + scrambled(row.joep)), std::string::npos) << stream;
        }
    }
}

TEST_F(EditionDialog, EachPanelOpensItsEditionsOwnHelpPage) {
    for (const Edition* e : kEditions) {
        const std::string kinds = std::string("com.tavelle.") + e->kinds + ".pde.";
        EditionRun r = Dialog(*e, "PrintTypeKind", "help\npanel " + kinds + "AccountKind\nshow\nhelp\n", SamplePPD(*e));
        EXPECT_EQ(r.result.status, 0) << e->name << r.result.err;
        EXPECT_TRUE(r.Says(std::string("help: ZQ Account Help SelectJobType_") + e->help + ".htm")) << r.result.err;
        EXPECT_TRUE(r.Says(std::string("help: ZQ Account Help JBA_") + e->help + ".htm")) << r.result.err;
    }
}

TEST_F(EditionDialog, OnlyKv29ReadsAPresetBackFromThePrintSettings) {
    const std::string pass = zqpde::QSPTicketString("2468").value();
    for (const Edition* e : kEditions) {
        // A preset: the ticket as the print-type panel writes it, names escaped.
        auto preset = [&](const std::string& password) {
            return e->ns + std::string("PrintTypeTicketKey=2\n") + e->ns + "PrintTypeUserNameTicketKey=/65/66\n" + e->ns +
                   "DocumentNameTypeTicketKey=2\n" + e->ns + "DocumentNameTicketKey=/67/44/68\n" + e->ns +
                   "PrintTypePasswordTicketKey=" + password + "\n";
        };
        const bool reads = e == &kKV29;
        root_ = std::string("root-") + e->name;
        EditionRun r = Dialog(*e, "PrintTypeKind", "dump 101\nprint\n", SamplePPD(*e), preset(pass));
        ASSERT_EQ(r.result.status, 0) << e->name << r.result.err;
        EXPECT_EQ(r.Says("dump: PopUpButton tag=101 enabled selected=1"), reads) << e->name << r.result.err;
        if (reads) {
            EXPECT_EQ(r.Ticket("PrintTypeUserNameTicketKey"), "AB");
            EXPECT_EQ(r.Ticket("DocumentNameTypeTicketKey"), "2");
            EXPECT_EQ(r.Ticket("DocumentNameTicketKey"), "/67/44/68") << "C,D goes out escaped again";
            EXPECT_EQ(r.Ticket("PrintTypePasswordTicketKey"), pass);
        }
        // A pass code that does not unscramble leaves the field empty.
        if (!reads) continue;
        EditionRun bad = Dialog(*e, "PrintTypeKind", "click 103\ndump 1022\ndump 1026\nclick 1124\n", SamplePPD(*e),
                                preset("%%not-base64%%"));
        EXPECT_EQ(bad.result.status, 0) << bad.result.err;
        EXPECT_TRUE(bad.Says("tag=1022 enabled value=\"AB\"")) << bad.result.err;
        EXPECT_TRUE(bad.Says("tag=1026 enabled value=\"\"")) << bad.result.err;
    }
}

TEST_F(EditionDialog, Kv29CacheKeepsScrambledValuesAndForgetsAClearedOne) {
    auto cacheFile = [&] {
        for (const auto& entry : fs::directory_iterator(CacheFolder()))
            if (entry.path().filename().string().rfind("zq-kv29-", 0) == 0) return zqtest::Slurp(entry.path());
        return std::string();
    };
    const std::string storageKey = "zq-kv29com.tavelle.kvb.printsettings.JBAStoragePasswordTextEditReference";
    const std::string ppd = SamplePPD(kKV29);
    // A storage password of the user window: kept scrambled, found by the next dialog.
    EditionRun first = Dialog(kKV29, "AccountKind", "click 1002\ntype 3014 97531\nclick 3001\nprint\n", ppd);
    ASSERT_EQ(first.result.status, 0) << first.result.err;
    const std::string scrambled = first.Ticket("JBAStoragePasswordTextEditTicket");
    EXPECT_NE(scrambled, "");
    std::string content = cacheFile();
    EXPECT_NE(content.find(storageKey), std::string::npos) << content;
    EXPECT_EQ(content.find("97531"), std::string::npos) << content;
    EXPECT_EQ(Dialog(kKV29, "AccountKind", "print\n", ppd).Ticket("JBAStoragePasswordTextEditTicket"), scrambled);

    // The input window's details at print are kept scrambled too, and come back.
    EditionRun input = Dialog(kKV29, "AccountKind",
                              "click 1002\nclick 3017\nclick 3001\nprint\ntype 4015 carol\ntype 4018 acct9\nclick 4001\n", ppd);
    ASSERT_EQ(input.result.status, 0) << input.result.err;
    content = cacheFile();
    EXPECT_NE(content.find("JBAInputUserIDTextEditReference"), std::string::npos) << content;
    for (const char* plain : {"carol", "acct9"}) EXPECT_EQ(content.find(plain), std::string::npos) << plain << "\n" << content;
    EditionRun again = Dialog(kKV29, "AccountKind", "print\nclick 4001\n", ppd);
    EXPECT_EQ(again.Ticket("JBAInputUserIDTextEditTicket"), "carol") << again.result.err;
    EXPECT_EQ(again.Ticket("JBAInputAccountIDTextEditTicket"), "acct9");

    // Cleared, a value is forgotten: no entry, and no stale value comes back.
    EditionRun cleared = Dialog(kKV29, "AccountKind", "print\ntype 4018 \"\"\nclick 4001\n", ppd);
    ASSERT_EQ(cleared.result.status, 0) << cleared.result.err;
    EXPECT_EQ(cleared.Ticket("JBAInputAccountIDTextEditTicket"), "");
    EXPECT_EQ(cacheFile().find("JBAInputAccountIDTextEditReference"), std::string::npos) << cacheFile();
    EXPECT_NE(cacheFile().find("JBAInputUserIDTextEditReference"), std::string::npos) << cacheFile();
    EXPECT_EQ(Dialog(kKV29, "AccountKind", "print\nclick 4001\n", ppd).Ticket("JBAInputAccountIDTextEditTicket"), "");
}

// The cache only remembers: a folder that cannot be made, or something else
// than the user's own file under the user's name, is logged and the job
// prints what the user chose, through the filter to the device.
TEST_F(EditionDialog, Kv29PrintsWhatWasChosenWhenItsCacheCannotKeepIt) {
    const std::string secure = "select 101 1\ntype 1022 carol\ntype 1026 2468\nclick 1123\nprint\n";
    const std::string own = std::string(kKV29.printer) + "-" + zqpde::ValueCacheLoginName();
    const std::string elsewhere = dir_.path() + "/elsewhere";
    struct Case {
        const char* root;
        std::function<void(const std::string& caches)> plant;
        const char* said;
    } cases[] = {
        {"no-folder", [](const std::string& caches) { std::ofstream(caches) << "in the way"; },
         "Tavelle: nothing kept (the folder is missing and cannot be made)"},
        {"a-link", [&](const std::string& caches) {
             fs::create_directories(caches + "/Tavelle");
             std::ofstream(elsewhere) << "keep";
             fs::create_symlink(elsewhere, caches + "/Tavelle/" + own);
         }, "nothing kept (a link)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        root_ = c.root;
        fs::create_directories(dir_.path() + "/" + root_ + "/Library");
        c.plant(dir_.path() + "/" + root_ + "/Library/Caches");
        EditionRun run = Dialog(kKV29, "PrintTypeKind", secure, SamplePPD(kKV29), "", "--cups-options");
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_TRUE(run.Says("zq: value cache: ")) << run.result.err;
        EXPECT_TRUE(run.Says(c.said)) << run.result.err;
        EXPECT_NE(run.result.out.find("com.tavelle.kvb.printsettings.PrintTypeUserNameTicketKey=carol"), std::string::npos)
            << run.result.out;
        const std::string stream = DeviceStream(kKV29, run);
        EXPECT_NE(stream.find("@PJL SET HOLDTYPE=PRIVATE"), std::string::npos) << stream;
        EXPECT_NE(stream.find("@PJL SET USERNAME=\"carol\""), std::string::npos) << stream;
        // A second dialog finds nothing remembered and nothing planted read.
        EditionRun again = Dialog(kKV29, "PrintTypeKind", "dump 101\nprint\n", SamplePPD(kKV29));
        EXPECT_TRUE(again.Says("dump: PopUpButton tag=101 enabled selected=0")) << again.result.err;
    }
    EXPECT_EQ(zqtest::Slurp(elsewhere), "keep");
}

// The all-users file carries the accounting settings of every user's jobs:
// it is read only from root or an administrator, in the administrators'
// group, writable by no one else, and never through a link.
TEST_F(EditionDialog, Kv29TakesAllUsersSettingsOnlyFromATrustedFile) {
    const std::string group = zqp::AdministratorsGroup();
    if (group.empty() || geteuid() != 0) GTEST_SKIP() << "needs root and an administrators' group";
    const gid_t administrators = getgrnam(group.c_str())->gr_gid;
    const std::string key = std::string("<key>") + kKV29.printer + kKV29.ns;
    const std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + key +
                              "JBAManageTypeListReference</key><string>1</string>\n" + key +
                              "JBAAdminUserIDListCtrlReference</key><string>2</string>\n" + key +
                              "JBAAdminUserIDTextEditReference</key><string>mallory</string>\n</dict></plist>\n";
    struct Case {
        const char* what;
        gid_t gid;
        mode_t mode;
        bool link;
        bool trusted;
    } cases[] = {
        {"root's, administrators' group", administrators, 0664, false, true},
        {"another group", 0, 0664, false, false},
        {"writable by all", administrators, 0666, false, false},
        {"a link to a trusted file", administrators, 0664, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root_ = std::string("root-") + std::to_string(&c - cases);
        fs::create_directories(CacheFolder());
        const std::string file = CacheFolder() + "/" + kKV29.printer;
        const std::string real = c.link ? dir_.path() + "/" + root_ + "/trusted" : file;
        std::ofstream(real) << plist;
        ASSERT_EQ(chown(real.c_str(), 0, c.gid), 0);
        ASSERT_EQ(chmod(real.c_str(), c.mode), 0);
        if (c.link) fs::create_symlink(real, file);
        EditionRun run = Dialog(kKV29, "AccountKind", "dump 1001\nprint\n", SamplePPD(kKV29), "", "--cups-options");
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_EQ(run.Says("dump: PopUpButton tag=1001 disabled selected=0"), c.trusted) << run.result.err;
        EXPECT_EQ(run.Says(": not read ("), !c.trusted) << run.result.err;
        EXPECT_NE(run.result.out.find(std::string(kKV29.ns) + "JBAManageTypeListTicketKey=" + (c.trusted ? "1" : "2")),
                  std::string::npos) << run.result.out;
        const std::string stream = DeviceStream(kKV29, run);
        EXPECT_NE(stream.find(c.trusted ? "@JOAU=mallory" : "@JOAU=alice"), std::string::npos) << stream;
    }
}

}  // namespace
}  // namespace zqacct
