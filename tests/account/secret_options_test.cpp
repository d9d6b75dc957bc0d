// What the print dialog hands to CUPS (--cups-options, which lp takes as the
// job's options): the settings the filters read, the ticket's own secrets
// among them, the PPD's choices, and no remembered value. The remembered values stay where
// each edition keeps them (the print settings, the kv29 value cache, the
// preferences before 10.7). Every secret the job carries is one the
// administrator's cupsd.conf lines keep private.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../framework/ppd_fixture.h"
#include "../support/parsed_options.h"
#include "print_dialog_run.h"
#include "zqpde/ticket_value.h"

namespace zqacct {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQdm = "com.tavelle.qdm.printsettings.";
constexpr const char* kKvb = "com.tavelle.kvb.printsettings.";
constexpr const char* kPellora = "com.tavelle.m.pellora.printsettings.";

enum class Store { kPrintSettings, kValueCache, kPreferences };
// Where a secret comes from: typed in its window, remembered by an earlier
// dialog, or the ticket of an earlier job (what a preset or a restored
// print carries).
enum class Source { kTyped, kRemembered, kTicket };

struct Secret {
    const char* ns;
    const char* key;  // the ticket key, without its namespace
    const char* plain;
    Source source;
};

struct Case {
    const char* name;
    const char* printer;  // the sample PPD's printer
    const char* env;
    Store store;  // where the edition remembers what was typed
    std::string script;
    std::vector<Secret> secrets;
};

std::string Scrambled(const std::string& plain) { return zqpde::QSPTicketString(plain).value_or("?"); }

// The remembered value of a ticket key: its setting name and "Reference".
std::string ReferenceOf(const std::string& key) {
    for (const std::string ending : {"TicketKey", "Ticket"})
        if (key.size() > ending.size() && key.compare(key.size() - ending.size(), ending.size(), ending) == 0)
            return key.substr(0, key.size() - ending.size()) + "Reference";
    return key + "Reference";
}

// Everything kept in the files below a folder.
std::string FilesBelow(const std::string& folder) {
    std::string all;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) all += zqtest::Slurp(entry.path().string());
    return all;
}

const std::string kPrintType = "show\nselect 101 \"Secure Print\"\ntype 1022 alice\ntype 1026 4711\nclick 1123\n";
const std::string kMailbox = "select 101 \"Save to Mailbox\"\ntype 1041 12\ntype 1042 2468\nclick 1143\n";
// The user window's passwords, the details asked for at print, and then
// the input window's password.
std::string AskAtPrint(bool storage, const char* userField) {
    return std::string("show\nclick 1002\ntype 3009 secret12\n") + (storage ? "type 3014 97531\n" : "") +
           "click 3017\nclick 3001\nprint\ntype " + userField + " carol\ntype 4008 pass1234\nclick 4001\nticket\n";
}

