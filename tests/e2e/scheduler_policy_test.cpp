// Who may read a job and act on it, on a private scheduler set up as the
// README says: scripts/private-cupsd applies scripts/cups-job-privacy to
// CUPS's stock cupsd.conf. Another local user (nobody, over the scheduler's
// socket), asking as itself or in the owner's name, reads nothing of any
// panel's job but its number, also after cupsctl has rewritten the file, and
// changes, moves, releases, holds, cancels, restarts, feeds, fetches or
// watches no job of root's: root's job reaches the device as root sent it.
// A queue's events and the web interface's job pages show each user their
// own jobs.
// The owner does what it likes with its jobs, and so does nobody with its
// own, with lp, lpstat and cancel, without a password. The edit decides on
// every layout of a policy cupsd takes. The private scheduler itself leaves
// the machine's CUPS alone whatever cupsctl writes into its configuration.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "../support/parsed_options.h"
#include "../support/sample_jobs.h"
#include "cups_server.h"

namespace {

namespace fs = std::filesystem;
using zqtest::CommandResult;
using zqtest::CupsServer;
using zqtest::ReadFile;
using zqtest::RunCommand;

using zqtest::kAsNobody;
const std::string kNs = "com.tavelle.qdm.printsettings.";
const std::string kPassword = kNs + "PrintTypePasswordTicketKey";
const std::string kUserName = kNs + "PrintTypeUserNameTicketKey";
// What another user may read of a job: its number and where it is.
const std::set<std::string> kAnyoneReads = {"attributes-charset", "attributes-natural-language", "job-id", "job-uri",
                                            "job-printer-uri"};

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A queue's URI on the scheduler's local socket (the socket's path, escaped,
// stands for the host); "" names the scheduler itself.
std::string SocketUri(const std::string& socket, const std::string& queue) {
  std::string host;
  for (unsigned char c : socket) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      host += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      host += hex;
    }
  }
  return "ipp://" + host + "/" + (queue.empty() ? "" : "printers/" + queue);
}

// The queue of a sample's printer: its PPD's name without "zq-", "-sample"
// and ".ppd".
std::string QueueOf(std::string ppd) {
  for (const char* cut : {"zq-", "-sample", ".ppd"}) {
    const size_t at = ppd.find(cut);
    if (at != std::string::npos) ppd.erase(at, std::strlen(cut));
  }
  return ppd;
}

// What the scheduler answered to one request, as ipptool shows it.
struct Answer {
  std::string status;  // "successful-ok", "client-error-forbidden", ...
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<std::string> Values(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [n, v] : attributes)
      if (n == name) values.push_back(v);
    return values;
  }
  std::string Value(const std::string& name) const {
    const auto values = Values(name);
    return values.empty() ? "<none>" : values.front();
  }
  bool Refused() const { return status == "client-error-forbidden" || status == "client-error-not-authorized"; }
};

