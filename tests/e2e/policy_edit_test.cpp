// The administrator's edit (scripts/cups-job-privacy) against a live private
// scheduler: its check touches none of that scheduler's files, and on every
// layout of the default policy it lets another local user (nobody, naming
// itself) do nothing the policy refused before, after a reload with the
// edited file; cupsctl's rewrites leave the edit a fixed point.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "cups_server.h"

namespace {

namespace fs = std::filesystem;
using zqtest::CommandResult;
using zqtest::CupsServer;
using zqtest::kAsNobody;
using zqtest::ReadFile;
using zqtest::RunCommand;

using zqtest::AsNobody;

const std::string kScript = ZQ_SOURCE_DIR "/scripts/cups-job-privacy";

class PolicyEdit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsServer>(std::vector<std::string>{std::string(ZQ_BIN_DIR) + "/ark-job-filter"});
    if (!server_->running()) return;
    // The file before the edit private-cupsd made (later edits and cupsctl
    // rewrite cupsd.conf.O).
    stock_ = ReadFile(server_->root() + "/cupsd.conf.O");
    if (!server_->AddQueue("ark", ZQ_SOURCE_DIR "/ppd/zq-ark-sample.ppd")) return;
    document_ = server_->root() + "/report.ps";
    fs::copy_file(ZQ_SOURCE_DIR "/samples/report.ps", document_);
    ::chmod(document_.c_str(), 0644);
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ZQ_NEED_SCHEDULER(*server_);
    if (getpwnam("nobody") == nullptr) GTEST_SKIP() << "no user nobody";
  }
  // The script run on a copy of `conf` in the folder `name` of the
  // scheduler's root, beside `filesConf`.
  static CommandResult EditCopy(const std::string& name, const std::string& conf, const std::string& filesConf) {
    const std::string folder = server_->root() + "/" + name;
    fs::create_directories(folder);
    std::ofstream(folder + "/cupsd.conf") << conf;
    std::ofstream(folder + "/cups-files.conf") << filesConf;
    return RunCommand({kScript, folder + "/cupsd.conf"});
  }
  static std::unique_ptr<CupsServer> server_;
  static std::string document_;
  static std::string stock_;
};
std::unique_ptr<CupsServer> PolicyEdit::server_;
std::string PolicyEdit::document_;
std::string PolicyEdit::stock_;

// A job's number as its files in the spool name it.
std::string Id(int job) {
  char id[16];
  std::snprintf(id, sizeof id, "%05d", job);
  return id;
}

// Every file of the folders, with its size, time, owner, group, mode and
// contents.
std::string Snapshot(const std::vector<std::string>& folders) {
  std::ostringstream seen;
  for (const auto& folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      struct stat st {};
      ::lstat(entry.path().c_str(), &st);
      seen << entry.path() << " " << st.st_size << " " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec << " "
           << st.st_uid << ":" << st.st_gid << " " << std::oct << st.st_mode << std::dec << "\n";
      if (entry.is_regular_file()) seen << std::hash<std::string>{}(ReadFile(entry.path())) << "\n";
    }
  }
  return seen.str();
}

TEST_F(PolicyEdit, TheCheckLeavesTheSchedulersJobsAndCachesAlone) {
  const std::string root = server_->root();
  // The scheduler writes its job files and caches at once, not 30 s later.
  const std::string conf = ReadFile(root + "/cupsd.conf");
  std::ofstream(root + "/cupsd.conf") << conf << "DirtyCleanInterval 0\n";
  ASSERT_TRUE(server_->Reload()) << server_->ErrorLog();
  const int first = server_->Submit("ark", document_, {"job-hold-until=indefinite"});
  const int second = server_->Submit("ark", document_, {"job-hold-until=indefinite"});
  ASSERT_GT(first, 0) << server_->error();
  ASSERT_GT(second, 0) << server_->error();
  // They are written once the last busy state the scheduler logged (it
  // logs each, and each file it marks to be written) names no files left
  // to write (30 s at most; a tenth of a second alone).
  const auto written = [&root, second] {
    const std::string log = server_->ErrorLog();
    const std::string said = "cupsdSetBusyState: newbusy=\"";
    const size_t last = log.rfind(said);
    if (last == std::string::npos || !fs::exists(root + "/spool/c" + Id(second))) return false;
    const size_t from = last + said.size();
    return log.substr(from, log.find('"', from) - from).find("dirty files") == std::string::npos;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!written() && std::chrono::steady_clock::now() < end) ::usleep(100 * 1000);
  const std::vector<std::string> folders = {root + "/spool", root + "/ppd", root + "/cache"};
  const std::string before = Snapshot(folders);
  ASSERT_TRUE(written() && fs::exists(root + "/spool/c" + Id(first)) && fs::exists(root + "/cache/job.cache"))
      << before;
  // The stock file, beside the scheduler's own cups-files.conf and beside
  // one that names no ServerRoot, as the machine's does not.
  const std::string stock = ReadFile(root + "/cupsd.conf.O");
  const std::string filesConf = ReadFile(root + "/cups-files.conf");
  std::string noServerRoot;
  std::istringstream lines(filesConf);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("ServerRoot ", 0) != 0) noServerRoot += line + "\n";
  for (const auto& [name, files] : {std::pair{"copy", filesConf}, std::pair{"copy-no-root", noServerRoot}}) {
    SCOPED_TRACE(name);
    const CommandResult edit = EditCopy(name, stock, files);
    EXPECT_EQ(edit.status, 0) << edit.err;
    std::set<std::string> beside;
    for (const auto& entry : fs::directory_iterator(root + "/" + name)) beside.insert(entry.path().filename());
    EXPECT_EQ(beside, (std::set<std::string>{"cups-files.conf", "cupsd.conf", "cupsd.conf.O"}));
  }
  EXPECT_EQ(Snapshot(folders), before);
  EXPECT_EQ(server_->Query(first).stateText, "held");
  EXPECT_EQ(server_->Query(second).stateText, "held");
  server_->Cancel(first);
  server_->Cancel(second);
  std::ofstream(root + "/cupsd.conf") << conf;
  EXPECT_TRUE(server_->Reload());
}

