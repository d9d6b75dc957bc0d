// What lp, lpoptions and the scheduler send is read as pstops reads it: each
// spelling of CUPS's own gives the device stream that the dialog's spelling
// of the same print gives, in every edition.
#include <gtest/gtest.h>

#include "edition_support.h"
#include "print_dialog_run.h"

namespace {

using zqtest::JobSpec;
using zqtest::RunInProcess;
using zqtest::SteadyStream;
using zqtest::TempFile;

std::string Shipped(const std::string& name) { return std::string(ZQ_SOURCE_DIR) + "/ppd/" + name; }

struct Printer {
  const char* name;
  const zqf::EditionProfile& profile;
  std::string ppd;
};

// The features the device is told per job, so that every rule has something
// to say: coil punching (whose output face follows the paper), a booklet
// margin with auto-fit (left out under N-up).
std::string Asked(const zqf::EditionProfile& profile) {
  const std::string ns = profile.ns;
  return "ZQPunch=Left ZQNumPunchHoles=CoilPunch " + ns + "EjectOptionsListTicket=1 " + ns +
         "CoilPunchFaceTicket=true " + ns + "featuresMediaTypeTabTicket=false " + ns + "whetherMediaTypeTabTicket=0 " +
         ns + "whetherMediaSizeA5Ticket=0 " + ns + "BookletMarginSwitchTicket=1 " + ns +
         "BookletMarginMMShiftTicket=5 " + ns + "AutoFitSwitchTicket=1";
}

std::string Stream(const Printer& printer, const std::string& options) {
  JobSpec spec;
  spec.ppdPath = printer.ppd;
  spec.options = Asked(printer.profile) + " " + options;
  spec.postscript = zqtest::SamplePostScript(2);
  return SteadyStream(RunInProcess(printer.profile, spec).out);
}

TEST(CupsSpellings, GiveTheStreamOfTheSpellingTheyStandFor) {
  const std::string direction = "com.apple.print.PrintSettings.PMLayoutDirection..n.=";
  const std::string layout = "com.apple.print.PrintSettings.PMLayoutRows..n.=1 "
                             "com.apple.print.PrintSettings.PMLayoutColumns..n.=2";
  // pstops turns "landscape" by 90 degrees only where the PPD says landscape
  // is turned that way; our PPDs do not, so theirs is reverse landscape.
  const TempFile plus90(zqtest::Slurp(Shipped("zq-ark-sample.ppd")) + "*LandscapeOrientation: Plus90\n", ".ppd");
  const Printer printers[] = {
      {"teld", zqf::TeldProfile(), Shipped("zq-teld-sample.ppd")},
      {"ark", zqf::ArkProfile(), Shipped("zq-ark-sample.ppd")},
      {"ark features", zqf::ArkProfile(), Shipped("zq-ark-features.ppd")},
      {"kv29", zqf::Kv29Profile(), Shipped("zq-kv29-sample.ppd")},
  };
  struct Pair {
    std::string cups, own;
  };
  const Pair pairs[] = {
      {"landscape", "orientation-requested=5"},
      {"landscape number-up=2", "orientation-requested=5 number-up=2"},
      {"landscape=no orientation-requested=4", "orientation-requested=3"},
      {"orientation-requested=3", "orientation-requested=1"},
      {"orientation-requested=3 number-up=2", "orientation-requested=1 number-up=2"},
      {"number-up=4 number-up-layout=tbrl", "number-up=4 " + direction + "6"},
      {"number-up=2 number-up-layout=rltb", "number-up=2 " + direction + "3"},
      {"number-up=2", "number-up=2 " + layout},
      {"duplex=duplexnotumble", "Duplex=DuplexNoTumble"},
      {"Duplex=DuplexNoTumble sides=one-sided", "Duplex=DuplexNoTumble"},
      {"sides=two-sided-short-edge", "Duplex=DuplexTumble"},
      {"Duplex=Bogus", ""},
      {"media=iso_a5_148x210mm,Tray1", "PageSize=A5"},
      {"media=a5", "PageSize=A5"},
      {"PageSize=A4 media=iso_a5_148x210mm", "PageSize=A4"},
      {"zqnumpunchholes=coilpunch zqpunch=left", "ZQNumPunchHoles=CoilPunch ZQPunch=Left"},
  };
  for (const Printer& printer : printers) {
    for (const Pair& pair : pairs) {
      EXPECT_EQ(Stream(printer, pair.cups), Stream(printer, pair.own))
          << printer.name << ": " << pair.cups << " against " << pair.own;
    }
  }
  const Printer turned{"ark, Plus90", zqf::ArkProfile(), plus90.path()};
  EXPECT_EQ(Stream(turned, "landscape"), Stream(turned, "orientation-requested=4"));

  // The pairs say something: the spellings reach rules that tell the device.
  const Printer& ark = printers[1];
  EXPECT_NE(Stream(ark, "landscape").find("ZQJOBINFO ORIENTATION=ROTATEDLANDSCAPE\n"), std::string::npos);
  EXPECT_NE(Stream(ark, "number-up=4 number-up-layout=tblr").find("ZQJOBINFO NUPEX=DOWNTHENRIGHT\n"),
            std::string::npos);
  const Printer& features = printers[2];
  EXPECT_NE(Stream(features, "media=a5").find("@FACE=UP"), std::string::npos);
  EXPECT_EQ(Stream(features, "number-up=2").find("setsignatureimageshift"), std::string::npos);
  EXPECT_NE(Stream(features, "").find("setsignatureimageshift"), std::string::npos);
}

}  // namespace