class SchedulerPolicy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsServer>(std::vector<std::string>{std::string(ZQ_BIN_DIR) + "/ark-job-filter",
                                                                    std::string(ZQ_BIN_DIR) + "/teld-job-filter",
                                                                    std::string(ZQ_BIN_DIR) + "/kv29-job-filter"});
    if (!server_->running()) return;
    const std::string root = server_->root();
    // What private-cupsd wrote before the edit: CUPS's stock file.
    stock_ = ReadFile(root + "/cupsd.conf.O");
    const std::string ppds = ZQ_SOURCE_DIR "/ppd/";
    for (const char* ppd : {"zq-ark-sample.ppd", "zq-ark-features.ppd", "zq-ark-image-sample.ppd", "zq-teld-sample.ppd",
                            "zq-kv29-sample.ppd", "zq-kv29-image-sample.ppd"})
      if (!server_->AddQueue(QueueOf(ppd), ppds + ppd)) setupError_ += server_->error();
    // Where a job could be moved to; and a queue that keeps an image job in
    // progress while the test reads the image filter's report.
    if (!server_->AddQueue("ark-other", ppds + "zq-ark-sample.ppd") ||
        !server_->AddQueue("image", ppds + "zq-ark-sample.ppd", true))
      setupError_ += server_->error();
    // Files another user can read.
    fs::create_directories(root + "/ipp");
    ::chmod((root + "/ipp").c_str(), 0755);
    document_ = root + "/ipp/report.ps";
    fs::copy_file(ZQ_SOURCE_DIR "/samples/report.ps", document_);
    ::chmod(document_.c_str(), 0644);
    const CommandResult secure = zqtest::RunSampleDialog(zqtest::SampleJob{"ark-secure-print.script", "zq-ark-sample.ppd"},
                                                         root + "/secure", {"--printer", "ark"});
    if (secure.status != 0) setupError_ += secure.err;
    secure_ = secure.out;
    // The web interface's pages, as a system install has them.
    std::error_code linked;
    fs::create_directory_symlink("/usr/lib/cups/cgi-bin", root + "/serverbin/cgi-bin", linked);
    // The administrator's cupsctl rewrites cupsd.conf (it turns every limit
    // of the default policy that names Cancel-Job into one of its own, lets
    // any user cancel any job, turns the web interface on) and the
    // scheduler restarts. Every test runs on what it wrote.
    const size_t logSize = server_->ErrorLog().size();
    const CommandResult cupsctl = RunCommand({"cupsctl", "--debug-logging", "--user-cancel-any", "--share-printers",
                                              "--remote-any", "WebInterface=yes"},
                                             {"CUPS_SERVERROOT=" + root});
    if (cupsctl.status != 0 || !server_->WaitReloaded(logSize))
      setupError_ += "cupsctl: " + cupsctl.err + server_->ErrorLog().substr(logSize);
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ZQ_NEED_SCHEDULER(*server_);
    if (getpwnam("nobody") == nullptr) GTEST_SKIP() << "no user nobody";
    if (access("/usr/bin/ipptool", X_OK) != 0) GTEST_SKIP() << "no ipptool (cups-ipp-utils)";
    ASSERT_TRUE(setupError_.empty()) << setupError_;
  }

  // Sends one request with ipptool on the queue ("" the scheduler), run by
  // nobody or by root, naming `asUser` as the requesting user. `body`: more
  // operation attributes, and more groups.
  static Answer Ask(bool byNobody, const std::string& queue, const std::string& operation, const std::string& asUser,
                    const std::string& body = "") {
    static int n = 0;
    const std::string file = server_->root() + "/ipp/request-" + std::to_string(++n) + ".test";
    std::ofstream(file) << "{\n  OPERATION " << operation
                        << "\n  GROUP operation-attributes-tag\n  ATTR charset attributes-charset utf-8\n"
                           "  ATTR naturalLanguage attributes-natural-language en\n  ATTR uri printer-uri $uri\n"
                           "  ATTR name requesting-user-name "
                        << asUser << "\n"
                        << body << "  STATUS successful-ok\n}\n";
    ::chmod(file.c_str(), 0644);
    const std::vector<std::string> ask = {"ipptool", "-tv", SocketUri(server_->socket(), queue), file};
    Answer answer;
    answer.text = RunCommand(byNobody ? zqtest::AsNobody(ask) : ask).out;
    // The answer follows the request ipptool shows first.
    static const std::regex attribute(R"(^\s+(\S+) \([^)]*\) = (.*)$)"), status(R"(^\s+status-code = (\S+).*$)");
    std::istringstream lines(answer.text);
    bool answered = false;
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_match(line, m, status)) {
        answered = true;
        answer.status = m[1];
      } else if (answered && std::regex_match(line, m, attribute)) {
        answer.attributes.emplace_back(m[1], m[2]);
      }
    }
    return answer;
  }
  static std::string JobId(int job) { return "  ATTR integer job-id " + std::to_string(job) + "\n"; }
  // A job as its owner reads it.
  static Answer OwnerView(int job) {
    return Ask(false, "", "Get-Job-Attributes", "root", JobId(job) + "  ATTR keyword requested-attributes all\n");
  }
  // Root's job, held.
  static int SubmitHeld(const std::string& queue, const std::string& options) {
    return server_->Submit(queue, document_, {options, "job-hold-until=indefinite"}, "Quarterly report");
  }
  // A command run by nobody; its output, and its status.
  static CommandResult ByNobody(const std::vector<std::string>& argv) { return RunCommand(zqtest::AsNobody(argv)); }

  static std::unique_ptr<CupsServer> server_;
  static std::string setupError_, stock_, document_, secure_;
};
std::unique_ptr<CupsServer> SchedulerPolicy::server_;
std::string SchedulerPolicy::setupError_, SchedulerPolicy::stock_, SchedulerPolicy::document_,
    SchedulerPolicy::secure_;

