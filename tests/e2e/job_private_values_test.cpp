// What the administrator's JobPrivateValues line is for. Another local user
// (nobody, asking the scheduler for a job's attributes with ipptool over its
// socket) reads none of the secret options of a secure-print, a mailbox and
// a job-authentication job under a scheduler with the line, and every one
// of them without it; either way each job prints and its secret reaches the
// device in its hold, box or accounting line.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>

#include "../support/job_private_values.h"
#include "cups_server.h"

namespace {

using zqtest::CupsServer;

struct Job {
  const char* name;
  const char* queue;
  const char* script;  // in samples/
  // The device line that carries the secret, up to its value.
  const char* deviceLine;
};
const Job kJobs[] = {
    {"secure print", "ark", "ark-secure-print.script", "@PJL SET HOLDENCRYPTKEY=\""},
    {"mailbox", "kv29", "kv29-mailbox.script", "@PJL SET BOXENCRYPTKEY=\""},
    {"job authentication", "ark", "ark-accounting-at-print.script", "@PJL SET JOBATTR=\"@JOEP="},
};

// Get-Job-Attributes, every attribute, as the user ipptool runs as.
const char kGetJob[] = R"({
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $job
  ATTR name requesting-user-name $user
  ATTR keyword requested-attributes all
  STATUS successful-ok
}
)";

// A queue's URI on the scheduler's local socket: the socket's path, escaped,
// stands for the host.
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
  return "ipp://" + host + "/printers/" + queue;
}

TEST(SchedulerPolicy, AnotherUserReadsNoSecretOptionWithTheLineAndEveryOneWithout) {
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  if (access("/usr/bin/ipptool", X_OK) != 0) GTEST_SKIP() << "no ipptool (cups-ipp-utils)";
  const std::set<std::string> secretNames = zqtest::JobPrivateValueNames();

  // Each job's options as the print dialog writes them, run once.
  std::vector<std::map<std::string, std::string>> options;
  std::vector<std::vector<std::string>> lpOptions;
  for (const Job& job : kJobs) {
    const std::string ppd = std::string(ZQ_SOURCE_DIR "/ppd/zq-") + job.queue + "-sample.ppd";
    const zqtest::DialogJob dialog = zqtest::RunDialog(ppd, std::string(ZQ_SOURCE_DIR "/samples/") + job.script);
    ASSERT_EQ(dialog.run.status, 0) << job.name << dialog.run.err;
    options.push_back(zqtest::ParsedOptions(dialog.options[0]));
    lpOptions.push_back(dialog.options);
  }

  for (bool withLine : {true, false}) {
    SCOPED_TRACE(withLine ? "with the line" : "without the line");
    CupsServer server({std::string(ZQ_BIN_DIR) + "/ark-job-filter", std::string(ZQ_BIN_DIR) + "/kv29-job-filter"},
                      !withLine);
    if (!server.running()) GTEST_SKIP() << "no private scheduler: " << server.error();
    ASSERT_TRUE(server.AddQueue("ark", ZQ_SOURCE_DIR "/ppd/zq-ark-sample.ppd")) << server.error();
    ASSERT_TRUE(server.AddQueue("kv29", ZQ_SOURCE_DIR "/ppd/zq-kv29-sample.ppd")) << server.error();
    const std::string test = server.root() + "/get-job.test";
    std::ofstream(test) << kGetJob;
    chmod(test.c_str(), 0644);

    for (size_t i = 0; i < std::size(kJobs); ++i) {
      const Job& job = kJobs[i];
      SCOPED_TRACE(job.name);
      std::map<std::string, std::string> secrets;
      for (const auto& [name, value] : options[i])
        if (secretNames.count(name) && !value.empty()) secrets[name] = value;
      ASSERT_FALSE(secrets.empty());

      const int id = server.Submit(job.queue, ZQ_SOURCE_DIR "/samples/report.ps", lpOptions[i]);
      ASSERT_GT(id, 0) << server.error();
      ASSERT_EQ(server.Wait(id).stateText, "completed") << server.JobLog(id);
      const std::string device = zqtest::ReadFile(server.OutputFile(job.queue));
      bool carried = false;
      for (const auto& [name, value] : secrets)
        carried |= device.find(job.deviceLine + value + "\"") != std::string::npos;
      EXPECT_TRUE(carried) << device.substr(0, 1200);

      const zqtest::CommandResult seen = zqtest::RunCommand(
          {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid), "--regid=" + std::to_string(nobody->pw_gid),
           "--clear-groups", "ipptool", "-tv", "-d", "job=" + std::to_string(id),
           SocketUri(server.socket(), job.queue), test});
      ASSERT_EQ(seen.status, 0) << seen.out << seen.err;
      // The job's other options stay readable: the question reached the job.
      EXPECT_NE(seen.out.find("PrintTypeTicketKey (nameWithoutLanguage)"), std::string::npos) << seen.out;
      for (const auto& [name, value] : secrets) {
        EXPECT_EQ(seen.out.find(name + " (nameWithoutLanguage) = " + value) != std::string::npos, !withLine)
            << name << "\n" << seen.out;
        if (withLine) {
          EXPECT_EQ(seen.out.find(value), std::string::npos) << name;
        }
      }
    }
  }
}

}  // namespace
