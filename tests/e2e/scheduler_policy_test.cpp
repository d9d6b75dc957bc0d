// The lines an administrator adds to cupsd.conf (README.md, "Keeping pass
// codes and passwords private"), applied to the stock cupsd.conf of a
// private scheduler as the README says and rewritten once by cupsctl: the
// scheduler goes on and its files pass `cupsd -t`. Another local user
// (nobody over the scheduler's socket), asking honestly or in the owner's
// name, reads through Get-Jobs and Get-Job-Attributes no secret option of a
// secure-print, a mailbox, a job-authentication and an image job, no marker
// option of a plain lp job that carries one under every private name, and
// not the image filter's report of the options; the owner (root) reads them
// all. lpstat and lp keep working for nobody, and each job reaches the
// device with its hold, box or authentication line.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "../support/job_private_values.h"
#include "cups_server.h"

namespace {

using zqtest::CommandResult;
using zqtest::CupsServer;

struct Job {
  const char* name;
  const char* queue;  // named after the job, each its own output file
  const char* ppd;    // ppd/zq-<ppd>-sample.ppd
  const char* script;  // in samples/
  const char* file;    // in samples/
  // The device line that carries the secret, up to its value.
  const char* deviceLine;
};
// The image job goes through cups-filters' image filter, which reports its
// command line (the options) as the job's state message; its queue holds
// the job in progress until that message has been read.
const Job kJobs[] = {
    {"secure print", "secure", "ark", "ark-secure-print.script", "report.ps", "@PJL SET HOLDENCRYPTKEY=\""},
    {"mailbox", "mailbox", "kv29", "kv29-mailbox.script", "report.ps", "@PJL SET BOXENCRYPTKEY=\""},
    {"job authentication", "auth", "ark", "ark-accounting-at-print.script", "report.ps",
     "@PJL SET JOBATTR=\"@JOEP="},
    {"image", "image", "ark", "ark-secure-print.script", "watermark-logo.png", "@PJL SET HOLDENCRYPTKEY=\""},
};
const char kImageQueue[] = "image";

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

// An ipptool file asking, in the name given, for every attribute of every
// job (Get-Jobs) and of each job (Get-Job-Attributes).
std::string QuestionsFile(const std::string& folder, const std::string& asUser, const std::vector<int>& jobs) {
  const std::string common =
      "  GROUP operation-attributes-tag\n  ATTR charset attributes-charset utf-8\n"
      "  ATTR naturalLanguage attributes-natural-language en\n  ATTR uri printer-uri $uri\n"
      "  ATTR name requesting-user-name " + asUser + "\n  ATTR keyword requested-attributes all\n";
  std::string text = "{\n  OPERATION Get-Jobs\n" + common + "  ATTR keyword which-jobs all\n  STATUS successful-ok\n}\n";
  for (int id : jobs)
    text += "{\n  OPERATION Get-Job-Attributes\n" + common + "  ATTR integer job-id " + std::to_string(id) +
            "\n  STATUS successful-ok\n}\n";
  const std::string path = folder + "/as-" + asUser + ".test";
  std::ofstream(path) << text;
  chmod(path.c_str(), 0644);
  return path;
}

// The values ipptool shows of an attribute.
std::vector<std::string> Values(const std::string& shown, const std::string& name) {
  std::vector<std::string> values;
  const std::string head = " " + name + " (";
  for (size_t at = shown.find(head); at != std::string::npos; at = shown.find(head, at + 1)) {
    const size_t eq = shown.find(") = ", at), end = shown.find('\n', at);
    if (eq < end) values.push_back(shown.substr(eq + 4, end - eq - 4));
  }
  return values;
}

bool Shows(const std::string& shown, const std::string& name, const std::string& value) {
  for (const std::string& v : Values(shown, name))
    if (v == value) return true;
  return false;
}

TEST(SchedulerPolicy, AnotherUserReadsNoSecretOptionThroughAnyJobQuestionAfterCupsctl) {
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  if (access("/usr/bin/ipptool", X_OK) != 0) GTEST_SKIP() << "no ipptool (cups-ipp-utils)";
  const std::vector<std::string> asNobody = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                                             "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
  const std::set<std::string> privateNames = zqtest::JobPrivateValueNames();

  if (geteuid() != 0) GTEST_SKIP() << "the scheduler needs root to start";
  CupsServer server({std::string(ZQ_BIN_DIR) + "/ark-job-filter", std::string(ZQ_BIN_DIR) + "/kv29-job-filter"});
  ASSERT_TRUE(server.running()) << server.error();
  for (const Job& job : kJobs)
    ASSERT_TRUE(server.AddQueue(job.queue, std::string(ZQ_SOURCE_DIR "/ppd/zq-") + job.ppd + "-sample.ppd",
                                job.queue == std::string(kImageQueue)))
        << server.error();

  // The administrator's next cupsctl rewrites cupsd.conf and the scheduler
  // reloads it (CUPS_SERVERROOT: the private one's, never /etc/cups).
  const std::string conf = server.root() + "/cupsd.conf";
  const CommandResult cupsctl = zqtest::RunCommand(
      {"cupsctl", "--debug-logging"}, {"CUPS_SERVERROOT=" + server.root(), "CUPS_SERVER=" + server.socket()});
  ASSERT_EQ(cupsctl.status, 0) << cupsctl.err;
  bool reloaded = false;
  for (int i = 0; i < 100 && !reloaded; ++i) {
    const std::string log = server.ErrorLog();
    const size_t installed = log.find("Installing config file");
    reloaded = installed != std::string::npos && log.find("reload complete", installed) != std::string::npos;
    if (!reloaded) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(reloaded) << server.ErrorLog();
  ASSERT_NE(zqtest::RunCommand({"lpstat", "-r"}).out.find("is running"), std::string::npos) << server.ErrorLog();
  const CommandResult check = zqtest::RunCommand(
      {"/usr/sbin/cupsd", "-t", "-c", conf, "-s", server.root() + "/cups-files.conf"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  const std::string rewritten = zqtest::ReadFile(conf);
  for (std::string line : zqtest::JobPrivacyLines()) {
    line.erase(0, line.find_first_not_of(' '));
    EXPECT_NE(rewritten.find(line + "\n"), std::string::npos) << line;
  }

  // The jobs, each with its options as the print dialog writes them; the
  // image job is held at the device.
  const std::string hold = server.OutputFile(kImageQueue) + ".hold";
  std::ofstream(hold).put('\n');
  std::vector<int> ids;
  std::map<int, std::map<std::string, std::string>> secrets;  // by job: the private options that hold a value
  std::map<std::string, std::vector<std::string>> dialogOptions;
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.name);
    if (!dialogOptions.count(job.script)) {
      const zqtest::DialogJob dialog = zqtest::RunDialog(std::string(ZQ_SOURCE_DIR "/ppd/zq-") + job.ppd +
                                                             "-sample.ppd",
                                                         std::string(ZQ_SOURCE_DIR "/samples/") + job.script);
      ASSERT_EQ(dialog.run.status, 0) << dialog.run.err;
      dialogOptions[job.script] = dialog.options;
    }
    const int id =
        server.Submit(job.queue, std::string(ZQ_SOURCE_DIR "/samples/") + job.file, dialogOptions[job.script]);
    ASSERT_GT(id, 0) << server.error();
    ids.push_back(id);
    for (const auto& [name, value] : zqtest::ParsedOptions(dialogOptions[job.script][0]))
      if (privateNames.count(name) && !value.empty()) secrets[id][name] = value;
    ASSERT_FALSE(secrets[id].empty());
  }
  // A plain lp job, held, with a marker under every name the lines keep private.
  std::vector<std::string> markers;
  for (const std::string& name : privateNames) {
    if (name == "default" || name == "job-printer-state-message") continue;
    const std::string value = "zq-marker-" + std::to_string(markers.size());
    markers.push_back(name + "=" + value);
  }
  std::string markerOptions;
  for (const std::string& m : markers) markerOptions += (markerOptions.empty() ? "" : " ") + m;
  const int markerJob = server.Submit("secure", ZQ_SOURCE_DIR "/samples/report.ps", {markerOptions, "job-hold-until=indefinite"});
  ASSERT_GT(markerJob, 0) << server.error();
  ids.push_back(markerJob);
  for (const auto& [name, value] : zqtest::ParsedOptions(markerOptions)) secrets[markerJob][name] = value;

  for (size_t i = 0; i + 1 < std::size(kJobs); ++i)
    ASSERT_EQ(server.Wait(ids[i]).stateText, "completed") << kJobs[i].name << server.JobLog(ids[i]);
  // The image filter's report of its command line, as the owner reads it.
  const int imageJob = ids[std::size(kJobs) - 1];
  const std::string everything = SocketUri(server.socket(), "");
  const std::string rootQuestions = QuestionsFile(server.root(), "root", ids);
  std::string imageReport;
  for (int i = 0; i < 200 && imageReport.empty(); ++i) {
    const CommandResult r = zqtest::RunCommand({"ipptool", "-tv", everything, rootQuestions});
    for (const std::string& message : Values(r.out, "job-printer-state-message"))
      if (message.find("com.tavelle.") != std::string::npos) imageReport = message;
    if (imageReport.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(imageReport.empty()) << "no image filter report\n" << server.JobLog(imageJob);

  // The owner reads every secret of its jobs; nobody, asking as itself or as
  // the owner, reads none of them, nor the image filter's report, but the
  // jobs' other options (its questions reached the jobs).
  const std::string nobodyQuestions = QuestionsFile(server.root(), "nobody", ids);
  const struct {
    const char* who;
    std::vector<std::string> argv;
    bool owner;
  } readers[] = {
      {"the owner", {"ipptool", "-tv", everything, rootQuestions}, true},
      {"nobody as itself", {"ipptool", "-tv", everything, nobodyQuestions}, false},
      {"nobody naming the owner", {"ipptool", "-tv", everything, rootQuestions}, false},
  };
  for (const auto& reader : readers) {
    SCOPED_TRACE(reader.who);
    std::vector<std::string> argv = reader.owner ? std::vector<std::string>{} : asNobody;
    argv.insert(argv.end(), reader.argv.begin(), reader.argv.end());
    const CommandResult seen = zqtest::RunCommand(argv);
    ASSERT_EQ(seen.status, 0) << seen.out << seen.err;
    EXPECT_EQ(seen.out.find(imageReport) != std::string::npos, reader.owner);
    EXPECT_TRUE(Shows(seen.out, "com.tavelle.qdm.printsettings.PrintTypeTicketKey", "2")) << seen.out;
    for (const auto& [id, options] : secrets) {
      for (const auto& [name, value] : options) {
        if (reader.owner) {
          EXPECT_TRUE(Shows(seen.out, name, value)) << "job " << id << " " << name;
        } else {
          EXPECT_TRUE(Values(seen.out, name).empty()) << "job " << id << " " << name;
          EXPECT_EQ(seen.out.find(value), std::string::npos) << "job " << id << " " << name;
        }
      }
    }
    if (!reader.owner) {
      EXPECT_TRUE(Values(seen.out, "job-printer-state-message").empty());
    }
  }

  // Each job reached the device with its secret.
  unlink(hold.c_str());
  ASSERT_EQ(server.Wait(imageJob).stateText, "completed") << server.JobLog(imageJob);
  for (size_t i = 0; i < std::size(kJobs); ++i) {
    SCOPED_TRACE(kJobs[i].name);
    const std::string device = zqtest::ReadFile(server.OutputFile(kJobs[i].queue));
    bool carried = false;
    for (const auto& [name, value] : secrets[ids[i]])
      carried |= device.find(kJobs[i].deviceLine + value + "\"") != std::string::npos;
    EXPECT_TRUE(carried) << device.substr(0, 1200);
  }

  // lpstat and lp work for nobody.
  std::vector<std::string> lpstat = asNobody, lp = asNobody;
  lpstat.insert(lpstat.end(), {"lpstat", "-W", "all", "-o"});
  lp.insert(lp.end(), {"lp", "-d", "auth", ZQ_SOURCE_DIR "/samples/report.ps"});
  const CommandResult listed = zqtest::RunCommand(lpstat);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("secure-" + std::to_string(markerJob) + " "), std::string::npos) << listed.out;
  const CommandResult printed = zqtest::RunCommand(lp);
  ASSERT_EQ(printed.status, 0) << printed.err;
  const size_t at = printed.out.find("auth-");
  ASSERT_NE(at, std::string::npos) << printed.out;
  EXPECT_EQ(server.Wait(std::atoi(printed.out.c_str() + at + 5)).stateText, "completed");
}

}  // namespace
