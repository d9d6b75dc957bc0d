// End-to-end: printdialog drives the test-only bundle by script.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "../platform/test_support.h"
#include "../support/print_dialog_run.h"

namespace {

using Result = zqtest::DialogResult;

class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A third colour that the panel shows but cannot be chosen.
    std::string text = zqtest::SamplePpd("*ZQTestDisabled: \"Sepia\"\n");
    text.replace(text.find("*CloseUI: *ZQColorMode"), 0, "*ZQColorMode Sepia/Sepia: \"\"\n");
    ppd_ = dir_.file("Office_1.ppd", text);
  }

  Result Run(const std::string& script, const std::string& args = "--ticket",
             const std::string& bundles = std::string(ZQ_TEST_BUNDLES) + "/A") {
    const std::string scriptPath = dir_.file("script.txt", script);
    return zqtest::RunPrintDialog(ZQ_PRINTDIALOG, "--ppd '" + ppd_ + "' --bundles '" + bundles + "' --script '" +
                                                      scriptPath + "' " + args,
                                  dir_.path());
  }

  zqtest::TempDir dir_;
  std::string ppd_;
};

TEST_F(PrintDialogTest, PopUpFormatterAndPrint) {
  Result r = Run(
      "# choose a colour, type a number\n"
      "panel Test Options\n"
      "show\n"
      "dump 10\n"
      "select 10 \"Greyscale\"\n"
      "select 10 2\n"
      "type 11 12a345\n"
      "print\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.has("panel: Test Options com.zq.test.KindA")) << r.err;
  EXPECT_TRUE(r.has("dump: PopUpButton tag=10 enabled selected=0 items=[\"Colour\", \"Greyscale\", \"Sepia\" (disabled)]"))
      << r.err;
  EXPECT_TRUE(r.has("mark: ZQColorMode=Gray accepted"));
  EXPECT_EQ(r.err.find("Sepia accepted"), std::string::npos);  // the disabled item cannot be chosen
  // "a" and the fifth digit are refused by the formatter, each with a beep.
  EXPECT_NE(r.err.find("beep\nrefused: 11 \"a\"\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("beep\nrefused: 11 \"5\"\n"), std::string::npos) << r.err;
  EXPECT_TRUE(r.has("print: allowed"));
  EXPECT_EQ(r.out, "com.zq.test.ColorChoice=Gray\ncom.zq.test.Number=1234\n");
}

TEST_F(PrintDialogTest, ModalWindowOkCancelAndAlert) {
  Result r = Run(
      "panel com.zq.test.KindA\n"
      "show\n"
      "type 11 7\n"
      "click 12\n"
      "  click 22\n"        // OK with an empty field: alert, the window stays
      "  type 21 first draft\n"
      "  click 23\n"        // Cancel drops it
      "click 12\n"
      "  type 21 \"  kept  \"\n"
      "  click 22\n"
      "answer 1\n"
      "click 13\n"          // Keep
      "print\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected =
      "modal: open Test Details\n"
      "alert:  | Enter the details. | OK\n"
      "modal: close Test Details\n"
      "modal: open Test Details\n"
      "modal: close Test Details\n"
      "alert: Reset the number? | The number will be cleared. | Reset, Keep | keys: \"Reset Title\" \"Reset Text\"\n";
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "com.zq.test.ColorChoice=Color\ncom.zq.test.Number=7\ncom.zq.test.Detail=  kept  \n");
}

TEST_F(PrintDialogTest, RefusedPrintAndOtherDestinations) {
  Result r = Run("panel Test Options\nshow\nclick 13\nprint\n");  // unanswered alert: Reset
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(r.has("alert:  | A number is needed to print. | OK"));
  EXPECT_TRUE(r.has("print: refused"));
  // The settings it started from stay readable, but a refused print hands
  // lp no job (they may be an earlier job's).
  const std::string start = "--settings '" + dir_.file("start.txt", "com.zq.earlier=pass\n") + "' ";
  for (const char* output : {"--ticket", "--cups-options"}) {
    r = Run("panel Test Options\nshow\nclick 13\nprint\n", start + output);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, std::string(output) == "--ticket" ? "com.zq.earlier=pass\n" : "") << output;
  }

  r = Run("panel Test Options\nprint\n", "--ticket --destination preview");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.has("print: allowed"));
}

