// The seventeen ticket keys in each mode and encoding, reading them back,
// the panel's life in a dialog and its summary, and the built bundle in the
// headless print dialog.
#include <gtest/gtest.h>
#include <zqp/bundle.h>
#include <zqp/host.h>
#include <zqp/system.h>

#include <array>
#include <filesystem>
#include <cstdio>
#include <set>

#include "account_store.h"
#include "emulated_release.h"
#include "host_values.h"
#include "localization.h"
#include "pellora_plugin.h"
#include "ppd_fixture.h"
#include "scramble_check.h"
#include "string_codecs.h"

namespace pellora {
namespace {

using test::Unscramble;
using zqp::TextEncoding;

// Every key the extension writes starts with this prefix; Lines strips it by its length alone, so
// the expected tables below name keys without it.
const std::string kNs = "com.tavelle.m.pellora.printsettings.";

// Flattens the settings into (short key, value) pairs in the order Entries yields them, so
// comparing against an ordered vector checks order as well as values; std::get throws if a value
// is not a string, which fails the test.
std::vector<std::pair<std::string, std::string>> Lines(const zqp::PrintSettings& settings) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : settings.Entries()) out.emplace_back(e.key.substr(kNs.size()), std::get<std::string>(e.value));
  return out;
}

class TicketTest : public ::testing::Test {
 protected:
  // The date and time keys are derived from host.now in this zone, so UTC keeps "12/09/2026" and
  // "12:30:45" fixed; TearDown hands back an empty name after each test.
  void SetUp() override { zqp::SetTimeZone("UTC"); }
  void TearDown() override { zqp::SetTimeZone(""); }

  // Fixed host facts: the computer name holds a two-byte UTF-8 letter so its escaped form differs
  // by encoding, and ipAddressText is already in ticket form.
  static HostInfo Host() {
    HostInfo host;
    host.hostName = "lab-mac";
    host.ipAddressText = "I0A000001";
    host.computerName = "B\xC3\xBCro, 2";  // "Büro, 2"
    host.now = 1796819445;                // 2026-12-09 12:30:45 UTC
    return host;
  }
  // Only the mode varies; the other fields are picked to exercise escaping ('&' and ',' in the
  // group) and an empty password.
  static AccountValues Values(int mode) {
    AccountValues v;
    v.chromalogMode = mode;
    v.adminGroupID = "Finance";
    v.adminAccountMode = 1;
    v.adminLoginUserID = "taro";
    v.adminInputUserID = "J\xC3\xBCrgen";  // "Jürgen"
    v.adminPassword = "adm1n";
    v.userGroupID = "R&D,2";
    v.userAccountMode = 0;
    v.userLoginUserID = "taro";
    v.userInputUserID = "UnknownUser";
    v.userPassword = "";
    return v;
  }
};

