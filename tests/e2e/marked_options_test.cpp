// What the device is told is what pstops printed. Jobs sent the ways people
// send them (lp -o in any spelling, a queue's lpadmin -o defaults, a user's
// lpoptions, CUPS's own orientation and layout words) go through the private
// scheduler, and the job stream's PJL is held to the PostScript pstops wrote
// for the same job: its feature sections and its page layout.
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "cups_server.h"

namespace {

using zqtest::CupsServer;
using zqtest::ReadFile;

struct Job {
  std::string queue;
  std::vector<std::string> options;
  // Set with lpoptions by a user of their own (nobody, with a home of its
  // own), who then prints: lp adds these to the job.
  std::vector<std::string> lpoptions = {};
};

const std::string kNs = "com.tavelle.qdm.printsettings.";

// The finishing choices whose PPD code is empty, so that only the PJL tells
// the device of them: a queue's defaults, and the numbers of their windows
// as a ticket carries them.
const std::vector<std::string> kQueueFinishing = {"ZQTrimming=SingleCut", "ZQTabMarginShiftEx=True",
                                                  "ZQTabNumberInSequence=True", "ZQJog=Copies",
                                                  "ZQEjectOptions=FaceUp"};
// A second set, so that every finishing that needs numbers is chosen in one
// of the two; it says its switches off, as its dialog leaves them.
const std::vector<std::string> kQueueThreeEdges = {"ZQTrimming=TopAndBottom", "ZQJog=Pages",
                                                   "ZQTabMarginShiftEx=False", "ZQTabNumberInSequence=False",
                                                   "ZQEjectOptions=Off"};
// Options the ARK and TELD sample printers lack.
const std::vector<std::string> kLacking = {"ZQStaple=UpperLeftSingle", "ZQColorMode=Color", "ZQTonerSaver=true"};
const std::vector<std::string> kTeldLacking = {"ZQLineWeightAdjustment=Strongly2", "ZQColorMode=Color",
                                               "ZQBannerSheet=PrintStartPage", "ZQMRVNAdjustRegiHorizontal=0.5"};
// The sheets a trimmer cuts from, as PPD choices: a paper of its own, and
// booklets folded from the larger sheet (A4 from A3) and from the fallback
// sheet of a paper the edge table does not know (Legal: 1224 points).
const std::vector<std::vector<std::string>> kTrimmerSheets = {
    {"PageSize=A3"}, {"ZQSignature=LeftSig"}, {"PageSize=Legal", "ZQSignature=LeftSig"}};
const std::vector<std::string> kFinishingNumbers = {
    kNs + "TrimmerMMCuttingSizeTicket=1405", kNs + "TabMarginMMShiftTicket=85", kNs + "NumInSequenceLArrowTicket=11",
    kNs + "OffsetStackingUnitsLArrowTicket=4"};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One printed job, as the device receives it.
struct Printed {
  std::string features;     // the PostScript's feature sections, sorted
  std::string layout;       // how pstops placed the first sheet's pages
  std::string description;  // the PJL header without the job's identity
  std::string stream;
  std::string log;  // the scheduler's log lines of the job
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

Printed Read(const std::string& stream) {
  Printed p;
  p.stream = stream;
  const size_t ps = stream.find("@PJL ENTER LANGUAGE=POSTSCRIPT");
  std::vector<std::string> features;
  int pages = 0;
  for (const auto& l : Lines(stream.substr(ps == std::string::npos ? stream.size() : ps))) {
    if (l.rfind("%%BeginFeature:", 0) == 0) features.push_back(l);
    if (l.rfind("%%Page:", 0) == 0) ++pages;
    const bool placing = l.find(" rotate") != std::string::npos || l.find(" scale") != std::string::npos;
    if (pages == 1 && placing) p.layout += l + "\n";
  }
  std::sort(features.begin(), features.end());
  for (const auto& f : features) p.features += f + "\n";
  for (const auto& l : Lines(stream.substr(0, ps))) {
    bool identity = false;
    for (const char* attr : {"@CNAM=", "@LUNA=", "@JOAU=", "@HOAD="}) identity |= l.find(attr) != std::string::npos;
    if (!identity) p.description += l + "\n";
  }
  return p;
}

class MarkedOptions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsServer>(std::vector<std::string>{std::string(ZQ_BIN_DIR) + "/ark-job-filter",
                                                                    std::string(ZQ_BIN_DIR) + "/teld-job-filter"});
    if (!server_->running()) return;
    struct Queue {
      const char *name, *ppd;
      std::vector<std::string> defaults;
    };
    const Queue queues[] = {
        {"ark", "zq-ark-sample.ppd", {}},
        {"ark-one-sided", "zq-ark-sample.ppd", {"sides-default=one-sided"}},
        {"ark-duplex", "zq-ark-sample.ppd", {"Duplex=DuplexNoTumble"}},
        {"features", "zq-ark-features.ppd", {}},
        {"features-a5", "zq-ark-features.ppd", {"media-default=iso_a5_148x210mm"}},
        {"image", "zq-ark-image-sample.ppd", {}},
        {"teld", "zq-teld-sample.ppd", {}},
        {"teld-saver", "zq-teld-sample.ppd", {"ZQTonerSaver=true"}},
        {"features-finishing", "zq-ark-features.ppd", kQueueFinishing},
        {"features-three-edges", "zq-ark-features.ppd", kQueueThreeEdges},
    };
    for (const Queue& q : queues) {
      if (!server_->AddQueue(q.name, std::string(ZQ_SOURCE_DIR) + "/ppd/" + q.ppd, false, q.defaults)) {
        queueError_ += std::string(q.name) + ": " + server_->error();
      }
    }
    // A document and a home the other user can read and write.
    document_ = server_->root() + "/report.ps";
    zqtest::RunCommand({"cp", std::string(ZQ_SOURCE_DIR) + "/samples/report.ps", document_});
    ::chmod(document_.c_str(), 0644);
    // The dialog's option strings of a job with the finishing left as the
    // panel opens and of the same job finished (its windows' numbers left
    // at their defaults).
    plainDialog_ = DialogOptions("show\n");
    // The same with a staple, which the ARK sample printer does not have.
    stapledDialog_ = DialogOptions("mark ZQStaple UpperLeftSingle\nshow\n");
    finishedDialog_ = DialogOptions(
        "show\nselect 2 \"Advanced Features\"\nclick #ZQTabMarginShiftEx\nclick #ZQTabNumberInSequence\n"
        "select #ZQTrimming \"Single Cut\"\nselect #ZQJog \"Every Set of Pages\"\nclick 604\n"
        "select 2 \"General 1\"\nselect #ZQEjectOptions \"Face Down\"\n");
    // Each queue's finishing chosen in the dialog, every window left as it
    // opens.
    queueDialog_ = DialogOptions(
        "show\nselect 2 \"Advanced Features\"\nclick #ZQTabMarginShiftEx\nclick #ZQTabNumberInSequence\n"
        "select #ZQTrimming \"Single Cut\"\nselect #ZQJog \"Every Set of Copies\"\nclick 704\n"
        "select 2 \"General 1\"\nselect #ZQEjectOptions \"Face Up\"\n");
    threeEdgesDialog_ = DialogOptions(
        "show\nselect 2 \"Advanced Features\"\nselect #ZQTrimming \"Three Edges\"\n"
        "select #ZQJog \"Every Set of Pages\"\nclick 604\n");
    // Each trimmer chosen in the dialog on each sheet, its window left alone.
    for (const auto& sheet : kTrimmerSheets) {
      for (const auto& [item, choice] : {std::pair{"Single Cut", "SingleCut"}, {"Three Edges", "TopAndBottom"}}) {
        std::string actions;
        for (const std::string& c : sheet) actions += "mark " + c.substr(0, c.find('=')) + " " + c.substr(c.find('=') + 1) + "\n";
        actions += "show\nselect 2 \"Advanced Features\"\nselect #ZQTrimming \"" + std::string(item) + "\"\n";
        std::vector<std::string> choices = sheet;
        choices.push_back("ZQTrimming=" + std::string(choice));
        trimmerDialogs_.push_back({choices, DialogOptions(actions)});
      }
    }
  }
  static std::string DialogOptions(const std::string& actions) {
    const std::string script = server_->root() + "/finishing.script";
    std::ofstream(script) << "panel com.tavelle.r15.pde.PrintFeaturesKind\n" << actions << "print\n";
    const auto dialog = zqtest::RunDialog(std::string(ZQ_SOURCE_DIR) + "/ppd/zq-ark-features.ppd", script);
    if (dialog.run.status != 0) queueError_ += "printdialog: " + dialog.run.err;
    return dialog.run.out;
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ZQ_NEED_SCHEDULER(*server_);
    ASSERT_TRUE(queueError_.empty()) << queueError_;
  }

