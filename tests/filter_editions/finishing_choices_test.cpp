// Offset stacking, output face, trimming, tab margin shift and numbering
// have no PostScript of their own: the finishing PJL is all the device
// learns of them. Where the job's PPD has the option, the choice marked for
// the job decides, as the PostScript says; the ticket keys of the dialog
// stand only where the PPD lacks it; the windows' numbers always come from
// the ticket. Only the ARK edition sends the rows. (The roads a job takes
// to the shipped PPD's choices are printed through a scheduler in
// tests/e2e/marked_options_test.cpp; here are the PPDs and editions it does
// not reach.)
#include <gtest/gtest.h>

#include <functional>

#include "edition_support.h"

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
  const std::string features = Shipped("zq-ark-features.ppd");
  // The trimmer as a switch, and a switch whose first choice is on: the
  // dialog's check box turns it on with its first choice.
  zqtest::PpdBuilder b;
  Boolean(b, "ZQTrimming", {"False", "True"});
  Boolean(b, "ZQTabMarginShiftEx", {"True", "False"});
  const std::string switches = b.Write();
  const std::string without = Shipped("zq-ark-sample.ppd");
  using Options = std::function<std::string(const std::function<std::string(const std::string&)>&)>;
  struct Case {
    const char* what;
    std::string ppd;
    Options options;  // given the edition's key of a ticket name
    Lines ark;
  };
  const Case cases[] = {
      // Without their windows' numbers the choices say what their rows can:
      // an offset after every set of copies, the width, no numbering.
      {"choices without all their numbers", features,
       [](auto k) {
         return "ZQJog=Copies ZQTrimming=TopAndBottom ZQTabNumberInSequence=True " + k("TrimmerWidthMMSizeTicket") +
                "=2001";
       },
       {AttrLF("TABS=OFF"), AttrLF("TRMR=2001"), "@PJL SET JOBOFFSET=COPIES\n"}},
      {"a trimmer switch", switches,
       [](auto k) {
         return "ZQTrimming=True " + k("TrimmerSwitchTicket") + "=0 " + k("TrimmerSelectTicket") + "=2 " +
                k("TrimmerMMCuttingSizeTicket") + "=1405 ZQTabMarginShiftEx=True " + k("TabMarginSwitchTicket") +
                "=0 " + k("TabMarginMMShiftTicket") + "=85";
       },
       {AttrLF("TABS=85"), AttrLF("TRMR=1405")}},
      {"switches off", switches,
       [](auto k) {
         return "ZQTrimming=False " + k("TrimmerSwitchTicket") + "=1 " + k("TrimmerMMCuttingSizeTicket") +
                "=1405 ZQTabMarginShiftEx=False " + k("TabMarginSwitchTicket") + "=1 " + k("TabMarginMMShiftTicket") +
                "=85";
       },
       {AttrLF("TABS=OFF"), AttrLF("TRMR=0")}},
  };
  // Where the PPD has none of the options, or there is no PPD, the ticket
  // says what it always said.
  const Options ticket = [](auto k) {
    return k("OffsetStackingListTicket") + "=5 " + k("OffsetStackingUnitsLArrowTicket") + "=4 " +
           k("EjectOptionsListTicket") + "=3 " + k("TrimmerSelectTicket") + "=2 " + k("TrimmerMMCuttingSizeTicket") +
           "=1405 ZQJog=None ZQTrimming=None";
  };
  const Lines fromTicket = {AttrLF("TRMR=1405"), AttrLF("TRFW=0"), AttrLF("TROP=0"), "@PJL SET JOBOFFSET=COPIES\n",
                            AttrLF("OCSN=4"), AttrLF("FACE=UP")};
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({"a PPD without the options", without, ticket, fromTicket});
  all.push_back({"no PPD", "", ticket, fromTicket});

  const struct {
    const char* name;
    const zqf::EditionProfile& profile;
  } editions[] = {{"ark", zqf::ArkProfile()}, {"teld", zqf::TeldProfile()}, {"kv29", zqf::Kv29Profile()}};
  for (const auto& edition : editions) {
    const std::string ns = edition.profile.ns;
    const auto key = [&ns](const std::string& name) { return ns + name; };
    for (const Case& c : all) {
      SCOPED_TRACE(std::string(edition.name) + ": " + c.what);
      zqtest::JobSpec spec;
      spec.options = c.options(key);
      spec.ppdPath = c.ppd;
      const zqtest::HeaderRun run = zqtest::RunHeaderOf(edition.profile, spec);
      const Lines lines = edtest::Only(zqtest::HeaderLines(run.out), kFinishing);
      const bool ark = &edition.profile == &zqf::ArkProfile();
      EXPECT_EQ(lines, ark ? c.ark : Lines{}) << spec.options;
    }
  }
}

}  // namespace