// Two modes times two encodings: four tickets, each checked in full.
TEST_F(TicketTest, SeventeenKeysInBothModesForUtf8AndLatin1) {
  for (int mode : {0, 1}) {
    for (TextEncoding encoding : {TextEncoding::kUtf8, TextEncoding::kIsoLatin1}) {
      const bool utf8 = encoding == TextEncoding::kUtf8;
      zqp::PrintSettings settings;
      WriteTicket(settings, Values(mode), Host(), encoding);
      const auto lines = Lines(settings);
      // ASSERT rather than EXPECT, since lines[11] is read below.
      ASSERT_EQ(lines.size(), 17u);
      // Escaped values, as these tables show, are each byte as a signed decimal after a slash: in
      // Latin-1 the ü is one byte, so the host name has one field fewer than in UTF-8. The admin
      // password entry copies its own value, and the line after the comparison checks it by
      // unscrambling.
      const std::vector<std::pair<std::string, std::string>> expected{
          {"JBAVersion", "201"},
          {"JBAHostNameStringTicket", "lab-mac"},
          {"JBAIPAddressStringTicket", "I0A000001"},
          {"JBAMacHostNameStringTicket", utf8 ? "/66/-61/-68/114/111/44/32/50" : "/66/-4/114/111/44/32/50"},
          {"JBADateStringTicket", "12/09/2026"},
          {"JBATimeStringTicket", "12:30:45"},
          {"JBAManageTypeListTicketKey", mode == 0 ? "1" : "2"},
          {"JBAAdminGroupIDTextEditTicket", "Finance"},
          {"JBAAdminUserIDListCtrlTicket", "2"},
          {"JBAAdminLoginTextEditTicket", "taro"},
          // Not escaped: no special byte, whatever the encoding.
          {"JBAAdminUserIDTextEditTicket", "J\xC3\xBCrgen"},
          {"JBAAdminUserPasswordTextEditTicket", lines[11].second},
          {"JBAGroupIDTextEditTicket", "/82/38/68/44/50"},
          {"JBAUserIDListCtrlTicket", "1"},
          {"JBALoginTextEditTicket", "taro"},
          {"JBAUserIDTextEditTicket", "UnknownUser"},
          {"JBAUserPasswordTextEditTicket", ""},
      };
      EXPECT_EQ(lines, expected) << "mode " << mode << (utf8 ? " UTF-8" : " Latin-1");
      EXPECT_EQ(Unscramble(lines[11].second), "adm1n");
    }
  }
}

// The passwords are the keys the extension names as such (the scheduler
// policy test shows another user reads no job option).
TEST_F(TicketTest, EveryPasswordIsAKeyTheSchedulerKeepsPrivate) {
  // Both passwords are set, so each must show up as a scrambled entry.
  AccountValues values = Values(0);
  values.userPassword = "us3r";
  zqp::PrintSettings settings;
  WriteTicket(settings, values, Host(), TextEncoding::kUtf8);
  std::set<std::string> scrambled;
  for (const auto& e : settings.Entries()) {
    // Every value is unscrambled, not just the known password keys, so a password that leaked into
    // another key would be found too.
    const std::string plain = Unscramble(std::get<std::string>(e.value));
    if (plain == "adm1n" || plain == "us3r") scrambled.insert(e.key);
  }
  const std::vector<std::string> keys = PasswordTicketKeys();
  // Equal sets: a scrambled key missing from PasswordTicketKeys, or a listed key that holds no
  // password, both fail.
  EXPECT_EQ(scrambled, std::set<std::string>(keys.begin(), keys.end()));
}

TEST_F(TicketTest, TextThePrinterCannotHoldIsLeftOutAndPasswordsAreSentInItsBytes) {
  AccountValues v = Values(1);
  v.userGroupID = "\xE6\x97\xA5";              // a CJK character: not in Latin-1
  v.userPassword = "p\xC3\xA4ss";              // "päss"
  v.adminPassword = "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";  // four euro signs
  HostInfo host = Host();
  // With no computer name the host-name key is left out entirely.
  host.computerName.reset();
  zqp::PrintSettings settings;
  WriteTicket(settings, v, host, TextEncoding::kIsoLatin1);
  EXPECT_FALSE(settings.Has(kNs + "JBAGroupIDTextEditTicket"));
  EXPECT_FALSE(settings.Has(kNs + "JBAMacHostNameStringTicket"));
  std::string password;
  ASSERT_EQ(settings.GetValue(kNs + "JBAUserPasswordTextEditTicket", password), zqp::kNoErr);
  // "päss" is five bytes in UTF-8 but four in Latin-1, where ä is the single byte 0xE4; the
  // password is scrambled from those printer bytes.
  EXPECT_EQ(Unscramble(password), "p\xE4ss");
  // Never a cut password: the whole value is left empty.
  ASSERT_EQ(settings.GetValue(kNs + "JBAAdminUserPasswordTextEditTicket", password), zqp::kNoErr);
  // Euro signs have no ISO Latin-1 byte, so the admin password becomes empty.
  EXPECT_EQ(password, "");

  // Shift-JIS: the same password is two bytes a letter there.
  zqp::PrintSettings sjis;
  // Six UTF-8 bytes become four Shift-JIS bytes before scrambling.
  v.userPassword = "\xE3\x81\x82\xE3\x81\x84";  // two hiragana
  WriteTicket(sjis, v, host, TextEncoding::kShiftJis);
  ASSERT_EQ(sjis.GetValue(kNs + "JBAUserPasswordTextEditTicket", password), zqp::kNoErr);
  EXPECT_EQ(Unscramble(password), "\x82\xA0\x82\xA2");
}

