// A special page restored without a custom size of its own, set to the
// custom size in any of its windows: whether the custom size window is left
// with OK or Cancel, the record carries the size the window showed (the
// printer's smallest), comes back as that record from the ticket it wrote,
// and the device's job ticket holds that size, never an empty one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "shipped_dialog.h"

namespace {

#define NS "com.tavelle.qdm.printsettings."

std::string Settings(const std::vector<std::string>& lines) {
    std::string s = NS "JTIFCommandTicketCount=" + std::to_string(lines.size()) + "\n";
    for (size_t i = 0; i < lines.size(); ++i) s += NS "JTIFCommandTicket_" + std::to_string(i) + "=" + lines[i] + "\n";
    return s;
}

// The value of a key in the dialog's --cups-options line.
std::string Option(const std::string& options, const std::string& key) {
    const std::string at = " " NS + key + "=";
    const size_t begin = (" " + options).find(at);
    if (begin == std::string::npos) return "<none>";
    const size_t from = begin + at.size() - 1;
    return options.substr(from, options.find(' ', from) - from);
}

// The media sizes of a JTIF ticket, "WxL" in hundredths of a millimetre,
// in the order of its records.
std::string JtifSizes(const std::string& jtif) {
    const std::regex size("<x-dimension syntax=\"integer\">([^<]*)</x-dimension>\\s*"
                          "<y-dimension syntax=\"integer\">([^<]*)</y-dimension>");
    std::string sizes;
    for (auto it = std::sregex_iterator(jtif.begin(), jtif.end(), size); it != std::sregex_iterator(); ++it)
        sizes += (sizes.empty() ? "" : " ") + (*it)[1].str() + "x" + (*it)[2].str();
    return sizes;
}

// The JTIF ticket at the head of a device stream, checked to be well-formed XML.
std::string WellFormedJtif(const std::string& stream, zqpde::test::TempDir& dir) {
    const std::string jtif = stream.substr(0, stream.find("</jtif>") + 8);
    const std::string file = dir.Write("jtif.xml", jtif);
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + file + "'").c_str()), 0) << jtif;
    return jtif;
}

TEST(UnsetCustomSize, TheRecordCarriesTheSizeTheWindowShowed) {
    const char* const kOK = "click 741\n";
    const char* const kCancel = "click 742\n";
    struct Road {
        const char* what;
        std::vector<std::string> records;
        const char* toCustom;  // up to the custom size window
        const char* after;     // closing what is still open
        std::vector<std::string> copy;
        const char* device;    // the JTIF media sizes
    } roads[] = {
        {"covers", {"0,0,1,0,0,1,false,1,-1,-1,-1"}, "select 804 \"Size/Custom Size...\"\n", "click 811\n",
         {"0,0,1,4,0,1,false,1,100.0,148.0,1"}, "10000x14800"},
        {"inserts", {"1,3,0,1,0,0,1,false,-1,-1,-1"}, "select 908 \"Size/Custom Size...\"\n", "click 911\n",
         {"1,3,0,1,4,0,1,false,100.0,148.0,1"}, "10000x14800"},
        {"exceptions", {"2,3,0,1,0,false,1,-1,-1,-1"}, "select 1003 \"Size/Custom Size...\"\n", "click 1011\n",
         {"2,3,4,1,0,false,1,100.0,148.0,1"}, "10000x14800"},
        {"advanced paper", {"2,3,0,1,0,false,1,-1,-1,-1"},
         "select 1003 \"Advanced...\"\nselect 602 \"Custom Size...\"\n", "click 611\nclick 1011\n",
         {"2,3,4,1,0,false,1,100.0,148.0,1"}, "10000x14800"},
        // Edited together, one with a size of its own (which Cancel keeps)
        // and one without; sizes that differ show the smallest.
        {"inserts edited together",
         {"1,3,0,1,4,0,1,false,150.0,200.0,1", "1,5,0,1,0,0,1,false,-1,-1,-1"},
         "select 908 \"Size/Custom Size...\"\n", "click 911\n",
         {"1,3,0,1,4,0,1,false,150.0,200.0,1", "1,5,0,1,4,0,1,false,100.0,148.0,1"}, "15000x20000 10000x14800"},
    };
    zqtest::ShippedDialog dialog;
    zqpde::test::TempDir dir;
    const std::string ppd = ZQ_SOURCE_DIR "/ppd/zq-ark-sample.ppd";
    for (const Road& road : roads) {
        for (const char* close : {kOK, kCancel}) {
            const bool together = road.records.size() > 1;
            if (together && close == kOK) continue;  // OK hands the size typed to both
            SCOPED_TRACE(std::string(road.what) + (close == kOK ? ", OK" : ", Cancel"));
            const std::string select = together ? "select 104 0-1\n" : "select 104 0\n";
            // Edited, saved, restored from what was saved, then printed.
            const std::string script = "panel \"Special Pages\"\nshow\n" + select + "click 105\n" + road.toCustom +
                                       "dump 711\ndump 731\n" + close + road.after + "save\nrestore\ndump 104\nprint\n";
            const zqtest::DialogResult r =
                dialog.Run(zqtest::Slurp(ppd), script, Settings(road.records), "--printer zq-ark --cups-options");
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(r.has("dump: TextField tag=711 enabled value=\"100.0\"")) << r.err;
            EXPECT_TRUE(r.has("dump: TextField tag=731 enabled value=\"148.0\""));
            EXPECT_NE(r.err.find("tag=104 enabled rows=" + std::to_string(road.copy.size()) + " "), std::string::npos)
                << "the restore keeps every record\n" << r.err;

            const std::string options = r.out.substr(0, r.out.find_last_not_of('\n') + 1);
            EXPECT_EQ(Option(options, "JTIFCommandTicketCount"), std::to_string(road.copy.size()));
            for (size_t i = 0; i < road.copy.size(); ++i)
                EXPECT_EQ(Option(options, "JTIFCommandTicket_" + std::to_string(i)), road.copy[i]);

            const zqtest::JobResult out = zqtest::ArkJobOf(options, ppd);
            ASSERT_EQ(out.status, 0) << out.err;
            const std::string jtif = WellFormedJtif(out.out, dir);
            EXPECT_EQ(JtifSizes(jtif), road.device) << jtif;
            EXPECT_EQ(out.err.find("WARNING"), std::string::npos) << out.err;
        }
    }
}

