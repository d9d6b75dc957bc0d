// A queue's own defaults, set with lpadmin -o, live only in the queue's PPD:
// a plain lp job must reach the device with them, as a job naming them does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "cups_server.h"

namespace {

using zqtest::CupsServer;
using zqtest::ReadFile;

class QueueDefaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsServer>(std::vector<std::string>{std::string(ZQ_BIN_DIR) + "/ark-job-filter",
                                                                    std::string(ZQ_BIN_DIR) + "/teld-job-filter"});
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ZQ_NEED_SCHEDULER(*server_);
  }

  static std::string Ppd(const char* name) { return std::string(ZQ_SOURCE_DIR) + "/ppd/" + name; }

  // The device job stream of one job printed with lp on the queue.
  std::string Print(const std::string& queue, const std::vector<std::string>& options) {
    std::remove(server_->OutputFile(queue).c_str());
    const int job = server_->Submit(queue, std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", options, "Report");
    EXPECT_GT(job, 0) << server_->error();
    if (job <= 0) return {};
    EXPECT_EQ(server_->Wait(job).stateText, "completed") << server_->JobLog(job);
    return ReadFile(server_->OutputFile(queue));
  }
  // Its PJL header.
  std::string Header(const std::string& queue, const std::vector<std::string>& options) {
    const std::string out = Print(queue, options);
    return out.substr(0, out.find("@PJL ENTER LANGUAGE=POSTSCRIPT"));
  }

  static std::unique_ptr<CupsServer> server_;
};
std::unique_ptr<CupsServer> QueueDefaults::server_;

void ExpectLines(const std::string& header, std::initializer_list<const char*> lines) {
  for (const char* line : lines) EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
}

TEST_F(QueueDefaults, APlainJobGetsTheQueuesBookletAndStapleAsAJobNamingThem) {
  const std::vector<std::string> choices = {"ZQSignature=LeftSig", "ZQSigVol=10Sheets", "ZQStaple=UpperLeftSingle"};
  ASSERT_TRUE(server_->AddQueue("feat", Ppd("zq-ark-features.ppd"), false, choices)) << server_->error();
  ASSERT_TRUE(server_->AddQueue("plain", Ppd("zq-ark-features.ppd"))) << server_->error();

  const std::string queued = Header("feat", {});
  ExpectLines(queued, {"@PJL SET JOBATTR=\"@DIBB=LEFT\"\n", "@PJL SET JOBATTR=\"@DIBK=MANUALDIVIDE\"\n",
                       "ZQJOBINFO BOOKLETTYPE=TYPE[MANUALDIVIDE]:THRESHOLD[10]\n", "ZQJOBINFO STAPLE=ON\n",
                       "ZQJOBINFO STAPLEEX=TOPLEFT\n", "ZQJOBINFO DUPLEXTYPE=TUMBLE\n"});
  EXPECT_EQ(queued, Header("plain", choices));
}

TEST_F(QueueDefaults, AJobsOwnOptionGoesWithTheQueuesDefaultOfItsPartner) {
  ASSERT_TRUE(server_->AddQueue("punch", Ppd("zq-ark-features.ppd"), false, {"ZQPunch=Left"})) << server_->error();
  const std::string header = Header("punch", {"ZQNumPunchHoles=4Holes"});
  ExpectLines(header, {"ZQJOBINFO PUNCH=ON\n", "ZQJOBINFO PUNCHEX=HOLES[FOUR]:LOCATION[LEFT]\n"});
  // Options set with lpoptions arrive with the job and win over the queue's.
  EXPECT_NE(Header("punch", {"ZQPunch=None"}).find("ZQJOBINFO PUNCH=OFF\n"), std::string::npos);
  // Holes "None" punch nothing, whatever the queue's edge, on a printer
  // that offers them; where it does not, the queue's holes punch, as the
  // PostScript says.
  ASSERT_TRUE(server_->AddQueue("holes", Ppd("zq-ark-sample.ppd"), false, {"ZQPunch=Left", "ZQNumPunchHoles=2Holes"}))
      << server_->error();
  const std::string none = Header("holes", {"ZQNumPunchHoles=None"});
  ExpectLines(none, {"ZQJOBINFO PUNCH=OFF\n"});
  EXPECT_EQ(none.find("PUNCHEX"), std::string::npos) << none;
  ExpectLines(Header("punch", {"ZQNumPunchHoles=None"}), {"ZQJOBINFO PUNCHEX=HOLES[TWO]:LOCATION[LEFT]\n"});
}

TEST_F(QueueDefaults, TheTeldQueuesTonerSaverReachesTheDevice) {
  ASSERT_TRUE(server_->AddQueue("saver", Ppd("zq-teld-sample.ppd"), false, {"ZQTonerSaver=true"}))
      << server_->error();
  const std::string header = Header("saver", {});
  ExpectLines(header, {"@PJL SET ECONOMODE=ON\n"});
  EXPECT_EQ(header.find("ECONOMODE=OFF"), std::string::npos) << header;
}