TEST(IPAddressText, IsIAndTwoHexDigitsAPart) {
  const std::array<std::pair<const char*, const char*>, 8> cases{{
      {"10.0.0.1", "I0A000001"},
      {"192.168.1.5", "IC0A80105"},
      {"255.255.255.255", "IFFFFFFFF"},
      {"1.2.3", ""},
      {"256.1.1.1", ""},
      {"1.2.3.4x", ""},
      {"fe80::1", ""},
      {"", ""},
  }};
  for (const auto& [dotted, text] : cases) EXPECT_EQ(IPAddressTicketText(dotted), text) << dotted;
}

TEST_F(TicketTest, ReadingBackBoundsModesAndKeepsWhatCannotBeDecoded) {
  zqp::PrintSettings settings;
  auto set = [&settings](const char* key, const std::string& value) { settings.SetValue(kNs + key, value, false); };
  set("JBAManageTypeListTicketKey", "0");  // would be mode -1
  set("JBAAdminUserIDListCtrlTicket", "2");
  set("JBAUserIDListCtrlTicket", "7");
  set("JBAAdminGroupIDTextEditTicket", "/-29/44");  // 0xE3 alone is not UTF-8
  set("JBAUserIDTextEditTicket", "/97/44/98");
  set("JBAAdminUserPasswordTextEditTicket", "!!!");
  set("JBAUserPasswordTextEditTicket", CreateEncryptedString("s3cret", TextEncoding::kUtf8).text);
  set("JBALoginTextEditTicket", "mallory");

  // Starting from Values(0) shows which bad ticket entries keep the old value and which absent
  // ones reset it.
  AccountValues v = Values(0);
  RestoreFromTicket(settings, TextEncoding::kUtf8, v);
  // The ticket's "1" means mode 0 and "2" mode 1; "0" is neither and falls back to mode 1.
  EXPECT_EQ(v.chromalogMode, 1);
  EXPECT_EQ(v.adminAccountMode, 1);
  EXPECT_EQ(v.userAccountMode, 0);
  // "/-29/44" decodes to the lone byte 0xE3 and a comma, not valid UTF-8, so the earlier value
  // stays.
  EXPECT_EQ(v.adminGroupID, "Finance");    // kept
  // "!!!" is not a scrambled form, so the old password is kept.
  EXPECT_EQ(v.adminPassword, "adm1n");     // kept
  EXPECT_EQ(v.userInputUserID, "a,b");
  EXPECT_EQ(v.userPassword, "s3cret");
  // The login is the process user's; the ticket's "mallory" is ignored.
  EXPECT_EQ(v.userLoginUserID, "taro");    // never from the ticket
  // Absent keys do not keep the old value: Values set "Jürgen" and "R&D,2", yet both come back as
  // initial values.
  EXPECT_EQ(v.adminInputUserID, "UnknownUser");  // absent: the initial value
  EXPECT_EQ(v.userGroupID, "");

  // Negative, out of range, trailing text, empty, a leading space and a number too big for an int
  // each fall back to mode 1.
  for (const char* bad : {"-1", "3", "1x", "", " 2", "99999999999999999999"}) {
    set("JBAManageTypeListTicketKey", bad);
    AccountValues w;
    // A fresh value set to 0, so reading 1 proves the restore wrote the fallback.
    w.chromalogMode = 0;
    RestoreFromTicket(settings, TextEncoding::kUtf8, w);
    EXPECT_EQ(w.chromalogMode, 1) << bad;
  }
}