TEST_F(PrintDialogTest, StartingTicketHelpSummaryAndCupsOptions) {
  const std::string settings = dir_.file("start.txt",
                                         "com.zq.other=two words, it's\n"
                                         "com.zq.list=[a,b]\n"
                                         "com.zq.test.Number=42\n");
  Result r = Run("panel Test Options\nshow\nclick 15\nsummary\nprint\n", "--cups-options --settings '" + settings + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.has("help: Test Help A Test.htm")) << r.err;
  EXPECT_TRUE(r.has("summary: Test Options | Bundle: com.zq.test.panelA"));
  EXPECT_TRUE(r.has("summary: Test Options | Number: 42"));
  cups_option_t* opts = nullptr;
  int n = cupsParseOptions(r.out.c_str(), 0, &opts);
  // The ticket (but the array) and the PPD's marked choices.
  EXPECT_EQ(n, 6) << r.out;
  EXPECT_STREQ(cupsGetOption("com.zq.other", n, opts), "two words, it's");
  EXPECT_STREQ(cupsGetOption("com.zq.test.Number", n, opts), "42");
  EXPECT_STREQ(cupsGetOption("com.zq.test.ColorChoice", n, opts), "Color");
  EXPECT_STREQ(cupsGetOption("PageSize", n, opts), "A4");
  EXPECT_STREQ(cupsGetOption("ZQColorMode", n, opts), "Color");
  EXPECT_STREQ(cupsGetOption("ZQStaple", n, opts), "False");
  cupsFreeOptions(n, opts);
}

TEST_F(PrintDialogTest, ScriptErrorsStopWithStatusTwo) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"panel Nope\n", "line 1: no panel named or of kind \"Nope\""},
      {"panel Test Options\nshow\nclick 99\n", "line 3: no view with tag 99 in panel Test Options"},
      {"panel Test Options\nshow\nclick 12\n  type 21 x\n",
       "script ended inside the open modal window \"Test Details\""},
      {"click 12\n", "no panel is focused"},
      {"panel Test Options\nshow\nclick 11\n", "view 11 is not a button"},
      {"panel Test Options\nfly 3\n", "unknown command \"fly\""},
      {"panel Test Options\nshow\nselect 10 \"Purple\"\n", "no item Purple in pop-up 10"},
      {"panel Test Options\ntype 11 \"open\n", "unterminated quote"},
      // What the message quotes of the script reaches the terminal escaped.
      {"panel Test Options\n\x1B[31m\n", "unknown command \"\\x1B[31m\""},
  };
  for (const auto& c : cases) {
    Result r = Run(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// A scheduler stand-in on a socket of the test's folder: each request is
// answered with `answer`, then the connection is closed, or (hold) kept
// without another byte until the stand-in goes away, and no later
// connection is taken.
class StandInScheduler {
 public:
  StandInScheduler(const std::string& path, std::string answer, bool hold) : answer_(std::move(answer)), hold_(hold) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    listen_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 4) != 0 ||
        pipe2(stop_, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no stand-in scheduler at " << path;
      return;
    }
    thread_ = std::thread([this] { Serve(); });
  }
  ~StandInScheduler() {
    if (thread_.joinable()) {
      close(stop_[1]);
      thread_.join();
      close(stop_[0]);
    }
    if (listen_ >= 0) close(listen_);
  }

 private:
  // Whether the test is over, waiting for it at most ms (-1: as long as it takes).
  bool Stopped(int ms) {
    pollfd stop{stop_[0], POLLIN, 0};
    return poll(&stop, 1, ms) > 0;
  }
  void Serve() {
    while (!Stopped(0)) {
      pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) <= 0 || fds[1].revents != 0) continue;
      const int c = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string request;
      char buffer[4096];
      for (ssize_t n; request.find("\r\n\r\n") == std::string::npos && (n = read(c, buffer, sizeof buffer)) > 0;)
        request.append(buffer, static_cast<size_t>(n));
      (void)!send(c, answer_.data(), answer_.size(), MSG_NOSIGNAL);
      if (hold_) Stopped(-1);
      close(c);
    }
  }
  std::string answer_;
  bool hold_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