// The scheduler passes "sides" and "media" only when a job names them; the
// PPD's Duplex and PageSize choices, wherever they come from, describe the
// job to the device as the PostScript prints it.
TEST_F(QueueDefaults, TwoSidedAndTheA5PaperChosenThroughThePpdAreWhatTheDeviceIsTold) {
  ASSERT_TRUE(server_->AddQueue("duplex", Ppd("zq-ark-sample.ppd"), false, {"Duplex=DuplexNoTumble"}))
      << server_->error();
  ASSERT_TRUE(server_->AddQueue("ark", Ppd("zq-ark-sample.ppd"))) << server_->error();
  const std::string queued = Print("duplex", {});
  ExpectLines(queued, {"ZQJOBINFO DUPLEXTYPE=DUPLEX\n", "/Duplex true/Tumble false"});
  ExpectLines(Header("ark", {"Duplex=DuplexTumble"}), {"ZQJOBINFO DUPLEXTYPE=TUMBLE\n"});
  // A job's own sides win over the queue's Duplex.
  ExpectLines(Header("duplex", {"sides=one-sided"}), {"ZQJOBINFO DUPLEXTYPE=SIMPLEX\n"});

  // Coil punching ejects face up on A5 paper.
  const std::string ns = "com.tavelle.qdm.printsettings.";
  const std::vector<std::string> coil = {"ZQPunch=Left", "ZQNumPunchHoles=CoilPunch", ns + "EjectOptionsListTicket=1",
                                         ns + "CoilPunchFaceTicket=true", ns + "featuresMediaTypeTabTicket=false",
                                         ns + "whetherMediaTypeTabTicket=0", ns + "whetherMediaSizeA5Ticket=0"};
  ASSERT_TRUE(server_->AddQueue("a5", Ppd("zq-ark-features.ppd"), false, {"PageSize=A5"})) << server_->error();
  ASSERT_TRUE(server_->AddQueue("ark-features", Ppd("zq-ark-features.ppd"))) << server_->error();
  ExpectLines(Header("a5", coil), {"@PJL SET JOBATTR=\"@FACE=UP\"\n"});
  // Most applications name the paper by its IPP name.
  std::vector<std::string> ipp = coil;
  ipp.push_back("media=iso_a5_148x210mm");
  ExpectLines(Header("ark-features", ipp), {"@PJL SET JOBATTR=\"@FACE=UP\"\n"});
  std::vector<std::string> a4 = coil;
  a4.push_back("PageSize=A4");
  ExpectLines(Header("a5", a4), {"@PJL SET JOBATTR=\"@FACE=OFF\"\n"});
}

// The dialog's two-sided choice is a PPD mark; the dialog's option string
// carries it to lp, and the device is told the job is two-sided.
TEST_F(QueueDefaults, TheDialogsMarkedDuplexReachesTheDeviceAsTwoSided) {
  ASSERT_TRUE(server_->AddQueue("dialog", Ppd("zq-ark-sample.ppd"))) << server_->error();
  const std::string script = server_->root() + "/duplex.script";
  {
    std::ofstream(script) << "mark Duplex DuplexNoTumble\nprint\n";
  }
  const auto dialog = zqtest::RunQueueDialog("dialog", script);
  ASSERT_EQ(dialog.run.status, 0) << dialog.run.err;
  const auto& options = dialog.options;
  ASSERT_EQ(options.size(), 1u);
  ASSERT_NE((" " + options[0] + " ").find(" Duplex=DuplexNoTumble "), std::string::npos) << options[0];
  ExpectLines(Print("dialog", options), {"ZQJOBINFO DUPLEXTYPE=DUPLEX\n", "/Duplex true/Tumble false"});
}

// Every name lpadmin and lp take opens its own queue in the dialog, with
// that queue's defaults: the name reaches the scheduler as it stands, not
// read as an escape ("%251" is not "%1") and not escaped twice.
TEST_F(QueueDefaults, TheDialogOpensAQueueOfAnyNameLpTakes) {
  const std::string script = server_->root() + "/print.script";
  {
    std::ofstream(script) << "print\n";
  }
  const struct {
    const char* name;
    const char* duplex;
  } queues[] = {{"q+@()=,!%", "DuplexNoTumble"}, {"q%1", "DuplexTumble"}, {"q%251", "DuplexNoTumble"},
                {"Zo\xC3\xAB", "DuplexTumble"}};
  for (const auto& q : queues) {
    // Printing nowhere: a file URI would read the name's "%" as an escape.
    const auto added = zqtest::RunCommand({"lpadmin", "-p", q.name, "-E", "-v", "file:///dev/null", "-P",
                                           Ppd("zq-ark-sample.ppd"), "-o", std::string("Duplex=") + q.duplex});
    ASSERT_EQ(added.status, 0) << q.name << "\n" << added.err;
  }
  for (const auto& q : queues) {
    const auto dialog = zqtest::RunQueueDialog(q.name, script);
    EXPECT_EQ(dialog.run.status, 0) << q.name << "\n" << dialog.run.err;
    EXPECT_NE((" " + dialog.options[0]).find(std::string(" Duplex=") + q.duplex + " "), std::string::npos)
        << q.name << ": " << dialog.options[0];
  }
}

}  // namespace