TEST_F(SchedulerPolicy, AnotherUserReadsNothingOfAnyPanelsJobAfterCupsctlRewritesTheFile) {
  // After cupsctl the lines stand where they stood: the edit, run again,
  // finds nothing to do; and they are those docs/job-privacy.md shows, the
  // policy's first in the default policy, the job pages' location at the
  // top level.
  const std::string root = server_->root();
  const std::string conf = ReadFile(root + "/cupsd.conf");
  const std::string doc = ReadFile(ZQ_SOURCE_DIR "/docs/job-privacy.md");
  const size_t shown = doc.find("\n```\nJobPrivateValues all\n");
  ASSERT_NE(shown, std::string::npos);
  std::istringstream block(doc.substr(shown + 5, doc.find("```", shown + 5) - shown - 5));
  std::string policy = "<Policy default>\n", location;
  for (std::string line; std::getline(block, line);) {
    if (line.rfind("<Location", 0) == 0 || !location.empty()) {
      location += line + "\n";
    } else {
      policy += "  " + line + "\n";
    }
  }
  EXPECT_NE(conf.find(policy), std::string::npos) << policy << "\n---\n" << conf;
  const size_t pages = conf.find("\n<Location /jobs>\n");
  ASSERT_NE(pages, std::string::npos) << conf;
  const std::string written = conf.substr(pages, conf.find("</Location>", pages) - pages);
  std::istringstream wanted(location);
  for (std::string line; std::getline(wanted, line);) {
    if (line == "</Location>") continue;
    EXPECT_NE(written.find(line + "\n"), std::string::npos) << line << "\n---\n" << written;
  }
  fs::create_directories(root + "/again");
  for (const char* file : {"cupsd.conf", "cups-files.conf"})
    fs::copy_file(root + "/" + file, root + "/again/" + file, fs::copy_options::overwrite_existing);
  const CommandResult again = RunCommand({ZQ_SOURCE_DIR "/scripts/cups-job-privacy", root + "/again/cupsd.conf"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("already"), std::string::npos) << again.out << again.err << ReadFile(root + "/cupsd.conf");

  // Every panel's job, as the sample that prints it makes it, held; and an
  // image file, whose filter reports the job's options while it prints.
  std::map<int, std::map<std::string, std::string>> jobs;
  int n = 0;
  for (const zqtest::SampleJob& sample : zqtest::SampleJobs()) {
    if (sample.adminPpdLine != nullptr) continue;  // the same panel as another sample
    SCOPED_TRACE(sample.script);
    const CommandResult dialog =
        zqtest::RunSampleDialog(sample, root + "/dialog-" + std::to_string(++n), {"--printer", QueueOf(sample.ppd)});
    ASSERT_EQ(dialog.status, 0) << dialog.err;
    const int id = SubmitHeld(QueueOf(sample.ppd), dialog.out);
    ASSERT_GT(id, 0) << server_->error();
    jobs[id] = zqtest::ParsedOptions(dialog.out);
  }
  // And an option no panel writes yet.
  const std::string future = kNs + "AnyLaterSecret=s3cret";
  const int later = SubmitHeld("ark", future);
  ASSERT_GT(later, 0) << server_->error();
  jobs[later] = zqtest::ParsedOptions(future);
  const std::string hold = server_->OutputFile("image") + ".hold";
  std::ofstream(hold).put('\n');
  const int imageJob = server_->Submit("image", ZQ_SOURCE_DIR "/samples/watermark-logo.png", {secure_});
  ASSERT_GT(imageJob, 0) << server_->error();
  jobs[imageJob] = zqtest::ParsedOptions(secure_);
  std::string imageReport;
  for (int i = 0; i < 200 && imageReport.empty(); ++i) {
    for (const std::string& message : OwnerView(imageJob).Values("job-printer-state-message"))
      if (message.find("com.tavelle.") != std::string::npos) imageReport = message;
    if (imageReport.empty()) Pause(0.05);
  }
  ASSERT_FALSE(imageReport.empty()) << "no image filter report\n" << server_->JobLog(imageJob);

  // The owner reads every option of its jobs.
  for (const auto& [id, options] : jobs) {
    const Answer seen = OwnerView(id);
    for (const auto& [name, value] : options) EXPECT_FALSE(seen.Values(name).empty()) << "job " << id << " " << name;
  }
  // Nobody, as itself or as the owner, reads no more of any job than its
  // number and where it is.
  for (const char* as : {"nobody", "root"}) {
    SCOPED_TRACE(std::string("nobody as ") + as);
    std::vector<Answer> seen = {Ask(true, "", "Get-Jobs", as,
                                    "  ATTR keyword which-jobs all\n  ATTR keyword requested-attributes all\n")};
    for (const auto& job : jobs)
      seen.push_back(Ask(true, "", "Get-Job-Attributes", as, JobId(job.first) + "  ATTR keyword requested-attributes all\n"));
    for (const Answer& answer : seen) {
      EXPECT_EQ(answer.status, "successful-ok") << answer.text;
      for (const auto& [name, value] : answer.attributes)
        EXPECT_EQ(kAnyoneReads.count(name), 1u) << name << " = " << value;
      EXPECT_EQ(answer.text.find(imageReport), std::string::npos);
    }
    EXPECT_GE(seen.front().Values("job-id").size(), jobs.size()) << "every job is listed";
  }

  ::unlink(hold.c_str());
  for (const auto& job : jobs) RunCommand({"cancel", std::to_string(job.first)});
}

TEST_F(SchedulerPolicy, NoOtherUserActsOnAJobHoweverTheyNameThemselves) {
  // Root's jobs: a secure job held; one that has printed and stays in the
  // history; one created that waits for its document; and root's
  // subscription to the held job's events.
  const auto secure = zqtest::ParsedOptions(secure_);
  ASSERT_FALSE(secure.at(kPassword).empty());
  const int held = SubmitHeld("ark", secure_);
  ASSERT_GT(held, 0) << server_->error();
  std::remove(server_->OutputFile("teld").c_str());
  const int done = server_->Submit("teld", document_, {});
  ASSERT_EQ(server_->Wait(done).stateText, "completed") << server_->JobLog(done);
  const std::string doneStream = ReadFile(server_->OutputFile("teld"));
  const Answer created = Ask(false, "ark-features", "Create-Job", "root");
  ASSERT_EQ(created.status, "successful-ok") << created.text;
  const int waiting = std::stoi(created.Value("job-id"));
  // (The job's number belongs to the subscription's group: in the operation
  // group it makes a subscription to the whole queue.)
  const std::string toHeld = "  GROUP subscription-attributes-tag\n  ATTR integer notify-job-id " +
                             std::to_string(held) +
                             "\n  ATTR keyword notify-pull-method ippget\n  ATTR keyword notify-events all\n";
  const Answer subscribed = Ask(false, "ark", "Create-Job-Subscription", "root", toHeld);
  ASSERT_EQ(subscribed.status, "successful-ok") << subscribed.text;
  const std::string subscription = subscribed.Value("notify-subscription-id");

  // Every operation on them, by nobody as itself and in the owner's name.
  const std::string other = SocketUri(server_->socket(), "ark-other");
  const struct {
    const char* operation;
    std::string queue, body;
  } rows[] = {
      {"Set-Job-Attributes", "ark",
       JobId(held) + "  GROUP job-attributes-tag\n  ATTR name " + kPassword + " evil\n  ATTR name " + kUserName +
           " nobody\n"},
      {"Hold-Job", "ark", JobId(held)},
      {"Release-Job", "ark", JobId(held)},
      {"Restart-Job", "teld", JobId(done)},
      {"CUPS-Move-Job", "ark", JobId(held) + "  GROUP job-attributes-tag\n  ATTR uri job-printer-uri " + other + "\n"},
      {"Cancel-Job", "ark", JobId(held) + "  ATTR boolean purge-job true\n"},
      {"Purge-Jobs", "ark", ""},
      {"Send-Document", "ark-features",
       JobId(waiting) + "  ATTR mimeMediaType document-format application/postscript\n"
                        "  ATTR boolean last-document true\n  FILE " + document_ + "\n"},
      {"CUPS-Get-Document", "ark", JobId(held) + "  ATTR integer document-number 1\n"},
      {"Create-Job-Subscription", "ark", toHeld},
      {"Get-Notifications", "ark", "  ATTR integer notify-subscription-ids " + subscription + "\n"},
      {"Cancel-Subscription", "ark", "  ATTR integer notify-subscription-id " + subscription + "\n"},
      {"Get-Subscription-Attributes", "ark", "  ATTR integer notify-subscription-id " + subscription + "\n"},
      {"Get-Subscriptions", "ark", ""},
  };
  for (const auto& row : rows) {
    for (const char* as : {"nobody", "root"}) {
      const Answer answer = Ask(true, row.queue, row.operation, as, row.body);
      EXPECT_TRUE(answer.Refused()) << row.operation << " by nobody as " << as << ": " << answer.status << "\n"
                                    << answer.text;
    }
  }
  // Nothing happened to root's jobs.
  const Answer heldNow = OwnerView(held);
  EXPECT_EQ(heldNow.Value("job-state"), "pending-held");
  EXPECT_EQ(heldNow.Value("job-printer-uri").substr(heldNow.Value("job-printer-uri").rfind('/')), "/ark");
  EXPECT_EQ(heldNow.Value(kPassword), secure.at(kPassword));
  EXPECT_EQ(heldNow.Value(kUserName), secure.at(kUserName));
  EXPECT_EQ(OwnerView(waiting).Value("number-of-documents"), "0");
  EXPECT_EQ(OwnerView(done).Value("job-state"), "completed");
  EXPECT_EQ(ReadFile(server_->OutputFile("teld")), doneStream) << "the history's job printed again";
  EXPECT_FALSE(fs::exists(server_->OutputFile("ark-other")));
  EXPECT_EQ(Ask(false, "ark", "Get-Subscription-Attributes", "root",
                "  ATTR integer notify-subscription-id " + subscription + "\n")
                .status,
            "successful-ok");

  // The owner feeds and releases its jobs; they reach the device as root
  // sent them.
  EXPECT_EQ(Ask(false, "ark-features", "Send-Document", "root", rows[7].body).status, "successful-ok");
  EXPECT_EQ(server_->Wait(waiting).stateText, "completed") << server_->JobLog(waiting);
  std::remove(server_->OutputFile("ark").c_str());
  EXPECT_EQ(Ask(false, "ark", "Release-Job", "root", JobId(held)).status, "successful-ok");
  ASSERT_EQ(server_->Wait(held).stateText, "completed") << server_->JobLog(held);
  const std::string device = ReadFile(server_->OutputFile("ark"));
  EXPECT_NE(device.find("@PJL SET HOLDENCRYPTKEY=\"" + secure.at(kPassword) + "\""), std::string::npos)
      << device.substr(0, 1500);
  EXPECT_EQ(device.find("evil"), std::string::npos);

  // Nobody does all of it to its own jobs, without a password.
  const int own = server_->Submit("teld", document_, {"job-hold-until=indefinite"}, "Report", kAsNobody);
  ASSERT_GT(own, 0);
  const std::string ownId = std::to_string(own);
  EXPECT_NE(ByNobody({"lpstat", "-o", "teld"}).out.find("teld-" + ownId + " "), std::string::npos);
  EXPECT_EQ(ByNobody({"lp", "-i", ownId, "-H", "hold"}).status, 0);
  EXPECT_EQ(ByNobody({"lp", "-i", ownId, "-H", "resume"}).status, 0);
  EXPECT_EQ(server_->Wait(own).stateText, "completed") << server_->JobLog(own);
  const int cancelled = server_->Submit("teld", document_, {"job-hold-until=indefinite"}, "Report", kAsNobody);
  ASSERT_GT(cancelled, 0);
  EXPECT_EQ(ByNobody({"cancel", std::to_string(cancelled)}).status, 0);
  EXPECT_EQ(server_->Wait(cancelled).stateText, "canceled");
}

TEST_F(SchedulerPolicy, PrinterEventsAndTheWebJobPagesShowEachUserTheirOwnJobs) {
  // A desktop's print-status tool subscribes to a queue's events as its user
  // and reads them. The subscription is its maker's whatever name the
  // request carries, and shows its maker's own jobs by name.
  std::vector<std::string> subscriptions;
  for (const char* as : {"nobody", "root"}) {
    const Answer made = Ask(true, "teld", "Create-Printer-Subscriptions", as,
                            "  GROUP subscription-attributes-tag\n  ATTR keyword notify-pull-method ippget\n"
                            "  ATTR keyword notify-events job-created\n");
    ASSERT_EQ(made.status, "successful-ok") << made.text;
    subscriptions.push_back(made.Value("notify-subscription-id"));
  }
  const int theirs = server_->Submit("teld", document_, {"job-hold-until=indefinite", "secret-option=s3cret"},
                                     "Quarterly report");
  const int own = server_->Submit("teld", document_, {"job-hold-until=indefinite"}, "Own report", kAsNobody);
  ASSERT_GT(theirs, 0);
  ASSERT_GT(own, 0);
  // What CUPS gives every subscriber of a queue for any job of it
  // (docs/job-privacy.md lists it): nothing of its owner or options.
  const std::set<std::string> eventShows = {
      "attributes-charset", "attributes-natural-language", "notify-get-interval", "printer-up-time",
      "notify-charset", "notify-natural-language", "notify-subscription-id", "notify-sequence-number",
      "notify-subscribed-event", "notify-text", "notify-printer-uri", "printer-name", "printer-state",
      "printer-state-reasons", "printer-is-accepting-jobs", "notify-job-id", "job-state", "job-name",
      "job-state-reasons", "job-impressions-completed"};
  for (const std::string& subscription : subscriptions) {
    EXPECT_EQ(Ask(false, "teld", "Get-Subscription-Attributes", "root",
                  "  ATTR integer notify-subscription-id " + subscription + "\n")
                  .Value("notify-subscriber-user-name"),
              "nobody");
    const Answer seen =
        Ask(true, "teld", "Get-Notifications", "nobody", "  ATTR integer notify-subscription-ids " + subscription + "\n");
    EXPECT_EQ(seen.status, "successful-ok") << seen.text;
    const auto ids = seen.Values("notify-job-id");
    const auto names = seen.Values("job-name");
    ASSERT_EQ(ids.size(), names.size()) << seen.text;
    const auto at = std::find(ids.begin(), ids.end(), std::to_string(own));
    ASSERT_NE(at, ids.end()) << seen.text;
    EXPECT_EQ(names[static_cast<size_t>(at - ids.begin())], "Own report");
    for (const auto& [name, value] : seen.attributes) EXPECT_EQ(eventShows.count(name), 1u) << name << " = " << value;
  }

  // The web interface's job pages ask an anonymous browser for a login; a
  // user known by the scheduler's socket sees their own jobs.
  const auto page = [](const std::string& path, const std::string& login) {
    std::vector<std::string> get = {"curl", "-s", "-i", "--unix-socket", server_->socket(), "http://localhost" + path};
    if (!login.empty()) get.insert(get.end(), {"-H", "Authorization: PeerCred " + login});
    return login == "root" ? RunCommand(get).out : ByNobody(get).out;
  };
  const auto status = [](const std::string& answer) { return answer.substr(0, answer.find('\r')); };
  for (const std::string& path : {std::string("/jobs"), "/jobs/" + std::to_string(theirs)}) {
    SCOPED_TRACE(path);
    const std::string anonymous = page(path, "");
    EXPECT_EQ(status(anonymous), "HTTP/1.1 401 Unauthorized") << anonymous;
    EXPECT_NE(anonymous.find("WWW-Authenticate: Basic"), std::string::npos) << anonymous;
    EXPECT_EQ(anonymous.find("Quarterly report"), std::string::npos);
    const std::string owner = page(path, "root");
    EXPECT_EQ(status(owner), "HTTP/1.1 200 OK") << owner;
    EXPECT_NE(owner.find("Quarterly report"), std::string::npos) << owner;
  }
  const std::string other = page("/jobs", "nobody");
  EXPECT_EQ(status(other), "HTTP/1.1 200 OK") << other;
  EXPECT_NE(other.find("Own report"), std::string::npos) << other;
  EXPECT_EQ(other.find("Quarterly report"), std::string::npos) << other;

  // Every queue's events, which any user may watch, name who acted on
  // another user's job (docs/job-privacy.md says so).
  const Answer everyQueue = Ask(true, "", "Create-Printer-Subscriptions", "nobody",
                                "  GROUP subscription-attributes-tag\n  ATTR keyword notify-pull-method ippget\n"
                                "  ATTR keyword notify-events all\n");
  ASSERT_EQ(everyQueue.status, "successful-ok") << everyQueue.text;
  for (int job : {theirs, own}) RunCommand({"cancel", std::to_string(job)});
  const Answer events = Ask(true, "", "Get-Notifications", "nobody",
                            "  ATTR integer notify-subscription-ids " + everyQueue.Value("notify-subscription-id") + "\n");
  EXPECT_NE(events.text.find(R"(notify-text (textWithoutLanguage) = Job canceled by \"root\")"), std::string::npos)
      << events.text;
}

TEST_F(SchedulerPolicy, TheEditDecidesFirstOnEveryLayoutOfAPolicyCupsdTakes) {
  const std::string line = "  JobPrivateValues default\n";
  ASSERT_NE(stock_.find(line), std::string::npos) << stock_;
  const auto everywhere = [&line](std::string text, const std::string& by) {
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + by.size()))
      text.replace(at, line.size(), by);
    return text;
  };
  const struct {
    const char* layout;
    std::string conf;
  } layouts[] = {
      {"a comment after the line", everywhere(stock_, "  JobPrivateValues default   # what CUPS keeps to itself\n")},
      {"other letter case", everywhere(stock_, "  jobprivatevalues DEFAULT\n")},
      {"a <Limit> naming the job operations before the line",
       std::string(stock_).insert(stock_.find(line), "  <Limit Get-Jobs Get-Job-Attributes Set-Job-Attributes Release-Job>\n"
                                                     "    Order deny,allow\n  </Limit>\n")},
      {"the lines of the version before",
       everywhere(stock_, "  JobPrivateValues default job-printer-state-message\n  JobPrivateValues " + kPassword +
                              "\n  <Limit Get-Job-Attributes Get-Jobs>\n    AuthType Default\n"
                              "    Require valid-user\n    Order deny,allow\n  </Limit>\n")},
  };
  const std::string conf = server_->root() + "/cupsd.conf";
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.layout);
    std::ofstream(conf) << layout.conf;
    const CommandResult edit = RunCommand({ZQ_SOURCE_DIR "/scripts/cups-job-privacy", conf});
    ASSERT_EQ(edit.status, 0) << edit.err;
    const CommandResult twice = RunCommand({ZQ_SOURCE_DIR "/scripts/cups-job-privacy", conf});
    EXPECT_EQ(twice.status, 0) << twice.err;
    EXPECT_NE(twice.out.find("already"), std::string::npos) << twice.out;
    ASSERT_TRUE(server_->Reload()) << server_->ErrorLog();

    const int held = SubmitHeld("ark", secure_);
    ASSERT_GT(held, 0) << server_->error();
    const Answer read = Ask(true, "", "Get-Job-Attributes", "root", JobId(held) + "  ATTR keyword requested-attributes all\n");
    for (const auto& [name, value] : read.attributes) EXPECT_EQ(kAnyoneReads.count(name), 1u) << name << " = " << value;
    EXPECT_TRUE(Ask(true, "ark", "Set-Job-Attributes", "root",
                    JobId(held) + "  GROUP job-attributes-tag\n  ATTR name " + kPassword + " evil\n")
                    .Refused());
    EXPECT_TRUE(Ask(true, "ark", "Release-Job", "root", JobId(held)).Refused());
    EXPECT_EQ(OwnerView(held).Value("job-state"), "pending-held");
    EXPECT_EQ(RunCommand({"cancel", std::to_string(held)}).status, 0);
  }
}

