// The features panel's choices through the real scheduler and the ARK job
// filter: the ticket becomes the finishing rows, the typed toner rate the
// reduction-rate lines, an ordinary option the PPD's own code, and the
// staple and punch choices the job-information lines.
#include <gtest/gtest.h>

#include <memory>

#include "cups_server.h"

namespace {

using zqtest::CupsServer;
using zqtest::ReadFile;

TEST(FeaturesQueue, FinishingChosenInThePrintDialogReachesTheDevice) {
  CupsServer server({std::string(ZQ_BIN_DIR) + "/ark-job-filter"});
  ZQ_NEED_SCHEDULER(server);
  const std::string ppd = std::string(ZQ_SOURCE_DIR) + "/ppd/zq-ark-features.ppd";
  ASSERT_TRUE(server.AddQueue("features", ppd)) << server.error();

  // The job is the dialog's option string alone: the ticket and the choices
  // marked in the PPD.
  const auto dialog = zqtest::RunQueueDialog("features", std::string(ZQ_SOURCE_DIR) + "/samples/ark-features.script");
  ASSERT_EQ(dialog.run.status, 0) << dialog.run.err;

  const int job =
      server.Submit("features", std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", {dialog.run.out}, "Report");
  ASSERT_GT(job, 0) << server.error();
  ASSERT_EQ(server.Wait(job).stateText, "completed") << server.JobLog(job);
  const std::string out = ReadFile(server.OutputFile("features"));
  // The tab margin (8.5 mm) and the number (11) were set in their windows.
  for (const char* line : {"@PJL SET JOBATTR=\"@TABS=85\"\n", "@PJL SET JOBATTR=\"@MDOC=11\"\n",
                           "@PJL SET JOBATTR=\"@TRMR", "@PJL SET JOBOFFSET=PAGES\n", "@PJL SET JOBATTR=\"@FACE=", "@PJL SET ECONOMODE=ON\n",
                           "@PJL SET REDUCTIONRATE=25\n", "/StapleDetails<</Type 1/Position 1>>",
                           // Stapled top left, punched on the left edge with four holes.
                           "@PJL COMMENT ZQJOBINFO STAPLE=ON\n", "@PJL COMMENT ZQJOBINFO PUNCH=ON\n",
                           "@PJL COMMENT ZQJOBINFO STAPLEEX=TOPLEFT\n",
                           "@PJL COMMENT ZQJOBINFO PUNCHEX=HOLES[FOUR]:LOCATION[LEFT]\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out.substr(0, 1500);
}

}  // namespace