  // Prints one job and waits for it.
  static Printed Print(const Job& job) {
    std::remove(server_->OutputFile(job.queue).c_str());
    int id = 0;
    if (job.lpoptions.empty()) {
      id = server_->Submit(job.queue, document_, job.options, "Report");
    } else {
      id = SubmitAsUser(job);
    }
    EXPECT_GT(id, 0) << server_->error();
    if (id <= 0) return {};
    // Polled closely: the sweeps print many small jobs one after another.
    zqtest::JobState state;
    for (int i = 0; i < 3000 && state.state < IPP_JSTATE_STOPPED; ++i) {
      ::usleep(20000);
      state = server_->Query(id);
    }
    EXPECT_EQ(state.stateText, "completed") << server_->JobLog(id);
    Printed printed = Read(ReadFile(server_->OutputFile(job.queue)));
    printed.log = server_->JobLog(id);
    return printed;
  }

  // lpoptions and lp as user nobody, whose lpoptions file lives in a home
  // of its own.
  static int SubmitAsUser(const Job& job) {
    const std::string home = server_->root() + "/home-nobody";
    zqtest::RunCommand({"rm", "-rf", home});
    zqtest::RunCommand({"mkdir", "-m", "0700", home});
    zqtest::RunCommand({"chown", "nobody:nogroup", home});
    const std::vector<std::string> asUser = zqtest::AsNobody({"env", "HOME=" + home});
    std::vector<std::string> set = asUser;
    set.insert(set.end(), {"lpoptions", "-p", job.queue});
    for (const auto& o : job.lpoptions) set.insert(set.end(), {"-o", o});
    const auto setRun = zqtest::RunCommand(set);
    EXPECT_EQ(setRun.status, 0) << setRun.err;
    return server_->Submit(job.queue, document_, job.options, "Report", asUser);
  }

