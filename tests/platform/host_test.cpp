/*
 * Tests the host that a print dialog talks to. Each fixture test opens the shared sample PPD,
 * which the host marks as choices are asked for; every request is recorded and logged as an event,
 * and only accepted ones reach the mark listener. Its print session carries the PPD and the paper.
 * Its job options string is parsed back with libcups and marked onto a second copy of the same
 * PPD, as pstops would mark a job. Opening an unreadable or unparsable PPD yields null and a
 * message naming the file.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <map>

#include "test_support.h"
#include "zqp/events.h"
#include "zqp/host.h"
#include "zqp/ppd.h"

namespace {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ppd_ = zqp::PpdFile::Open(dir_.file("t.ppd", zqtest::SamplePpd()), &err);
    ASSERT_NE(ppd_, nullptr) << err;
    // The event log is process-wide; clearing it here is what lets each test index its events from
    // zero.
    zqp::EventLog::Shared().Clear();
  }
  // Declared before ppd_, so members are destroyed in reverse order and the PPD object goes before
  // its temporary folder.
  zqtest::TempDir dir_;
  std::unique_ptr<zqp::PpdFile> ppd_;
};

TEST_F(HostTest, OpensWithDefaultsMarked) {
  EXPECT_EQ(zqp::MarkedChoice(ppd_->get(), "ZQColorMode"), "Color");
  EXPECT_EQ(zqp::MarkedChoice(ppd_->get(), "ZQStaple"), "False");
  // An option the PPD does not define gives an empty string, not an error.
  EXPECT_EQ(zqp::MarkedChoice(ppd_->get(), "NoSuchOption"), "");
}

TEST_F(HostTest, MarksAcceptedChoicesAndRecordsEveryRequest) {
  zqp::Host host(ppd_->get());
  std::vector<std::string> told;
  host.setMarkListener([&](const std::string& o, const std::string& c) { told.push_back(o + "=" + c); });

  EXPECT_TRUE(host.willChangePPDOptionKeyValue("ZQColorMode", "Gray"));
  EXPECT_EQ(zqp::MarkedChoice(ppd_->get(), "ZQColorMode"), "Gray");
  // Unknown options and choices are refused and change nothing.
  EXPECT_FALSE(host.willChangePPDOptionKeyValue("ZQColorMode", "Sepia"));
  EXPECT_FALSE(host.willChangePPDOptionKeyValue("Nope", "x"));
  EXPECT_EQ(zqp::MarkedChoice(ppd_->get(), "ZQColorMode"), "Gray");

  // A refusal is named as option=choice; a refused request leaves the default marked.
  host.refuse("ZQStaple=True");
  EXPECT_FALSE(host.willChangePPDOptionKeyValue("ZQStaple", "True"));
  EXPECT_EQ(zqp::MarkedChoice(ppd_->get(), "ZQStaple"), "False");
  // With refuse-all on, even a choice the PPD offers is turned down.
  host.setRefuseAll(true);
  EXPECT_FALSE(host.willChangePPDOptionKeyValue("ZQColorMode", "Color"));

  // Five requests, refused ones included: Gray, Sepia, Nope, ZQStaple=True, Color; only the first
  // was accepted, so only it reached the listener, and event 3 is the staple request.
  ASSERT_EQ(host.markRequests().size(), 5u);
  EXPECT_TRUE(host.markRequests()[0].accepted);
  EXPECT_EQ(told, std::vector<std::string>{"ZQColorMode=Gray"});
  const auto& ev = zqp::EventLog::Shared().events();
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].Line(), "mark: ZQColorMode=Gray accepted");
  EXPECT_EQ(ev[3].Line(), "mark: ZQStaple=True refused");
}

TEST_F(HostTest, SessionCarriesPpdAndPaper) {
  zqp::Host host(ppd_->get());
  EXPECT_EQ(host.printSession()->GetPPD(), ppd_->get());
  zqp::PrintSession::Datum d;
  EXPECT_EQ(host.printSession()->GetDataFromSession(zqp::kPPDReferenceKey, d), zqp::kNoErr);
  zqp::Rect r;
  host.printSession()->pageFormat().GetUnadjustedPaperRect(r);
  EXPECT_DOUBLE_EQ(r.right - r.left, 595);  // A4 is the default
  EXPECT_DOUBLE_EQ(r.bottom - r.top, 842);
  EXPECT_DOUBLE_EQ(r.left, -12);
}

// The dialog's whole job: the ticket, then every marked choice in the PPD's
// spelling, read back by libcups exactly as pstops reads a job's options.
TEST(HostJobOptions, MarkedOnTheQueuesPpdTheyGiveWhatTheDialogMarked) {
  // Adds a custom page size with five parameters, a custom string option and an installable option
  // inside the InstallableOptions group.
  const std::string extra = R"PPD(*VariablePaperSize: True
*HWMargins: 0 0 0 0
*MaxMediaWidth: "936"
*MaxMediaHeight: "1368"
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]>>setpagedevice"
*ParamCustomPageSize Width: 1 points 72 936
*ParamCustomPageSize Height: 2 points 72 1368
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 3
*OpenUI *ZQNote/Note: PickOne
*OrderDependency: 40 AnySetup *ZQNote
*DefaultZQNote: None
*ZQNote None/None: ""
*CloseUI: *ZQNote
*CustomZQNote True: "pop"
*ParamCustomZQNote Text/Text: 1 string 0 40
*OpenGroup: InstallableOptions/Installed
*OpenUI *ZQDisk/Disk: PickOne
*OrderDependency: 10 AnySetup *ZQDisk
*DefaultZQDisk: None
*ZQDisk None/None: ""
*ZQDisk HardDisk/Hard Disk: ""
*CloseUI: *ZQDisk
*CloseGroup: InstallableOptions
)PPD";
  zqtest::TempDir dir;
  const std::string path = dir.file("t.ppd", zqtest::SamplePpd(extra));
  std::string err;
  auto dialogPpd = zqp::PpdFile::Open(path, &err);
  ASSERT_NE(dialogPpd, nullptr) << err;
  zqp::Host host(dialogPpd->get());
  // A value with spaces, a comma and an apostrophe checks how the options string quotes it.
  host.settings().SetValue("com.zq.words", "two words, it's", false);
  // This setting is absent from want below, so it must not reach the job options.
  host.settings().SetValue("zq-testcom.zq.PassReference", "MTIzNA==", false);
  // Width 300 and length 400.5 points, read back from the queue's PPD at the end.
  for (const auto& [option, choice] : std::vector<std::pair<std::string, std::string>>{
           {"ZQColorMode", "Gray"}, {"PageSize", "Custom.300x400.5"}, {"ZQNote", "Custom.two 'words'"},
           {"ZQDisk", "HardDisk"}})
    ASSERT_TRUE(host.willChangePPDOptionKeyValue(option, choice)) << option;

  const std::string options = host.CupsJobOptions();
  cups_option_t* parsed = nullptr;
  const int n = cupsParseOptions(options.c_str(), 0, &parsed);
  std::map<std::string, std::string> got;
  for (int i = 0; i < n; ++i) got[parsed[i].name] = parsed[i].value;
  // Unchanged defaults too; the installable option is the queue's, and the
  // remembered value the dialog's own.
  const std::map<std::string, std::string> want = {
      {"com.zq.words", "two words, it's"}, {"PageSize", "Custom.300x400.5"}, {"ZQColorMode", "Gray"},
      {"ZQStaple", "False"},               {"ZQNote", "Custom.two 'words'"}};
  EXPECT_EQ(got, want) << options;
  // rfind at position 0 is a prefix test: ticket entries come before any PPD choice.
  EXPECT_EQ(options.rfind("com.zq.words=", 0), 0u) << "the ticket leads: " << options;

  // The queue's copy of the PPD, with its installable option set by the
  // administrator, marked as pstops marks a job.
  auto queuePpd = zqp::PpdFile::Open(path, &err);
  ASSERT_NE(queuePpd, nullptr) << err;
  // The administrator's installable setting is marked first, as the queue holds it; ZQDisk is left
  // out of want because the job options do not carry it.
  ppdMarkOption(queuePpd->get(), "ZQDisk", "HardDisk");
  cupsMarkOptions(queuePpd->get(), n, parsed);
  for (const zqp::MarkedOption& marked : zqp::MarkedOptions(dialogPpd->get()))
    EXPECT_EQ(zqp::MarkedChoice(queuePpd->get(), marked.option->keyword), marked.choice) << marked.option->keyword;
  // With a null name, ppdPageSize gives the marked size, here the custom one.
  ppd_size_t* size = ppdPageSize(queuePpd->get(), nullptr);
  ASSERT_NE(size, nullptr);
  EXPECT_FLOAT_EQ(size->width, 300);
  EXPECT_FLOAT_EQ(size->length, 400.5);
  // Freed only after cupsMarkOptions has used the parsed options.
  cupsFreeOptions(n, parsed);
}

TEST(PpdFile, UnreadableFileGivesMessage) {
  zqtest::TempDir dir;
  std::string err;
  EXPECT_EQ(zqp::PpdFile::Open(dir.path() + "/missing.ppd", &err), nullptr);
  EXPECT_NE(err.find("missing.ppd"), std::string::npos);
  // A file that exists but is not a PPD must also name itself in the message.
  EXPECT_EQ(zqp::PpdFile::Open(dir.file("bad.ppd", "not a ppd\n"), &err), nullptr);
  EXPECT_NE(err.find("bad.ppd"), std::string::npos);
}

}  // namespace