TEST_F(TicketTest, TheLongestValuesComeBackFromTheTicket) {
  AccountValues v;
  std::string euros;
  for (int i = 0; i < 254; ++i) euros += "\xE2\x82\xAC";
  // Windows Latin-1 holds the euro as byte 0x80, escaped "/-128" (five characters): 254 × 5 plus
  // "/44" for the comma gives 1273.
  v.adminGroupID = euros + ",";                                // 1273 bytes escaped
  v.userInputUserID = std::string(255, '/');                   // 1020 bytes escaped
  v.userGroupID = std::string(128, ',') + std::string(127, 'x');  // past 1023
  // A 189-byte password must come back whole through scrambling.
  v.adminPassword = std::string(189, '~');
  zqp::PrintSettings settings;
  WriteTicket(settings, v, Host(), TextEncoding::kWindowsLatin1);
  std::string form;
  ASSERT_EQ(settings.GetValue(kNs + "JBAAdminGroupIDTextEditTicket", form), zqp::kNoErr);
  EXPECT_EQ(form.size(), 1273u);
  AccountValues back;
  RestoreFromTicket(settings, TextEncoding::kWindowsLatin1, back);
  EXPECT_EQ(back.adminGroupID, v.adminGroupID);
  EXPECT_EQ(back.userInputUserID, v.userInputUserID);
  EXPECT_EQ(back.userGroupID, v.userGroupID);
  EXPECT_EQ(back.adminPassword, v.adminPassword);
}

// ---- the panel ---------------------------------------------------------------

zqp::Bundle* BuiltBundle() {
  std::string error;
  zqp::Bundle* b = zqp::Bundle::Open(std::string(ZQ_BUNDLES_DIR) + "/pellora-job-account-pde.plugin", &error);
  // EXPECT, not ASSERT, because this function returns a value; a null bundle goes on to the
  // caller's check.
  EXPECT_NE(b, nullptr) << error;
  return b;
}

class PanelTest : public zqpde::test::EmulatedReleaseTest {};

TEST_F(PanelTest, ANewPanelPutsItsInitialValuesIntoTheTicket) {
  zqpde::test::PPD ppd("*ZQPrinterLanguageEncoding: \"UTF-8\"\n");
  zqp::Host host(ppd.get());
  host.session().SetCurrentPrinterID("Lab_Printer");
  ChromalogPdePlugin plugin;
  ASSERT_TRUE(plugin.initWithBundle(BuiltBundle()));
  // Only the print dialog panel type gets a panel; any other type gets none.
  EXPECT_TRUE(plugin.PDEPanelsForType("another type", &host).empty());
  auto panels = plugin.PDEPanelsForType(zqp::kPrintDialogPanelType, &host);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0]->panelKind(), "com.tavelle.o.pellora.pde.JobAccount");
  EXPECT_EQ(panels[0]->panelName(), "Job Accounting");

  const std::string login = ProcessUserName();
  ASSERT_FALSE(login.empty());
  std::map<std::string, std::string> ticket;
  for (const auto& [k, v] : Lines(host.settings())) ticket[k] = v;
  // A new panel writes all 17 keys at once, starting in the ticket's mode "2" with both owners on
  // list entry 1.
  EXPECT_EQ(ticket.size(), 17u);
  EXPECT_EQ(ticket["JBAManageTypeListTicketKey"], "2");
  EXPECT_EQ(ticket["JBAAdminUserIDListCtrlTicket"], "1");
  EXPECT_EQ(ticket["JBAUserIDListCtrlTicket"], "1");
  EXPECT_EQ(ticket["JBAAdminUserIDTextEditTicket"], "UnknownUser");
  EXPECT_EQ(ticket["JBAUserIDTextEditTicket"], "UnknownUser");
  EXPECT_EQ(ticket["JBAAdminUserPasswordTextEditTicket"], "");
  EXPECT_EQ(ticket["JBAUserPasswordTextEditTicket"], "");
  // Both login keys carry the process user's name in the printer's UTF-8 form, not a value from
  // the ticket.
  EXPECT_EQ(ticket["JBALoginTextEditTicket"], CopyEncodedString(login, TextEncoding::kUtf8));
  EXPECT_EQ(ticket["JBAAdminLoginTextEditTicket"], ticket["JBALoginTextEditTicket"]);
  EXPECT_EQ(ticket["JBAHostNameStringTicket"], HostNameText());
}