TEST(SecretOptions, JobsCarryTheirSecretsAndNoRememberedValue) {
    const std::vector<Case> cases = {
        {"ARK", "zq-ark", "", Store::kPrintSettings,
         "panel com.tavelle.r15.pde.PrintTypeKind\n" + kPrintType + kMailbox + "panel com.tavelle.r15.pde.AccountKind\n" +
             AskAtPrint(true, "4015"),
         {{kQdm, "PrintTypePasswordTicketKey", "4711", Source::kTyped},
          {kQdm, "PrintTypeMBNPasswordTicketKey", "2468", Source::kTyped},
          {kQdm, "JBAUserPasswordTextEditTicket", "secret12", Source::kTyped},
          {kQdm, "JBAStoragePasswordTextEditTicket", "97531", Source::kTyped},
          {kQdm, "JBAInputUserPasswordTextEditTicket", "pass1234", Source::kTyped},
          {kQdm, "JBAAdminUserPasswordTextEditTicket", "admin123", Source::kRemembered},
          {kQdm, "JBAAdminStoragePasswordTextEditTicket", "8642", Source::kRemembered},
          {kQdm, "JBAInputStoragePasswordTextEditTicket", "1357", Source::kRemembered}}},
        {"TELD", "zq-teld", "", Store::kPrintSettings,
         "panel com.tavelle.teld15.pde.PrintTypeKind\n" + kPrintType + "panel com.tavelle.teld15.pde.AccountKind\n" +
             AskAtPrint(false, "4006"),
         {{kKvb, "PrintTypePasswordTicketKey", "4711", Source::kTyped},
          {kKvb, "JBAUserPasswordTextEditTicket", "secret12", Source::kTyped},
          {kKvb, "JBAInputUserPasswordTextEditTicket", "pass1234", Source::kTyped},
          {kKvb, "JBAAdminUserPasswordTextEditTicket", "admin123", Source::kRemembered}}},
        {"kv29", "zq-kv29", "", Store::kValueCache,
         "panel com.tavelle.kv29.pde.PrintTypeKind\n" + kPrintType + kMailbox + "panel com.tavelle.kv29.pde.AccountKind\n" +
             AskAtPrint(true, "4015"),
         {{kKvb, "PrintTypePasswordTicketKey", "4711", Source::kTyped},
          {kKvb, "PrintTypeMBNPasswordTicketKey", "2468", Source::kTyped},
          {kKvb, "JBAUserPasswordTextEditTicket", "secret12", Source::kTyped},
          {kKvb, "JBAStoragePasswordTextEditTicket", "97531", Source::kTyped},
          {kKvb, "JBAInputUserPasswordTextEditTicket", "pass1234", Source::kTyped}}},
        // Remembered only before 10.7, with the panel's button.
        {"job accounting", "zq-teld", "ZQ_OS_RELEASE=10.8.0", Store::kPreferences,
         "panel com.tavelle.o.pellora.pde.JobAccount\nshow\nselect #mode 1\nclick #settings\n"
         "type #userPassword us3rpw\nclick #userOK\nclick #remember\nprint\nticket\n",
         {{kPellora, "JBAUserPasswordTextEditTicket", "us3rpw", Source::kTyped},
          {kPellora, "JBAAdminUserPasswordTextEditTicket", "admin123", Source::kTicket}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zqpde::test::TempDir dir;
        std::string ppd = zqtest::Slurp(std::string(ZQ_SOURCE_DIR "/ppd/") + c.printer + "-sample.ppd");
        if (c.store == Store::kPreferences) {
            const std::string at = "*ZQPrinterLanguageEncoding:";
            ppd.insert(ppd.find(at), "*ZQJAUsePassword: \"True\"\n");
        }
        std::string settings;
        for (const Secret& s : c.secrets) {
            if (s.source == Source::kRemembered) settings += c.printer + std::string(s.ns) + ReferenceOf(s.key);
            else if (s.source == Source::kTicket) settings += std::string(s.ns) + s.key;
            else continue;
            settings += "=" + Scrambled(s.plain) + "\n";
        }
        const std::string ppdPath = dir.Write(std::string(c.printer) + ".ppd", ppd);
        const std::string prefs = dir.path() + "/prefs", root = dir.path() + "/root";
        const zqtest::DialogResult r = zqtest::RunPrintDialog(
            "env ZQ_PREFS_DIR='" + prefs + "' ZQ_ROOT='" + root + "' " + c.env + " " ZQ_PRINTDIALOG,
            "--ppd '" + ppdPath + "' --bundles '" ZQ_BUNDLES_DIR "' --cups-options --script '" +
                dir.Write("script.txt", c.script) + "' --settings '" + dir.Write("settings.txt", settings) + "'",
            dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(r.has("print: allowed")) << r.err;

        // The print settings as the dialog left them, and the job's options.
        std::map<std::string, std::string> ticket;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("ticket: ", 0) == 0) {
                const size_t eq = line.find('=');
                ticket[line.substr(8, eq - 8)] = line.substr(eq + 1);
            }
        std::map<std::string, std::string> options = zqtest::ParsedOptions(r.out);
        // Beside the ticket the job carries only the PPD's own choices.
        for (auto it = options.begin(); it != options.end();) {
            if (ticket.count(it->first) != 0) {
                ++it;
                continue;
            }
            EXPECT_NE(ppd.find("*OpenUI *" + it->first + "/"), std::string::npos) << it->first;
            it = options.erase(it);
        }
        // What the filters read: every text but the remembered values (lists
        // are no job options).
        std::map<std::string, std::string> read;
        for (const auto& [key, value] : ticket)
            if (key.find("Reference") == std::string::npos && value.rfind('[', 0) != 0) read[key] = value;
        EXPECT_EQ(options, read);

        for (const Secret& s : c.secrets) {
            const std::string key = std::string(s.ns) + s.key;
            EXPECT_EQ(options.count(key) ? options.at(key) : "<none>", Scrambled(s.plain)) << key;
            if (s.source == Source::kTicket) continue;
            const std::string reference = c.printer + std::string(s.ns) + ReferenceOf(s.key);
            switch (c.store) {
                case Store::kPrintSettings:
                    EXPECT_EQ(ticket.count(reference) ? ticket.at(reference) : "<none>", Scrambled(s.plain)) << reference;
                    break;
                case Store::kValueCache: {
                    const std::string cache = FilesBelow(root + "/Library/Caches/Tavelle");
                    EXPECT_NE(cache.find(reference), std::string::npos) << reference;
                    EXPECT_NE(cache.find(Scrambled(s.plain)), std::string::npos) << reference;
                    break;
                }
                case Store::kPreferences: {
                    // Under printer ID + ticket key.
                    const std::string stored = FilesBelow(prefs);
                    EXPECT_NE(stored.find(std::string("\"") + c.printer + key + "\": \"" + Scrambled(s.plain) + "\""), std::string::npos)
                        << key << "\n" << stored;
                    break;
                }
            }
        }
        if (c.store != Store::kPrintSettings) {
            for (const auto& [key, value] : ticket) EXPECT_EQ(key.find("Reference"), std::string::npos) << key;
        }
    }
}

}  // namespace
}  // namespace zqacct
