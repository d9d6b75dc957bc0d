// The administrator's cupsd.conf lines (resources/cups/job-privacy.conf)
// keep private every secret the Account panels hand to the job: the fields
// the panels themselves list for the scrambled ticket pass, and every field
// shown as dots (the input window's masked ID twins), on every product. The
// README gives the lines as the scheduler of the tests and the demo uses them.
// (That another user reads nothing of any panel's job through a real
// scheduler is the end-to-end SchedulerPolicy tests' to show.)
#include <gtest/gtest.h>
#include <zqp/host.h>
#include <zqp/print_settings.h>
#include <zqp/view.h>

#include <set>

#include "../support/job_private_values.h"
#include "account_dialog.h"
#include "jba_panel.h"
#include "jba_windows.h"
#include "print_type_panel.h"
#include "zqpde/app_resources.h"

namespace zqacct {
namespace {

// The ticket keys the listed views' controls write scrambled.
std::set<std::string> ScrambledKeys(zqpde::BasePrintPanel& panel, const std::vector<zqp::View*>& listed) {
    zqp::PrintSettings written;
    for (const zqp::View* view : listed) {
        const int32_t tag = view->tag();
        zqpde::BaseControl* control = panel.GetPanelControl(&tag);
        EXPECT_NE(control, nullptr) << tag;
        if (control != nullptr) {
            EXPECT_TRUE(control->SetValueToTicketWithQSPEnc(&written, false)) << tag;
        }
    }
    std::set<std::string> keys;
    for (const auto& e : written.Entries()) keys.insert(e.key);
    return keys;
}

// The ticket keys of the controls whose field is shown as dots.
std::set<std::string> DottedKeys(zqpde::BasePrintPanel* panel) {
    std::set<std::string> keys;
    if (panel == nullptr) return keys;
    for (const auto& control : *panel->getCtrlGroupArrayRef()) {
        const auto* field = dynamic_cast<const zqp::TextField*>(control->GetControlPtr());
        if (field == nullptr || !field->isSecure()) continue;
        zqp::PrintSettings written;
        EXPECT_TRUE(control->SetValueToTicket(&written, false)) << control->GetControlTag();
        for (const auto& e : written.Entries()) keys.insert(e.key);
    }
    return keys;
}

TEST(JobPrivateValues, KeepEveryFieldTheAccountPanelsScrambleOrShowAsDotsInEveryEdition) {
    // The setting names, from this build (its namespace stripped).
    std::set<std::string> names;
    const std::string ns = ZQ_ACCOUNT_NS;
    zqpde::pluginBundle = test::Resources();
    for (size_t row = 0; row < std::max(edition::kJBAProductCount, edition::kPTProductCount); ++row) {
        const ProductInfoItem& jba = edition::JBAProductInfo[row % edition::kJBAProductCount];
        const ProductInfoItem& pt = edition::PTProductInfo[row % edition::kPTProductCount];
        zqpde::test::PPD ppd(std::string("*ZQXAccountingSettings: \"") + jba.ppdValue + "-ARK\"\n" +
                             "*ZQXPrintTypeSettings: \"" + pt.ppdValue + "-ARK\"\n*ZQXMailBoxSettings: \"100\"\n" +
                             zqpde::test::PickOne("ZQMinDigitPasscode", {"4Digits", "6Digits"}));
        zqp::Host host(ppd.get());
        host.session().SetCurrentPrinterID(test::kPrinter);
        std::unique_ptr<zqp::Panel> made = CreateJBAPanel(&host, jba.productType);
        auto* jbaPanel = static_cast<JBAPDEr15*>(made.get());
        PrintTypePDEr15 ptPanel(&host);
        ptPanel.setPDEType(pt.productType);
        ASSERT_TRUE(jbaPanel->restoreValuesAndReturnError(nullptr)) << jba.ppdValue;
        ASSERT_TRUE(ptPanel.restoreValuesAndReturnError(nullptr)) << pt.ppdValue;
        std::set<std::string> keys = ScrambledKeys(*jbaPanel, jbaPanel->getEncryptArray());
        keys.merge(ScrambledKeys(ptPanel, ptPanel.getEncryptArray()));
        const std::vector<zqpde::BasePrintPanel*> panels = {jbaPanel, jbaPanel->getjbaInfoAdminWnd(),
                                                            jbaPanel->getjbaInfoWnd(), jbaPanel->getjbaInputWnd(),
                                                            &ptPanel};
        for (zqpde::BasePrintPanel* panel : panels) keys.merge(DottedKeys(panel));
        for (const std::string& key : keys) {
            ASSERT_EQ(key.rfind(ns, 0), 0u) << key;
            names.insert(key.substr(ns.size()));
        }
    }
    ASSERT_FALSE(names.empty());
    // TELD and kv29 build the same panels, reduced, under their own namespace.
    for (const std::string& space : {ns, std::string("com.tavelle.kvb.printsettings.")})
        for (const std::string& name : names) EXPECT_TRUE(zqtest::KeptPrivate(space + name)) << space + name;
}

// The README gives the lines the scheduler of the tests uses, none of them so
// long that cupsctl cuts it when it rewrites cupsd.conf (its lines hold
// 1,023 characters, the two of a policy's indent among them).
TEST(JobPrivateValues, TheReadmeGivesTheLinesTheSchedulerUsesNoneTooLongForCupsctl) {
    const std::vector<std::string> lines = zqtest::JobPrivacyLines();
    // Every option of a job, whichever a panel writes; a filter's messages
    // too (an image filter reports the job's options in them).
    EXPECT_EQ(zqtest::JobPrivateValueNames(), std::set<std::string>{"all"});
    std::string block;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size() + 2, 1023u) << line;
        block += line + "\n";
    }
    const std::string readme = zqtest::Slurp(ZQ_SOURCE_DIR "/README.md");
    EXPECT_NE(readme.find("\n```\n" + block + "```\n"), std::string::npos) << block;
}

}  // namespace
}  // namespace zqacct