TEST_F(PanelTest, RestoresFromTheTicketAndPushesToTheModel) {
  zqpde::test::PPD ppd("*ZQPrinterLanguageEncoding: \"ISOLatin1\"\n");
  zqp::Host host(ppd.get());
  host.settings().SetValue(kNs + "JBAManageTypeListTicketKey", "1", false);
  host.settings().SetValue(kNs + "JBAAdminGroupIDTextEditTicket", "/-29/44", false);
  ChromalogPdeInterface panel(&host, BuiltBundle());
  // Ticket "1" is mode 0; on this Latin-1 printer 0xE3 is ã, held in UTF-8 as C3 A3, unlike the
  // UTF-8 restore above, which rejected the same bytes.
  EXPECT_EQ(panel.values().chromalogMode, 0);
  EXPECT_EQ(panel.values().adminGroupID, "\xC3\xA3,");

  CtModel model;
  model.awakeFromNib();
  panel.setCtModel(&model);
  // Changed after construction, so the mode of 1 in the model can only come from the restore call.
  host.settings().SetValue(kNs + "JBAManageTypeListTicketKey", "2", false);
  ASSERT_TRUE(panel.restoreValuesAndReturnError(nullptr));
  EXPECT_EQ(model.chromalogMode(), 1);
  EXPECT_EQ(model.adminGroupID(), "\xC3\xA3,");
  // What the user changes in the model reaches the ticket at the next save.
  model.setUserPassword("abcd");
  ASSERT_TRUE(panel.saveValuesAndReturnError(nullptr));
  std::string password;
  host.settings().GetValue(kNs + "JBAUserPasswordTextEditTicket", password);
  EXPECT_EQ(Unscramble(password), "abcd");
}

TEST_F(PanelTest, SummaryShowsTheChosenModesValuesInThePrintersTable) {
  zqpde::test::PPD ppd("*ZQPrinterLanguageEncoding: \"UTF-8\"\n*ZQLocalizableFileIndex: \"1\"\n");
  zqp::Host host(ppd.get());
  ChromalogPdeInterface panel(&host, BuiltBundle());
  // The printer's table has its own title and lacks the rest.
  EXPECT_EQ(panel.panelName(), "Job Accounting (Second Family)");
  AccountValues v = panel.values();
  v.userAccountMode = 1;
  v.userInputUserID = "Hanako";
  v.userPassword = "p\xC3\xA4ss";
  v.adminGroupID = "Only for administrators";
  panel.setValues(v);
  zqp::Summary s = panel.summaryInfo();
  EXPECT_EQ(s.order, (std::vector<std::string>{"Accounting Mode", "Job Owner", "User ID", "Password"}));
  EXPECT_EQ(s.values["Accounting Mode"], "User Settings");
  EXPECT_EQ(s.values["Job Owner"], "Specified Name");
  EXPECT_EQ(s.values["User ID"], "Hanako");
  // Four asterisks for "päss": one per character, not per byte (it has five).
  EXPECT_EQ(s.values["Password"], "****");

  v.chromalogMode = 0;
  panel.setValues(v);
  s = panel.summaryInfo();
  EXPECT_EQ(s.values["Accounting Mode"], "Administrator Settings");
  EXPECT_EQ(s.values["Group ID"], "Only for administrators");
  // In administrator mode the user ID shown is the process user's, and no password row appears.
  EXPECT_EQ(s.values["User ID"], ProcessUserName());
  EXPECT_EQ(s.values.count("Password"), 0u);
}