  static std::unique_ptr<CupsServer> server_;
  static std::string queueError_;
  static std::string document_;
  static std::string plainDialog_, stapledDialog_, finishedDialog_, queueDialog_, threeEdgesDialog_;
  // The PPD choices of a sheet and a trimmer, and the dialog's string for them.
  static std::vector<std::pair<std::vector<std::string>, std::string>> trimmerDialogs_;
};
std::unique_ptr<CupsServer> MarkedOptions::server_;
std::string MarkedOptions::queueError_;
std::string MarkedOptions::document_;
std::string MarkedOptions::plainDialog_;
std::string MarkedOptions::stapledDialog_;
std::string MarkedOptions::finishedDialog_;
std::string MarkedOptions::queueDialog_;
std::string MarkedOptions::threeEdgesDialog_;
std::vector<std::pair<std::vector<std::string>, std::string>> MarkedOptions::trimmerDialogs_;

// Coil punching, whose output face the paper decides.
const std::vector<std::string> kCoil = {"ZQPunch=Left",
                                        "ZQNumPunchHoles=CoilPunch",
                                        kNs + "EjectOptionsListTicket=1",
                                        kNs + "CoilPunchFaceTicket=true",
                                        kNs + "featuresMediaTypeTabTicket=false",
                                        kNs + "whetherMediaTypeTabTicket=0",
                                        kNs + "whetherMediaSizeA5Ticket=0"};