// A layout of the default policy: the stock one with `limit` standing
// before its first <Limit>; and what nobody is refused before and after the
// edit.
struct Layout {
  const char* name;
  std::string limit;
  bool printRefused, actRefused, readRefused;
  bool overTcp = false;  // nobody prints from an address of its own, over TCP
  bool tabs = false;     // the file indented with tabs, which the new lines take
};

// The file with every two spaces of indentation a tab.
std::string Tabs(const std::string& conf) {
  std::istringstream lines(conf);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    const size_t pairs = std::min(line.find_first_not_of(' '), line.size()) / 2;
    out += std::string(pairs, '\t') + line.substr(2 * pairs) + "\n";
  }
  return out;
}

TEST_F(PolicyEdit, NobodyIsRefusedWhatEachLayoutRefusedBeforeTheEdit) {
  const std::string root = server_->root();
  const std::string stock = ReadFile(root + "/cupsd.conf.O");
  const std::string firstLimit = "  <Limit Create-Job Print-Job Print-URI Validate-Job>";
  ASSERT_NE(stock.find(firstLimit), std::string::npos);
  const auto block = [](const std::string& ops, const std::string& rules) {
    return "  <Limit " + ops + ">\n    AuthType Default\n" + rules + "  </Limit>\n";
  };
  const std::string creation = "Create-Job Print-Job Print-URI Validate-Job";
  const Layout layouts[] = {
      {"printing for the administrators", block(creation, "    Require user @SYSTEM\n"), true, false, false},
      {"printing for a group nobody is not in", block(creation, "    Require group lp\n"), true, false, false},
      {"printing denied from every address", block(creation, "    Order deny,allow\n    Deny from all\n"), true, false,
       false, true},
      {"cancel and hold for the administrators",
       block("Cancel-Job Hold-Job Set-Job-Attributes", "    Require user @SYSTEM\n"), false, true, false},
      {"reads for the administrators", block("Get-Jobs Get-Job-Attributes", "    Require user @SYSTEM\n"), false, false,
       true},
      {"the stock file", "", false, false, false},
      {"the stock file indented with tabs", "", false, false, false, false, true},
  };
  // cupsd lets every address rule through for a local client: an address
  // of the scheduler's own network, which it listens on, is another
  // machine's.
  const std::string net = "--net=/proc/" + std::to_string(server_->pid()) + "/ns/net";
  const std::string address = "10.9.9.9";
  const CommandResult lo = RunCommand({"nsenter", net, "sh", "-c",
                                       "ip link set lo up && ip addr add " + address + "/32 dev lo"});
  ASSERT_EQ(lo.status, 0) << lo.err;
  // A command of nobody's from that address.
  const auto fromAfar = [&net](const std::vector<std::string>& argv) {
    std::vector<std::string> words = {"nsenter", net};
    for (const std::string& word : AsNobody(argv)) words.push_back(word);
    return words;
  };
  // One cupsctl switch after each edit: what it rewrites stays a fixed
  // point of the edit.
  const char* switches[] = {"--user-cancel-any", "--no-user-cancel-any", "--share-printers"};
  int row = 0;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    std::string conf = stock;
    conf.insert(conf.find(firstLimit), layout.limit);
    if (layout.overTcp)  // the server itself lets that address in
      conf = "Listen " + address + ":631\n" + std::regex_replace(conf, std::regex("<Location />\n"), "$&  Allow all\n");
    if (layout.tabs) conf = Tabs(conf);
    std::ofstream(root + "/cupsd.conf") << conf;
    for (const bool edited : {false, true}) {
      SCOPED_TRACE(edited ? "after the edit" : "before the edit");
      if (edited) {
        const CommandResult edit = RunCommand({kScript, root + "/cupsd.conf"});
        ASSERT_EQ(edit.status, 0) << edit.err;
        if (layout.tabs) {
          EXPECT_EQ(ReadFile(root + "/cupsd.conf").find("\n  "), std::string::npos);
        }
      }
      ASSERT_TRUE(server_->Reload()) << server_->ErrorLog();
      if (layout.overTcp && !edited) {
        ASSERT_NE(RunCommand(fromAfar({"lpstat", "-h", address, "-r"})).out.find("is running"),
                  std::string::npos);
      }
      // Nobody's own job, held, where nobody may print; from afar a
      // Print-Job, which only job creation's rules decide.
      int own = 0;
      if (layout.overTcp) {
        const CommandResult printed = RunCommand(
            fromAfar({"ipptool", "-t", "-f", document_, "ipp://" + address + "/printers/ark", "print-job.test"}));
        // Refused for its address, not asked for a login, which anyone
        // with a password here could give.
        EXPECT_EQ(printed.out.find("status-code = client-error-forbidden") != std::string::npos, layout.printRefused)
            << printed.out;
      } else {
        own = server_->Submit("ark", document_, {"job-hold-until=indefinite"}, "Report", kAsNobody);
        EXPECT_EQ(own == 0, layout.printRefused);
      }
      const CommandResult list = RunCommand(AsNobody({"lpstat", "-o", "ark"}));
      EXPECT_EQ(list.status != 0, layout.readRefused) << list.out << list.err;
      if (own) {
        const std::string id = std::to_string(own);
        EXPECT_EQ(RunCommand(AsNobody({"lp", "-i", id, "-H", "hold"})).status != 0, layout.actRefused);
        EXPECT_EQ(RunCommand(AsNobody({"cancel", id})).status != 0, layout.actRefused);
      }
      RunCommand({"cancel", "-a", "ark"});
    }
    const size_t logSize = server_->ErrorLog().size();
    const CommandResult cupsctl = RunCommand({"cupsctl", switches[row++ % 3]}, {"CUPS_SERVERROOT=" + root});
    ASSERT_EQ(cupsctl.status, 0) << cupsctl.err;
    ASSERT_TRUE(server_->WaitReloaded(logSize)) << server_->ErrorLog().substr(logSize);
    const CommandResult again =
        EditCopy("again", ReadFile(root + "/cupsd.conf"), ReadFile(root + "/cups-files.conf"));
    EXPECT_NE(again.out.find("already"), std::string::npos) << again.out << again.err;
  }
}