TEST_F(PanelTest, HasNoViewUntilItsNibGivesAController) {
  // A bundle of the test's own whose nib has views but no controller.
  zqpde::test::TempDir dir;
  const std::string path = dir.path() + "/probe.plugin";
  std::filesystem::create_directories(path + "/Resources");
  dir.Write("probe.plugin/Info.json", "{\"CFBundleIdentifier\": \"test.pellora.probe\"}");
  dir.Write("probe.plugin/Resources/Probe.nib", "{\"objects\": [{\"class\": \"View\", \"tag\": 1}]}");
  std::string error;
  zqp::Bundle* probe = zqp::Bundle::Open(path, &error);
  ASSERT_NE(probe, nullptr) << error;

  zqpde::test::PPD named("*ZQChromalogNibName: \"Probe\"\n");
  zqp::Host host(named.get());
  ChromalogPdeInterface panel(&host, probe);
  EXPECT_EQ(panel.panelView(), nullptr);
  // A second call must not turn the failed load into a view.
  EXPECT_EQ(panel.panelView(), nullptr);  // asked again, still none

  zqpde::test::PPD unnamed("");  // the default nib, which this bundle lacks
  zqp::Host other(unnamed.get());
  ChromalogPdeInterface missing(&other, probe);
  EXPECT_EQ(missing.panelView(), nullptr);
  // Without a controller the panel leaves help to the dialog.
  EXPECT_TRUE(missing.shouldShowHelp());  // no controller: the dialog's own help
}

TEST(Localization, TranslationsAreDataNotFormats) {
  EXPECT_EQ(SubstituteNumbers("Enter %d to %d characters.", {4, 12}), "Enter 4 to 12 characters.");
  // "%%" becomes "%" only where a %d is substituted; a %d past the given numbers stays as written.
  EXPECT_EQ(SubstituteNumbers("%d%% of %d, then %d", {6, 16}), "6% of 16, then %d");
  EXPECT_EQ(SubstituteNumbers("%s %n %x %d", {8, 10}), "%s %n %x 8");
  // With no %d the text is left untouched, "%%" included.
  EXPECT_EQ(SubstituteNumbers("100%% sure", {1}), "100%% sure");  // no %d: shown as it stands
  EXPECT_EQ(SubstituteNumbers("ends in %", {1}), "ends in %");
}

// ---- the bundle in the print dialog ---------------------------------------------

std::string RunCommand(const std::string& command, int* status) {
  // If popen fails, *status is left as the caller set it; otherwise it is pclose's raw wait
  // status, which equals 0 only for a normal exit with 0.
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  *status = pclose(p);
  return out;
}

TEST(PrintDialog, OffersThePanelForAnyPrinter) {
  zqpde::test::PPD bare("");
  zqpde::test::PPD kv29("*ZQPrinterLanguageEncoding: \"JIS83-RKSJ\"\n*ZQXAccountingSettings: \"Default00-KV29\"\n");
  // Run on a PPD with no encoding and on a KV29-style PPD, so the panel is offered whatever the
  // printer.
  for (const std::string& path : {bare.path(), kv29.path()}) {
    int status = -1;
    // The script arrives on standard input through "-" and a here-document; 2>&1 puts the dialog's
    // transcript into out beside the ticket lines.
    const std::string out = RunCommand(std::string(ZQ_PRINTDIALOG) + " --ppd " + path + " --bundles " + ZQ_BUNDLES_DIR +
                                    " --ticket --script - 2>&1 <<'EOF'\npanel com.tavelle.o.pellora.pde.JobAccount\n"
                                    "summary\nprint\nEOF",
                                &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("panel: Job Accounting com.tavelle.o.pellora.pde.JobAccount"), std::string::npos) << out;
    EXPECT_NE(out.find(kNs + "JBAManageTypeListTicketKey=2\n"), std::string::npos) << out;
    EXPECT_NE(out.find(kNs + "JBAVersion=201\n"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace pellora