std::vector<std::string> Coil(std::initializer_list<std::string> more) {
  std::vector<std::string> options = kCoil;
  options.insert(options.end(), more);
  return options;
}

// Each road is printed beside a job that says the same in the PPD's own
// words: both must print the same PostScript and tell the device the same,
// and the road's lines (PostScript and PJL) say what that is.
TEST_F(MarkedOptions, EveryRoadTellsTheDeviceWhatThePostScriptPrints) {
  struct Road {
    const char* what;
    Job job, same;
    std::vector<std::string> lines;
    std::vector<std::string> absent = {};  // nowhere in the road's stream
    std::vector<std::string> logged = {};  // in the scheduler's log of the road's job
  };
  const std::vector<std::string> finishing = Joined({kQueueFinishing, kFinishingNumbers});
  const std::vector<std::string> finishingLines = {
      "@TRMR=1405\"\n", "@TRFW=0\"\n",     "@TROP=0\"\n",     "@TABS=85\"\n",
      "@MDOC=11\"\n",   "@PJL SET JOBOFFSET=COPIES\n", "@OCSN=4\"\n", "@FACE=UP\"\n"};
  // Three edges and an offset every set of pages, as the PPD spells them.
  const std::vector<std::string> threeEdges = {"ZQTrimming=TopAndBottom", "ZQJog=Pages",
                                                "ZQEjectOptions=FaceUpReverse", "ZQTabMarginShiftEx=True",
                                                "ZQTabNumberInSequence=False"};
  const std::vector<std::string> threeEdgeNumbers = {
      kNs + "TrimmerWidthMMSizeTicket=2001", kNs + "TrimmerHeightMMSizeTicket=2500",
      kNs + "TrimmerAdjustMMSizeTicket=-15", kNs + "OffsetStackingPagesLArrowTicket=3",
      kNs + "TabMarginMMShiftTicket=85"};
  const Road roads[] = {
      {"a PPD option beside the queue's sides default",
       {"ark-one-sided", {"Duplex=DuplexNoTumble"}},
       {"ark", {"Duplex=DuplexNoTumble"}},
       {"%%BeginFeature: *Duplex DuplexNoTumble", "ZQJOBINFO DUPLEXTYPE=DUPLEX\n"}},
      {"a user's lpoptions sides beside a PPD option",
       {"ark", {"Duplex=DuplexNoTumble"}, {"sides=one-sided"}},
       {"ark", {"Duplex=DuplexNoTumble"}},
       {"ZQJOBINFO DUPLEXTYPE=DUPLEX\n"}},
      {"a user's lpoptions in lower case",
       {"features", {}, {"ZQStaple=upperleftsingle"}},
       {"features", {"ZQStaple=UpperLeftSingle"}},
       {"%%BeginFeature: *ZQStaple UpperLeftSingle", "ZQJOBINFO STAPLEEX=TOPLEFT\n"}},
      {"the queue's duplex", {"ark-duplex", {}}, {"ark", {"Duplex=DuplexNoTumble"}}, {"DUPLEXTYPE=DUPLEX\n"}},
      {"the paper beside the queue's media default",
       {"features-a5", Coil({"PageSize=A4"})},
       {"features", Coil({"PageSize=A4"})},
       {"%%BeginFeature: *PageSize A4", "@FACE=OFF\"\n"}},
      {"a media list with a PWG name",
       {"features", Coil({"media=iso_a5_148x210mm,Tray1"})},
       {"features", Coil({"PageSize=A5"})},
       {"%%BeginFeature: *PageSize A5", "@FACE=UP\"\n"}},
      {"a legacy media name", {"features", Coil({"media=a5"})}, {"features", Coil({"PageSize=A5"})}, {"@FACE=UP\"\n"}},
      {"staple and punch in lower case",
       {"features", {"ZQStaple=upperleftsingle", "ZQPunch=left", "ZQNumPunchHoles=4holes"}},
       {"features", {"ZQStaple=UpperLeftSingle", "ZQPunch=Left", "ZQNumPunchHoles=4Holes"}},
       {"ZQJOBINFO STAPLEEX=TOPLEFT\n", "ZQJOBINFO PUNCHEX=HOLES[FOUR]:LOCATION[LEFT]\n"}},
      {"a booklet in lower case",
       {"features", {"ZQSignature=leftsig", "ZQSigVol=5sheets"}},
       {"features", {"ZQSignature=LeftSig", "ZQSigVol=5Sheets"}},
       {"@DIBB=LEFT\"\n", "ZQJOBINFO BOOKLETTYPE=TYPE[MANUALDIVIDE]:THRESHOLD[5]\n"}},
      {"a colour mode in lower case",
       {"image", {"ZQColorMode=black"}},
       {"image", {"ZQColorMode=Black"}},
       {"%%BeginFeature: *ZQColorMode Black", "RENDERMODE=GRAYSCALE\n"}},
      {"duplex in lower case",
       {"ark", {"Duplex=duplexnotumble"}},
       {"ark", {"Duplex=DuplexNoTumble"}},
       {"ZQJOBINFO DUPLEXTYPE=DUPLEX\n"}},
      {"a toner saver the PPD does not offer",
       {"teld-saver", {"ZQTonerSaver=Mode1"}},
       {"teld-saver", {}},
       {"%%BeginFeature: *ZQTonerSaver true", "@PJL SET ECONOMODE=ON\n"}},
      {"a duplex the PPD does not offer",
       {"ark-duplex", {"Duplex=Bogus"}},
       {"ark-duplex", {}},
       {"%%BeginFeature: *Duplex DuplexNoTumble", "DUPLEXTYPE=DUPLEX\n"}},
      // Options the printer's PPD does not have: pstops prints nothing of
      // them, and the device is told nothing of them either. (lpadmin -o
      // keeps no default for them: that road never reaches the filter.)
      {"lp -o options the ARK printer lacks",
       {"ark", kLacking},
       {"ark", {}},
       {"@PJL SET RENDERMODE=GRAYSCALE\n", "ZQJOBINFO COLORMODE=GRAYSCALE\n"},
       {"STAPLE", "RENDERMODE=COLOR", "ECONOMODE"}},
      {"a user's lpoptions the ARK printer lacks",
       {"ark", {}, kLacking},
       {"ark", {}},
       {"@PJL SET RENDERMODE=GRAYSCALE\n"},
       {"STAPLE", "RENDERMODE=COLOR", "ECONOMODE"}},
      {"the string of a dialog on a printer with a stapler",
       {"ark", {stapledDialog_}},
       {"ark", {plainDialog_}},
       {"@PJL SET RENDERMODE=GRAYSCALE\n"},
       {"STAPLE"}},
      // The finishing the PJL alone tells the device: its ticket keys do
      // not send it to a printer whose PPD lacks it, and the log says so.
      {"the string of a dialog on a printer with the finishing",
       {"ark", {finishedDialog_}},
       {"ark", {plainDialog_}},
       {"@PJL SET RENDERMODE=GRAYSCALE\n"},
       {"@TABS", "@TRMR", "@TRFW", "@TROP", "@MDOC", "JOBOFFSET", "@OCSN", "@FACE"},
       {"Trimming left out: the PPD of this printer does not offer it",
        "Output face left out: the PPD of this printer does not offer it"}},
      {"lp -o options the TELD printer lacks",
       {"teld", kTeldLacking},
       {"teld", {}},
       {"@PJL SET RENDERMODE=GRAYSCALE\n"},
       {"@LWAD", "RENDERMODE=COLOR", "@BANR", "@RCFM"}},
      {"a user's lpoptions the TELD printer lacks",
       {"teld", {}, kTeldLacking},
       {"teld", {}},
       {"@PJL SET RENDERMODE=GRAYSCALE\n"},
       {"@LWAD", "RENDERMODE=COLOR", "@BANR", "@RCFM"}},
      {"sides on a printer without duplex",
       {"features", {"sides=two-sided-long-edge"}},
       {"features", {}},
       {"ZQJOBINFO DUPLEXTYPE=SIMPLEX\n"}},
      {"a booklet margin under CUPS's 2-up",
       {"features", {"number-up=2", kNs + "BookletMarginSwitchTicket=1", kNs + "BookletMarginMMShiftTicket=5"}},
       {"features",
        {"number-up=2", kNs + "BookletMarginSwitchTicket=1", kNs + "BookletMarginMMShiftTicket=5",
         "com.apple.print.PrintSettings.PMLayoutRows..n.=1", "com.apple.print.PrintSettings.PMLayoutColumns..n.=2"}},
       {"ZQJOBINFO NUP=2\n"}},
      // The finishing the PJL alone tells the device, its numbers from the
      // ticket: the dialog's choices give way to what follows them.
      {"the dialog's finished job told off after its options",
       {"features",
        {finishedDialog_, "ZQTrimming=None", "ZQTabMarginShiftEx=False", "ZQTabNumberInSequence=False", "ZQJog=None",
         "ZQEjectOptions=Off"}},
       {"features", {plainDialog_}},
       {"%%BeginFeature: *ZQTrimming None", "@TABS=OFF\"\n", "@MDOC=0\"\n", "@FACE=OFF\"\n"},
       {"@TRMR", "@TRFW", "@TROP", "JOBOFFSET", "@OCSN"}},
      {"the dialog's plain job told to finish after its options",
       {"features",
        {plainDialog_, "ZQTrimming=SingleCut", "ZQTabMarginShiftEx=True", "ZQTabNumberInSequence=True",
         "ZQJog=Pages", "ZQEjectOptions=FaceDown"}},
       {"features", {finishedDialog_}},
       {"%%BeginFeature: *ZQTrimming SingleCut", "@TRMR=1405\"\n", "@TRFW=0\"\n", "@TABS=127\"\n",
        "@MDOC=3\"\n", "@PJL SET JOBOFFSET=PAGES\n", "@OCSN=2\"\n", "@FACE=DOWN\"\n"}},
      {"the queue's finishing", {"features-finishing", kFinishingNumbers}, {"features", finishing}, finishingLines},
      {"a user's lpoptions finishing in lower case",
       {"features", threeEdgeNumbers,
        {"zqtrimming=topandbottom", "zqjog=pages", "zqejectoptions=faceupreverse", "zqtabmarginshiftex=true",
         "zqtabnumberinsequence=false", "pagesize=a3"}},
       {"features", Joined({threeEdges, threeEdgeNumbers, {"PageSize=A3"}})},
       {"@TRMR=2001\"\n", "@TRFW=2500\"\n", "@TROP=-15\"\n", "@PJL SET JOBOFFSET=PAGES\n", "@OCSN=3\"\n",
        "@FACE=UP_REVERSE\"\n", "@TABS=85\"\n", "@MDOC=0\"\n"}},
  };
  for (const Road& road : roads) {
    const Printed job = Print(road.job);
    const Printed same = Print(road.same);
    EXPECT_EQ(job.features, same.features) << road.what;
    EXPECT_EQ(job.layout, same.layout) << road.what;
    EXPECT_EQ(job.description, same.description) << road.what;
    for (const auto& line : road.lines) {
      EXPECT_NE(job.stream.find(line), std::string::npos) << road.what << ": " << line << "\n" << job.description;
    }
    for (const auto& text : road.absent) {
      EXPECT_EQ(job.description.find(text), std::string::npos) << road.what << ": " << text << "\n" << job.description;
    }
    for (const auto& text : road.logged) {
      EXPECT_NE(job.log.find(text), std::string::npos) << road.what << ": " << text << "\n" << job.log;
    }
  }
  // Under N-up the booklet's image shift waits for a layout of its own.
  EXPECT_EQ(Print({"features", {"number-up=2", kNs + "BookletMarginSwitchTicket=1",
                                kNs + "BookletMarginMMShiftTicket=5"}})
                .stream.find("setsignatureimageshift"),
            std::string::npos);
}