// Each message names what could not be had and why, in the system's words.
TEST_F(PrintDialogTest, ArgumentsThatRunNothingStopWithStatusTwo) {
  const std::string d = dir_.path();
  const std::string broken = dir_.file("broken.ppd", "this is no PPD\n");
  // A binary file named as settings: what the message quotes of it reaches
  // the terminal escaped, never as bytes a terminal obeys.
  const std::string binary = dir_.file("binary.settings", "\x7F" "ELF\x1B[31m\x07\n");
  // A line of a file that is no settings file may be megabytes long: the
  // message quotes 80 bytes of it at most, whole characters.
  const std::string a79(79, 'a');
  const std::string longLine = dir_.file("long.settings", a79 + "\xC3\xA9" + std::string(4096, 'b') + "\n");
  const std::string ppd = "--ppd '" + ppd_ + "' ";
  std::filesystem::create_directory(d + "/folder");
  // No scheduler listens where CUPS_SERVER points, while a readable PPD of
  // the queue's name stands in the server folder libcups would look in:
  // the queue's PPD is the scheduler's to give, so there is none.
  std::filesystem::create_directories(d + "/serverroot/ppd");
  std::filesystem::copy_file(ppd_, d + "/serverroot/ppd/Office_1.ppd");
  const std::string planted = "CUPS_SERVERROOT='" + d + "/serverroot' ";
  const std::string noScheduler = planted + "CUPS_SERVER='" + d + "/cups.sock' ";
  // A full disk: a tmpfs already filled, mounted in a mount namespace of
  // the run's own (gone with it).
  std::filesystem::create_directory(d + "/full");
  const std::string fullDisk =
      "unshare -rm sh -c 'mount -t tmpfs -o size=4k tmpfs \"$0\" || exit 99; "
      "head -c 8192 /dev/zero >\"$0\"/fill 2>/dev/null; exec \"$@\"' '" + d + "/full' ";
  // A FIFO no one writes to, and schedulers that send half of the PPD:
  // each would keep the dialog waiting, or give it half a PPD, so each run
  // is bounded: by the 15 s a silent scheduler is waited for, once, and
  // some.
  const std::string fifo = d + "/fifo.ppd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string bounded = "timeout 25 ";
  const std::string whole = zqtest::Slurp(ppd_), half = whole.substr(0, whole.size() / 2);
  const std::string headers = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
  const std::string sized = headers + "Content-Length: " + std::to_string(whole.size()) + "\r\n\r\n" + half;
  char chunkSize[16];
  std::snprintf(chunkSize, sizeof chunkSize, "%zx\r\n", half.size());
  // And schedulers that fall silent: in the middle of the PPD, of the
  // header, and when asked about the queue after answering that it has no
  // PPD of that name.
  const StandInScheduler shortBody(d + "/short.sock", sized, false), stalled(d + "/stall.sock", sized, true),
      cutChunk(d + "/chunk.sock", headers + "Transfer-Encoding: chunked\r\n\r\n" + chunkSize + half + "\r\n", false),
      stalledHeader(d + "/header.sock", headers, true),
      noPpdThenSilent(d + "/gone.sock", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true);
  const auto at = [&](const char* socket) { return "CUPS_SERVER='" + d + "/" + socket + "' " + bounded; };
  const std::string brokeOff = " broke off before the whole PPD came";
  const std::string stopped = " stopped answering (nothing for 15 s)";
  const struct Case {
    std::string env, args, message;
  } cases[] = {
      {"", "--ppd '" + broken + "'", "cannot open PPD " + broken + ": Missing asterisk in column 1 (line 1)"},
      {"", "--ppd '" + d + "/none.ppd'", "cannot open PPD " + d + "/none.ppd: No such file or directory"},
      {"", "--ppd '" + d + "/folder'", "cannot open PPD " + d + "/folder: it is a folder, not a PPD file"},
      {"", "--bogus", "unknown argument --bogus"},
      {"", "", "--printer QUEUE or --ppd FILE is required"},
      {"", ppd + "--script '" + d + "/folder'", "cannot read script " + d + "/folder: it is a folder"},
      {"", ppd + "--script '" + d + "/none'", "cannot read script " + d + "/none: No such file"},
      {"", ppd + "--settings '" + d + "/folder'", "cannot read settings " + d + "/folder: it is a folder"},
      {"", ppd + "--settings '" + binary + "'",
       "settings " + binary + ": line 1: expected key=value: \\x7FELF\\x1B[31m\\x07\n"},
      {"", ppd + "--settings '" + longLine + "'", "settings " + longLine + ": line 1: expected key=value: " + a79 + "...\n"},
      {fullDisk, ppd + "--snapshots '" + d + "/full/shots'",
       "cannot save the panels' snapshots: cannot write " + d + "/full/shots/com.zq.test.KindA.png: No space left on device"},
      {noScheduler, "--printer Office_1", "cannot get the PPD of queue Office_1: no CUPS scheduler answers at " + d},
      {planted + "CUPS_SERVER=localhost:1 ", "--printer Office_1",
       "cannot get the PPD of queue Office_1: no CUPS scheduler answers at localhost:1"},
      {noScheduler, "--printer ../ppd/Office_1", "cannot get the PPD of queue ../ppd/Office_1: not a queue name"},
      {bounded, "--ppd '" + fifo + "'", "cannot open PPD " + fifo + ": it is a FIFO, not a PPD file"},
      {at("short.sock"), "--printer Office_1",
       "cannot get the PPD of queue Office_1: the scheduler at " + d + "/short.sock" + brokeOff},
      {at("chunk.sock"), "--printer Office_1",
       "cannot get the PPD of queue Office_1: the scheduler at " + d + "/chunk.sock" + brokeOff},
      {at("stall.sock"), "--printer Office_1", "cannot get the PPD of queue Office_1: the scheduler at " + d + "/stall.sock" + stopped},
      {at("header.sock"), "--printer Office_1", "cannot get the PPD of queue Office_1: the scheduler at " + d + "/header.sock" + stopped},
      {at("gone.sock"), "--printer Office_1", "cannot get the PPD of queue Office_1: the scheduler at " + d + "/gone.sock" + stopped},
  };
  // All at once, each writing into a folder of its own: the silent
  // schedulers are each waited out.
  std::vector<std::future<Result>> runs;
  for (const Case& c : cases) {
    const std::string own = d + "/run" + std::to_string(runs.size());
    std::filesystem::create_directory(own);
    runs.push_back(std::async(std::launch::async, [&c, own] {
      return zqtest::RunPrintDialog(c.env + ZQ_PRINTDIALOG,
                                    c.args + " --bundles '" + ZQ_TEST_BUNDLES + "/A' --cups-options", own);
    }));
  }
  for (const Case& c : cases) {
    const Result r = runs[static_cast<size_t>(&c - cases)].get();
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find("printdialog: " + c.message), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST_F(PrintDialogTest, OtherControlsAndScriptFromStandardInput) {
  const std::string script = dir_.file("controls.txt",
                                       "panel Test Options\nshow\n"
                                       "step 16 up 9\n"
                                       "step 16 down\n"
                                       "slide 17 -3.5\n"
                                       "time 18 07:45\n"
                                       "color 19 1 0.5 0 1\n"
                                       "click 20\n"  // disabled: nothing happens
                                       "dump 16\ndump 17\ndump 18\ndump 19\ndump 20\n");
  const std::string err = dir_.path() + "/err.txt";
  int raw = std::system((std::string(ZQ_PRINTDIALOG) + " --ppd '" + ppd_ + "' --bundles '" + ZQ_TEST_BUNDLES +
                         "/A' --script - <'" + script + "' 2>'" + err + "'")
                            .c_str());
  ASSERT_EQ(WEXITSTATUS(raw), 0);
  Result r;
  r.err = zqtest::Slurp(err);
  EXPECT_TRUE(r.has("dump: Stepper tag=16 enabled value=4 range=0..5")) << r.err;
  EXPECT_TRUE(r.has("dump: Slider tag=17 enabled value=-3.5"));
  EXPECT_TRUE(r.has("dump: DatePicker tag=18 enabled value=07:45"));
  EXPECT_TRUE(r.has("dump: ColorWell tag=19 enabled value=1 0.5 0 1"));
  EXPECT_TRUE(r.has("dump: CheckBox tag=20 disabled title=\"Collate\" state=0"));

  for (const char* bad : {"panel Test Options\nshow\ntime 18 25:00\n", "panel Test Options\nshow\nstep 16 sideways\n",
                          "panel Test Options\nshow\ncolor 19 1 1 1\n", "panel Test Options\nshow\nslide 17 x\n"}) {
    EXPECT_EQ(Run(bad).status, 2) << bad;
  }
}

TEST_F(PrintDialogTest, MissingBundleFolderIsAUsageError) {
  Result r = Run("print\n", "--ticket", dir_.path() + "/nowhere");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no bundle folder"), std::string::npos) << r.err;
}

TEST_F(PrintDialogTest, EmptyBundleFolderStillPrints) {
  Result r = Run("print\n", "--ticket", dir_.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.has("print: allowed"));
}

}  // namespace

namespace {

class PrintDialogScriptTest : public PrintDialogTest {};

// The ticket and PPD commands, in a script whose lines end in CR alone,
// CR LF and LF mixed: every line must read as written.
TEST_F(PrintDialogScriptTest, TicketAndMarksWithAnyLineEnds) {
  Result r = Run(
      "set com.zq.a [x,y]\r"
      "set com.zq.b \"two words\"\r\n"
      "set com.zq.c gone\n"
      "unset com.zq.c\r"
      "ticket\n"
      "mark PageSize Letter\r\n"
      "ppd\r"
      "conflicts\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("ticket: com.zq.a=[x,y]\nticket: com.zq.b=two words\nppd:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("ppd: PageSize=Letter\nppd: ZQColorMode=Color\n"), std::string::npos) << r.err;
  EXPECT_TRUE(r.has("conflicts: none")) << r.err;
  EXPECT_EQ(r.out, "com.zq.a=[x,y]\ncom.zq.b=two words\n");
}

TEST_F(PrintDialogScriptTest, DisabledControlsAreIgnoredAndSaySo) {
  Result r = Run("panel Test Options\nshow\nclick 20\nhelp\ncommands\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.has("ignored: 20 disabled")) << r.err;
  // `type TAG ""` empties the field: the panel then has no number to print.
  Result emptied = Run("panel Test Options\nshow\ntype 11 42\ntype 11 \"\"\nprint\n");
  EXPECT_EQ(emptied.status, 1) << emptied.err;
  EXPECT_TRUE(emptied.has("alert:  | A number is needed to print. | OK")) << emptied.err;
  EXPECT_TRUE(r.has("help: Test Help A Test.htm")) << r.err;
  EXPECT_NE(r.err.find("\n  orientation portrait|landscape"), std::string::npos) << r.err;
}

TEST_F(PrintDialogScriptTest, DumpTreeAndControlsNamedByLabel) {
  Result r = Run("panel Test Options\nshow\ndump-tree\nclick @\"Reset\"\nclick @Collate\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("tree: View #View-root tag=0 enabled\ntree:   Label tag=9 enabled value=\"Colour:\"\n"), std::string::npos)
      << r.err;
  EXPECT_TRUE(r.has("tree:   CheckBox tag=20 disabled title=\"Collate\" state=0")) << r.err;
  EXPECT_NE(r.err.find("\nalert: "), std::string::npos) << r.err;  // Reset asks first
  EXPECT_TRUE(r.has("ignored: @Collate disabled")) << r.err;
}

// Each of these stops the script with status 2 and names what is wrong.
TEST_F(PrintDialogScriptTest, BadLinesStopWithStatusTwo) {
  const std::pair<const char*, const char*> cases[] = {
      {"panel Test Options\nshow\nclick 99\n", "no view with tag 99"},
      {"select 10 \"Nothing\"\n", "no panel is focused"},
      {"panel Test Options\nshow\nselect 10 \"Nothing\"\n", "no item Nothing"},
      {"mark ZQColorMode Purple\n", "no choice Purple of ZQColorMode"},
      {"orientation sideways\n", "usage: orientation"},
      {"clock 2026-02-30 10:00\n", "not a date and time"},
      {"unset\n", "usage: unset"},
      {"frobnicate\n", "unknown command \"frobnicate\""},
      {"panel Test Options\nshow\nclick @\"No Such\"\n", "no view @No Such in panel"},
      {"panel Test Options\nshow\nclick #nothing\n", "no view #nothing"},
  };
  for (const auto& [script, message] : cases) {
    Result r = Run(script);
    EXPECT_EQ(r.status, 2) << script;
    EXPECT_NE(r.err.find(message), std::string::npos) << script << r.err;
  }
}

}  // namespace