// Printers whose custom page size limits are unusual: a smallest size that
// rounds to 0 mm (0 or 1 point, as generic PPDs say) is one step of the
// field, never 0; a typed size keeps the zero before its point; the other
// limits round as always (2 points is 1.0 mm, a 4 x 6 in minimum 102.0 x
// 152.0 mm, one above A4 its own). A cover restored without a size, set to
// the custom size and left at what the window showed (OK, Cancel, shown in
// inches) or typed, keeps a size the restore and the ARK filter read.
TEST(UnsetCustomSize, UnusualPrinterLimitsGiveEveryRecordASize) {
    struct Limits {
        const char* what;
        const char* width;   // "minimum maximum" in points
        const char* length;
        const char* shown;   // the millimetre fields at the window's opening
        const char* typed;   // typed into the width field, then OK
        const char* carried; // the width carried after that
    } limits[] = {
        {"0 points", "0 936", "0 1368", "0.1 0.1", "0.5", "0.5"},
        {"1 point", "1 936", "1 1368", "0.1 0.1", "00.5", "0.5"},
        {"2 points", "2 936", "2 1368", "1.0 1.0", "1.5", "1.5"},
        {"4 x 6 in", "288 936", "432 1368", "102.0 152.0", "0102.5", "102.5"},
        {"above A4", "612 936", "900 1368", "216.0 318.0", "0250.0", "250.0"},
    };
    struct Close {
        const char* what;
        const char* script;  // in the custom size window
        bool typed;
        const char* unit;
    } closes[] = {
        {"OK", "click 741\n", false, "1"},
        {"Cancel", "click 742\n", false, "1"},
        {"inches, OK", "click 718\nclick 741\n", false, "0"},
        {"typed, OK", "type 711 %\nclick 741\n", true, "1"},
    };
    const std::string sample = zqtest::Slurp(ZQ_SOURCE_DIR "/ppd/zq-ark-sample.ppd");
    const std::regex widthLine("\\*ParamCustomPageSize Width: 1 points [^\n]*"),
        lengthLine("\\*ParamCustomPageSize Height: 2 points [^\n]*");
    ASSERT_TRUE(std::regex_search(sample, widthLine) && std::regex_search(sample, lengthLine));
    zqtest::ShippedDialog dialog;
    zqpde::test::TempDir dir;
    for (const Limits& l : limits) {
        std::string ppd = std::regex_replace(sample, widthLine, std::string("*ParamCustomPageSize Width: 1 points ") + l.width);
        ppd = std::regex_replace(ppd, lengthLine, std::string("*ParamCustomPageSize Height: 2 points ") + l.length);
        const std::string ppdPath = dir.Write("limits.ppd", ppd);
        const std::string shown = l.shown, minWidth = shown.substr(0, shown.find(' ')),
                          minLength = shown.substr(shown.find(' ') + 1);
        for (const Close& c : closes) {
            SCOPED_TRACE(std::string(l.what) + ", " + c.what);
            std::string close = c.script;
            if (c.typed) close.replace(close.find('%'), 1, l.typed);
            const std::string script = "panel \"Special Pages\"\nshow\nselect 104 0\nclick 105\n"
                                       "select 804 \"Size/Custom Size...\"\ndump 711\ndump 731\n" +
                                       close + "click 811\nsave\nrestore\ndump 104\nprint\n";
            const zqtest::DialogResult r = dialog.Run(ppd, script, Settings({"0,0,1,0,0,1,false,1,-1,-1,-1"}),
                                                      "--printer zq-ark --cups-options");
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(r.has("dump: TextField tag=711 enabled value=\"" + minWidth + "\"")) << r.err;
            EXPECT_TRUE(r.has("dump: TextField tag=731 enabled value=\"" + minLength + "\"")) << r.err;
            EXPECT_NE(r.err.find("tag=104 enabled rows=1 "), std::string::npos) << "the restore keeps the cover\n" << r.err;

            const std::string width = c.typed ? l.carried : minWidth;
            const std::string options = r.out.substr(0, r.out.find_last_not_of('\n') + 1);
            EXPECT_EQ(Option(options, "JTIFCommandTicket_0"),
                      "0,0,1,4,0,1,false,1," + width + "," + minLength + "," + c.unit);

            zqtest::JobSpec job;
            job.options = options;
            job.ppdPath = ppdPath;
            job.postscript = zqtest::SamplePostScript(1);
            const zqtest::JobResult out = zqtest::RunProgram(zqtest::BinPath("ark-job-filter"), job);
            ASSERT_EQ(out.status, 0) << out.err;
            const std::string jtif = WellFormedJtif(out.out, dir);
            auto hundredths = [](const std::string& mm) { return std::to_string(std::lround(std::stod(mm) * 100)); };
            EXPECT_EQ(JtifSizes(jtif), hundredths(width) + "x" + hundredths(minLength)) << jtif;
            EXPECT_EQ(out.err.find("WARNING"), std::string::npos) << out.err;
        }
    }
}

}  // namespace