// A finishing chosen on any road gets the rows the dialog sends for it with
// its window left alone: the numbers the ticket lacks are the window's own
// for the job's paper, not left out, and numbers the dialog's string carries
// for another paper are not sent for this one.
TEST_F(MarkedOptions, AFinishingChosenOnAnyRoadReachesTheDeviceAsTheDialogSendsIt) {
  const auto rows = [](const Printed& p) {
    std::string out;
    for (const auto& l : Lines(p.description)) {
      for (const char* attr : {"@TABS", "@TRMR", "@TRFW", "@TROP", "@MDOC", "@OCSN", "JOBOFFSET", "@FACE"}) {
        if (l.find(attr) != std::string::npos) {
          out += l + "\n";
          break;
        }
      }
    }
    return out;
  };
  struct Choice {
    const char* queue;
    std::vector<std::string> choices;
    std::string dialog, otherDialog;
  };
  const Choice sets[] = {{"features-finishing", kQueueFinishing, queueDialog_, threeEdgesDialog_},
                         {"features-three-edges", kQueueThreeEdges, threeEdgesDialog_, queueDialog_}};
  for (const Choice& c : sets) {
    const std::string dialog = rows(Print({"features", {c.dialog}}));
    for (const char* row : {"@TRMR=", "@OCSN="}) EXPECT_NE(dialog.find(row), std::string::npos) << dialog;
    const struct {
      const char* what;
      Job job;
    } roads[] = {
        {"the queue's defaults", {c.queue, {}}},
        {"lp -o", {"features", c.choices}},
        {"a user's lpoptions", {"features", {}, c.choices}},
        {"-o after the dialog's options for another finishing",
         {"features", Joined({{c.otherDialog}, c.choices})}},
    };
    for (const auto& road : roads) EXPECT_EQ(rows(Print(road.job)), dialog) << c.queue << ": " << road.what;
  }
  // A trimmer on each sheet: the dialog's rows there, also after the
  // dialog's string for A4, whose numbers are A4's (lp -o and lpoptions
  // alone work them out for the job's sheet, as the roads above show).
  for (const auto& [choices, dialogOptions] : trimmerDialogs_) {
    std::string what;
    for (const auto& c : choices) what += c + " ";
    const std::string dialog = rows(Print({"features", {dialogOptions}}));
    EXPECT_NE(dialog.find("@TRMR="), std::string::npos) << what << dialog;
    EXPECT_EQ(rows(Print({"features", Joined({{plainDialog_}, choices})})), dialog) << what << "after A4's string";
  }
}