// cupsctl makes the scheduler rewrite its cupsd.conf while the edit's
// cupsd -t checks the edited file (the cupsd first on PATH runs cupsctl
// then): the edit would undo that change, so it changes nothing and says
// so; cupsctl's file and the backup the scheduler kept stay.
TEST_F(PolicyEdit, AChangeCupsctlMakesWhileTheEditChecksStays) {
  const std::string root = server_->root();
  const std::string conf = ReadFile(root + "/cupsd.conf");
  std::ofstream(root + "/cupsd.conf") << stock_;
  ASSERT_TRUE(server_->Reload()) << server_->ErrorLog();
  const std::string shims = root + "/shims";
  fs::create_directories(shims);
  std::ofstream(shims + "/cupsd") << "#!/bin/sh\n"
                                     "case \"$3\" in */.*) cupsctl -h \"$ZQ_SOCKET\" --share-printers || exit 99 ;; esac\n"
                                     "exec /usr/sbin/cupsd \"$@\"\n";
  ::chmod((shims + "/cupsd").c_str(), 0755);
  const size_t logSize = server_->ErrorLog().size();
  const CommandResult edit = RunCommand(
      {kScript, root + "/cupsd.conf"}, {"PATH=" + shims + ":" + std::getenv("PATH"), "ZQ_SOCKET=" + server_->socket()});
  EXPECT_TRUE(server_->WaitReloaded(logSize)) << server_->ErrorLog().substr(logSize);
  const std::string now = ReadFile(root + "/cupsd.conf");
  EXPECT_EQ(edit.status, 1) << edit.out << edit.err;
  EXPECT_NE(edit.err.find(root + "/cupsd.conf changed while this run edited it"), std::string::npos) << edit.err;
  EXPECT_NE(now.find("\nPort 631\n"), std::string::npos) << now;
  EXPECT_EQ(now.find("JobPrivateValues all"), std::string::npos) << now;
  EXPECT_EQ(ReadFile(root + "/cupsd.conf.O"), stock_);
  for (const auto& entry : fs::directory_iterator(root))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  std::ofstream(root + "/cupsd.conf") << conf;
  EXPECT_TRUE(server_->Reload()) << server_->ErrorLog();
}

}  // namespace