// The TCP sockets listening on port 631 in the network a process's /proc
// folder shows (PROC/net/tcp and tcp6), by their inode.
std::set<std::string> ListeningOn631(const std::string& proc) {
  std::set<std::string> sockets;
  for (const char* table : {"/net/tcp", "/net/tcp6"}) {
    std::istringstream lines(ReadFile(proc + table));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == ":0277") sockets.insert(inode);
    }
  }
  return sockets;
}

// What the scheduler can reach is looked at from its own processes, not by
// comparing the machine before and after: the machine's own CUPS starts,
// listens, writes its run folder and exits when idle whenever it likes.
TEST(PrivateScheduler, LeavesTheMachinesCupsAloneWhateverCupsctlWritesIntoIt) {
  if (geteuid() != 0) GTEST_SKIP() << "the scheduler needs root to start";
  CupsServer server({std::string(ZQ_BIN_DIR) + "/ark-job-filter"});
  ASSERT_TRUE(server.running()) << server.error();
  const std::string ppd = ZQ_SOURCE_DIR "/ppd/zq-ark-sample.ppd";
  ASSERT_TRUE(server.AddQueue("ark", ppd)) << server.error();
  // cupsctl's remote switches write "Port 631", and the machine's socket
  // where the machine has one.
  const size_t logSize = server.ErrorLog().size();
  const CommandResult cupsctl = RunCommand({"cupsctl", "--share-printers", "--remote-any", "--remote-admin"},
                                           {"CUPS_SERVERROOT=" + server.root()});
  ASSERT_EQ(cupsctl.status, 0) << cupsctl.err;
  ASSERT_TRUE(server.WaitReloaded(logSize)) << server.ErrorLog().substr(logSize);
  EXPECT_NE(ReadFile(server.root() + "/cupsd.conf").find("\nPort 631\n"), std::string::npos);
  // The port is open in the scheduler's network, and none of its sockets
  // is the machine's.
  const std::string proc = "/proc/" + std::to_string(server.pid());
  const std::set<std::string> inside = ListeningOn631(proc);
  EXPECT_FALSE(inside.empty()) << ReadFile(proc + "/net/tcp");
  for (const std::string& socket : ListeningOn631("/proc/self")) EXPECT_EQ(inside.count(socket), 0u) << socket;
  // Its /run is not the machine's (whose socket, printcap and D-Bus are
  // there), and its /run/cups is ROOT/run.
  struct stat run {}, machines {}, cups {}, own {};
  ASSERT_EQ(::stat((proc + "/root/run").c_str(), &run), 0);
  ASSERT_EQ(::stat("/run", &machines), 0);
  EXPECT_NE(run.st_dev, machines.st_dev);
  ASSERT_EQ(::stat((proc + "/root/run/cups").c_str(), &cups), 0);
  ASSERT_EQ(::stat((server.root() + "/run").c_str(), &own), 0);
  EXPECT_TRUE(cups.st_dev == own.st_dev && cups.st_ino == own.st_ino);
  // Its printcap is its own, and it still takes queues and prints through
  // its own socket.
  EXPECT_NE(ReadFile(server.root() + "/printcap").find("\nark|"), std::string::npos);
  ASSERT_TRUE(server.AddQueue("ark-2", ppd)) << server.error();
  const int job = server.Submit("ark-2", ZQ_SOURCE_DIR "/samples/report.ps", {});
  ASSERT_GT(job, 0) << server.error();
  EXPECT_EQ(server.Wait(job).stateText, "completed") << server.JobLog(job);
}

}  // namespace