// Three edges on A5: the window refuses every value on a sheet too small
// for the trimmer, the dialog refuses the print as its window does, and on
// the other roads the device is told of no cut, which the job log says.
TEST_F(MarkedOptions, ATrimTheWindowRefusesForTheSheetReachesNoDevice) {
  const std::string script = server_->root() + "/three-edges-a5.script";
  std::ofstream(script) << "panel com.tavelle.r15.pde.PrintFeaturesKind\nmark PageSize A5\nshow\n"
                           "select 2 \"Advanced Features\"\nselect #ZQTrimming \"Three Edges\"\nprint\n";
  const auto dialog = zqtest::RunDialog(std::string(ZQ_SOURCE_DIR) + "/ppd/zq-ark-features.ppd", script);
  EXPECT_EQ(dialog.run.status, 1) << dialog.run.err;
  EXPECT_NE(dialog.run.err.find("\"Message66\""), std::string::npos) << dialog.run.err;
  EXPECT_NE(dialog.run.err.find("print: refused"), std::string::npos) << dialog.run.err;
  EXPECT_EQ(dialog.run.out, "");
  const std::vector<std::string> choices = {"PageSize=A5", "ZQTrimming=TopAndBottom"};
  for (const Job& job : {Job{"features", choices}, Job{"features", Joined({{plainDialog_}, choices})},
                         Job{"features", Joined({{threeEdgesDialog_}, {"PageSize=A5"}})}}) {
    const Printed p = Print(job);
    for (const char* row : {"@TRMR", "@TRFW", "@TROP"}) EXPECT_EQ(p.description.find(row), std::string::npos) << p.description;
    EXPECT_NE(p.log.find("The sheet is too small for the three-edge trimmer"), std::string::npos) << p.log;
  }
}

