// Offset stacking, output face, trimming, tab margin shift and numbering
// have no PostScript of their own: the finishing PJL is all the device
// learns of them. Where the job's PPD has the option, the choice marked for
// the job decides, as the PostScript says; where it lacks the option the
// printer lacks the finishing, and no ticket key sends it there. The
// windows' numbers come from the ticket, and where it carries none, from
// what the window sends left alone on the job's paper. (The roads a job
// takes to the shipped PPD's choices are printed through a scheduler in
// tests/e2e/marked_options_test.cpp; here are the PPDs and papers it does
// not reach, on the ARK edition, which sends the rows.)
#include <gtest/gtest.h>

#include <sstream>

#include "edition_support.h"
#include "print_dialog_run.h"

namespace {

using edtest::AttrLF;
using edtest::Lines;

const std::vector<std::string> kFinishing = {
    "@PJL SET JOBATTR=\"@TABS", "@PJL SET JOBATTR=\"@TRMR", "@PJL SET JOBATTR=\"@TRFW", "@PJL SET JOBATTR=\"@TROP",
    "@PJL SET JOBATTR=\"@MDOC", "@PJL SET JOBATTR=\"@OCSN", "@PJL SET JOBATTR=\"@FACE", "@PJL SET JOBOFFSET"};

std::string Shipped(const std::string& name) { return std::string(ZQ_SOURCE_DIR) + "/ppd/" + name; }

// A Boolean option, its choices in the order given (the first the default).
void Boolean(zqtest::PpdBuilder& b, const std::string& keyword, const std::vector<std::string>& choices) {
  b.Attr("OpenUI *" + keyword + "/" + keyword, "Boolean");
  b.Attr("OrderDependency", "80 AnySetup *" + keyword);
  b.Attr("Default" + keyword, choices.front());
  for (const auto& c : choices) b.Attr(keyword + " " + c + "/" + c, "\"\"");
  b.Attr("CloseUI", "*" + keyword);
}

TEST(FinishingChoices, FollowTheMarkedChoiceWhereThePpdHasTheOption) {
  // The trimmer as a switch, and a switch whose first choice is on: the
  // dialog's check box turns it on with its first choice.
  zqtest::PpdBuilder b;
  Boolean(b, "ZQTrimming", {"False", "True"});
  Boolean(b, "ZQTabMarginShiftEx", {"True", "False"});
  const std::string switches = b.Write();
  // A trimmer on a printer that takes paper of any size.
  zqtest::PpdBuilder c;
  c.PickOne("ZQTrimming", {"None", "SingleCut", "TopAndBottom"})
      .Attr("VariablePaperSize", "True")
      .QuotedAttr("MaxMediaWidth", "1000")
      .QuotedAttr("MaxMediaHeight", "1500")
      .Attr("HWMargins", "0 0 0 0")
      .Attr("CustomPageSize True", "\"\"");
  const std::string custom = c.Write();
  const std::string ns = zqf::ArkProfile().ns;
  const std::string features = Shipped("zq-ark-features.ppd");
  // The sheet the dialog measures on A4 without a booklet, as it names it.
  const std::string dialogA4 = ns + "TrimmerSheetSizeTicket=842x595 ";
  const std::string faceOff = AttrLF("FACE=OFF");
  // A printer that has an offset stacker and none of the other finishing.
  zqtest::PpdBuilder o;
  o.PickOne("ZQJog", {"None", "Job", "Set", "Pages", "Copies"});
  const std::string offsetOnly = o.Write();
  // A printer whose PPD does not say it turns coil-punched sheets.
  const zqtest::TempFile noCoilFace(
      [&] {
        std::string text = zqtest::Slurp(features);
        const std::string line = "*ZQCoilPunchFace: \"True\"\n";
        return text.replace(text.find(line), line.size(), "");
      }(),
      ".ppd");
  // The dialog's ticket for each finishing (its window's numbers included),
  // as a string made on a printer that has them carries it.
  const std::string asked = ns + "TabMarginSwitchTicket=1 " + ns + "TabMarginMMShiftTicket=85 " + ns +
                            "NumInSequenceSwitchTicket=1 " + ns + "NumInSequenceLArrowTicket=11 " + ns +
                            "TrimmerSelectTicket=2 " + ns + "TrimmerMMCuttingSizeTicket=1405 " + ns +
                            "OffsetStackingListTicket=4 " + ns + "OffsetStackingPagesLArrowTicket=2 " + ns +
                            "EjectOptionsListTicket=3 ";
  const auto lacking = [](std::initializer_list<const char*> finishing) {
    std::vector<std::string> warnings;
    for (const char* f : finishing) {
      warnings.push_back("WARNING: " + std::string(f) + " left out: the PPD of this printer does not offer it");
    }
    return warnings;
  };
  const struct {
    const char* what;
    std::string ppd, options;
    Lines lines;
    std::vector<std::string> warnings = {};  // the job log's WARNING lines, in order
  } cases[] = {
      // Without their windows' numbers the choices get what the windows send
      // left alone: on A4 the width of half the long edge less 8.0 mm and
      // the short edge less 12.0 mm. The face is the printer's default, as
      // the dialog's output-face list sends it.
      {"choices without their numbers", features,
       "ZQJog=Copies ZQTrimming=TopAndBottom ZQTabNumberInSequence=True ZQTabMarginShiftEx=True",
       {AttrLF("TABS=127"), AttrLF("TRMR=1405"), AttrLF("TRFW=1979"), AttrLF("TROP=0"), AttrLF("MDOC=3"),
        "@PJL SET JOBOFFSET=COPIES\n", AttrLF("OCSN=2"), faceOff}},
      {"a single cut on A3", features, "ZQTrimming=SingleCut ZQJog=Pages PageSize=A3",
       {AttrLF("TABS=OFF"), AttrLF("TRMR=2020"), AttrLF("TRFW=0"), AttrLF("TROP=0"), AttrLF("MDOC=0"),
        "@PJL SET JOBOFFSET=PAGES\n", AttrLF("OCSN=2"), faceOff}},
      // A sheet too small for three edges takes a single cut.
      {"a single cut on A5", features, "ZQTrimming=SingleCut PageSize=A5",
       {AttrLF("TABS=OFF"), AttrLF("TRMR=970"), AttrLF("TRFW=0"), AttrLF("TROP=0"), AttrLF("MDOC=0"), faceOff}},
      // The job's own paper, a custom one too, is the trimmer's sheet.
      {"a single cut on a custom paper", custom, "ZQTrimming=SingleCut PageSize=Custom.595x842",
       {AttrLF("TRMR=1405"), AttrLF("TRFW=0"), AttrLF("TROP=0")}},
      // Beyond any paper a width does not fit its record: no cut.
      {"a single cut on a paper beyond any sheet", custom, "ZQTrimming=SingleCut PageSize=Custom.595x99000",
       {AttrLF("TRFW=0"), AttrLF("TROP=0")},
       {"WARNING: Trimmer size does not fit the sheet; trimming left out"}},
      // What the ticket carries stands, a value that is no number included.
      {"choices with some numbers", features,
       "ZQJog=Pages ZQTrimming=TopAndBottom PageSize=A3 " + ns + "TrimmerWidthMMSizeTicket=2001 " + ns +
           "TrimmerHeightMMSizeTicket=wide " + ns + "OffsetStackingPagesLArrowTicket=5",
       {AttrLF("TABS=OFF"), AttrLF("TRMR=2001"), AttrLF("TROP=0"), AttrLF("MDOC=0"), "@PJL SET JOBOFFSET=PAGES\n",
        AttrLF("OCSN=5"), faceOff},
       {"WARNING: Trimmer height is not a number; left out"}},
      // Numbers for A4 on A3: the trims they stand for, cut from A3, as
      // the dialog on A3 sends them.
      {"the dialog's single cut for A4 on A3", features,
       "ZQTrimming=SingleCut PageSize=A3 " + dialogA4 + ns + "TrimmerMMCuttingSizeTicket=1395",
       {AttrLF("TABS=OFF"), AttrLF("TRMR=2010"), AttrLF("TRFW=0"), AttrLF("TROP=0"), AttrLF("MDOC=0"), faceOff}},
      {"the dialog's three edges for A4 on A3", features,
       "ZQTrimming=TopAndBottom PageSize=A3 " + dialogA4 + ns + "TrimmerWidthMMSizeTicket=1405 " + ns +
           "TrimmerHeightMMSizeTicket=1949 " + ns + "TrimmerAdjustMMSizeTicket=-15",
       {AttrLF("TABS=OFF"), AttrLF("TRMR=2020"), AttrLF("TRFW=2820"), AttrLF("TROP=-15"), AttrLF("MDOC=0"),
        faceOff}},
      // A size the window refuses for the job's sheet is no cut at all.
      {"a width beyond A4's limits", features,
       "ZQTrimming=TopAndBottom " + ns + "TrimmerWidthMMSizeTicket=2001",
       {AttrLF("TABS=OFF"), AttrLF("MDOC=0"), faceOff},
       {"WARNING: Trimmer size does not fit the sheet; trimming left out"}},
      // The adjustment moves the height's cuts: 24.5 mm each on A3 are
      // within bounds, but 1.0 mm more at the top is beyond them.
      {"an adjustment that moves a cut out of bounds", features,
       "ZQTrimming=TopAndBottom PageSize=A3 " + ns + "TrimmerHeightMMSizeTicket=2480 " + ns +
           "TrimmerAdjustMMSizeTicket=10",
       {AttrLF("TABS=OFF"), AttrLF("MDOC=0"), faceOff},
       {"WARNING: Trimmer size does not fit the sheet; trimming left out"}},
      {"three edges on A5", features, "ZQTrimming=TopAndBottom PageSize=A5",
       {AttrLF("TABS=OFF"), AttrLF("MDOC=0"), faceOff},
       {"WARNING: The sheet is too small for the three-edge trimmer; trimming left out"}},
      {"a trimmer switch", switches,
       "ZQTrimming=True " + ns + "TrimmerSwitchTicket=0 " + ns + "TrimmerSelectTicket=2 " + ns +
           "TrimmerMMCuttingSizeTicket=1405 ZQTabMarginShiftEx=True " + ns + "TabMarginSwitchTicket=0 " + ns +
           "TabMarginMMShiftTicket=85",
       {AttrLF("TABS=85"), AttrLF("TRMR=1405")}},
      {"switches without numbers", switches, "ZQTrimming=True ZQTabMarginShiftEx=True",
       {AttrLF("TABS=127"), AttrLF("TRMR=1405")}},
      {"switches off", switches,
       "ZQTrimming=False " + ns + "TrimmerSwitchTicket=1 " + ns + "TrimmerMMCuttingSizeTicket=1405 " +
           "ZQTabMarginShiftEx=False " + ns + "TabMarginSwitchTicket=1 " + ns + "TabMarginMMShiftTicket=85",
       {AttrLF("TABS=OFF"), AttrLF("TRMR=0")}},
      // A printer without the finishing: the ticket of a string made for
      // one that has it sends none of it, and the log says what was left
      // out; a ticket that says them off asks for nothing.
      {"a PPD without the options", Shipped("zq-ark-sample.ppd"), asked + "ZQJog=Pages ZQTrimming=SingleCut",
       {},
       lacking({"Tab margin shift", "Number in sequence", "Trimming", "Offset stacking", "Output face"})},
      {"a PPD without the options, told them off", Shipped("zq-ark-sample.ppd"),
       ns + "TabMarginSwitchTicket=0 " + ns + "NumInSequenceSwitchTicket=0 " + ns + "TrimmerSwitchTicket=0 " + ns +
           "OffsetStackingListTicket=1 " + ns + "EjectOptionsListTicket=1 " + ns + "CoilPunchFaceTicket=true",
       {}},
      {"a PPD without the trimmer, three edges without sizes", Shipped("zq-ark-sample.ppd"),
       ns + "TrimmerSelectTicket=3", {}, lacking({"Trimming"})},
      {"a PPD with only an offset stacker", offsetOnly, asked + "ZQJog=Pages",
       {"@PJL SET JOBOFFSET=PAGES\n", AttrLF("OCSN=2")},
       lacking({"Tab margin shift", "Number in sequence", "Trimming", "Output face"})},
      // The coil-punch face is the printer's: a ticket made for a printer
      // that turns coil-punched sheets face up does not turn them here.
      {"a PPD that does not turn coil-punched sheets", noCoilFace.path(),
       "ZQNumPunchHoles=CoilPunch PageSize=A5 " + ns + "CoilPunchFaceTicket=true " + ns +
           "featuresMediaTypeTabTicket=false " + ns + "whetherMediaTypeTabTicket=0 " + ns + "whetherMediaSizeA5Ticket=0",
       {AttrLF("TABS=OFF"), AttrLF("MDOC=0"), faceOff}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zqtest::JobSpec spec;
    spec.options = c.options;
    spec.ppdPath = c.ppd;
    const zqtest::HeaderRun run = zqtest::RunHeaderOf(zqf::ArkProfile(), spec);
    EXPECT_EQ(edtest::Only(zqtest::HeaderLines(run.out), kFinishing), c.lines) << spec.options;
    std::vector<std::string> warnings;
    std::istringstream log(run.err);
    for (std::string line; std::getline(log, line);) {
      if (line.rfind("WARNING: ", 0) == 0) warnings.push_back(line);
    }
    EXPECT_EQ(warnings, c.warnings) << run.err;
  }
}

}  // namespace