// Orientation and N-up in every spelling CUPS takes: jobs that pstops lays
// out alike are described alike, and the words the device gets are those of
// the layout pstops wrote.
TEST_F(MarkedOptions, OrientationAndLayoutAreDescribedAsPstopsLaysThemOut) {
  const char* orientations[] = {"", "orientation-requested=1", "orientation-requested=3", "orientation-requested=4",
                                "orientation-requested=5", "orientation-requested=6", "landscape"};
  std::map<std::string, std::pair<std::string, std::string>> byLayout;  // layout -> device words, job
  const auto describe = [](const Printed& p) {
    std::string words;
    for (const auto& l : Lines(p.description)) {
      if (l.find("ORIENTATION=") != std::string::npos || l.find("@DIND=") != std::string::npos ||
          l.find("NUPEX=") != std::string::npos) {
        words += l + "\n";
      }
    }
    return words;
  };
  std::map<std::string, std::string> wordsOf;
  for (const char* orientation : orientations) {
    for (const char* nup : {"number-up=1", "number-up=2", "number-up=4"}) {
      for (const char* order : {"", "number-up-layout=tblr", "number-up-layout=rltb"}) {
        if (std::string(nup) == "number-up=1" && *order != '\0') continue;
        // Two landscape pages pstops stacks by their vertical order alone
        // (rltb prints as lrtb); the device is told the layout direction
        // the job asked for there, as the dialog's own direction tells it.
        const std::string o = orientation;
        const bool turned = o == "landscape" || o == "orientation-requested=4" || o == "orientation-requested=5";
        if (turned && std::string(nup) == "number-up=2" && *order != '\0') continue;
        std::vector<std::string> options = {nup};
        for (const char* o : {orientation, order}) {
          if (*o != '\0') options.push_back(o);
        }
        const Printed p = Print({"ark", options});
        std::string asked;
        for (const auto& o : options) asked += o + " ";
        const std::string words = describe(p);
        wordsOf[asked] = words;
        const auto it = byLayout.try_emplace(p.features + p.layout, words, asked).first;
        EXPECT_EQ(words, it->second.first) << asked << "is laid out as " << it->second.second << "\n" << p.layout;
      }
    }
  }
  // The words themselves, for the spellings the rules did not know.
  const auto has = [&](const std::string& asked, const std::string& line) {
    EXPECT_NE(wordsOf[asked].find(line), std::string::npos) << asked << "\n" << wordsOf[asked];
  };
  has("number-up=1 landscape ", "ORIENTATION=ROTATEDLANDSCAPE");
  has("number-up=1 orientation-requested=4 ", "ORIENTATION=LANDSCAPE");
  has("number-up=2 orientation-requested=3 ", "ORIENTATION=LANDSCAPE");
  has("number-up=2 orientation-requested=3 ", "@DIND=LANDSCAPE");
  has("number-up=4 number-up-layout=tblr ", "NUPEX=DOWNTHENRIGHT");
  has("number-up=2 number-up-layout=rltb ", "NUPEX=LEFTTOUP");
}

}  // namespace
