// A burst of local submissions through the private scheduler, which has its
// socket handed to it as a system install's scheduler has: with the lines
// that keep jobs to their owners every Create-Job is first refused for
// want of credentials and lp comes back with about three connections, so a
// scheduler that makes its own socket (backlog 128) turns much of a burst
// away. A submission the scheduler refuses is still said by lp.
#include <gtest/gtest.h>
#include <cups/cups.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "cups_server.h"

namespace {

namespace fs = std::filesystem;
using zqtest::ReadFile;
using zqtest::RunCommand;

// The machine's scheduler's cache folder, where a scheduler handed its
// socket writes a keep-alive file unless it is given its own.
std::string MachinesCache() {
  std::string seen;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/var/cache/cups", ec)) seen += entry.path().string() + "\n";
  return seen;
}

TEST(SchedulerBurst, AHundredSubmissionsAtOnceByTwoUsersAreAllAcceptedAndARefusedOneIsSaid) {
  const std::string cacheBefore = MachinesCache();
  zqtest::CupsServer server({std::string(ZQ_BIN_DIR) + "/teld-job-filter"});
  ZQ_NEED_SCHEDULER(server);
  ASSERT_TRUE(server.AddQueue("burst", ZQ_SOURCE_DIR "/ppd/zq-teld-sample.ppd")) << server.error();
  // Nothing needs to print: the queue holds what it accepts.
  ASSERT_EQ(RunCommand({"cupsdisable", "burst"}).status, 0);
  // cupsctl drops the socket's Listen line and the scheduler starts anew;
  // the socket it is handed, and its backlog, stay.
  const size_t logSize = server.ErrorLog().size();
  const auto cupsctl =
      RunCommand({"cupsctl", "--share-printers"}, {"CUPS_SERVERROOT=" + server.root()});
  ASSERT_EQ(cupsctl.status, 0) << cupsctl.err;
  ASSERT_TRUE(server.WaitReloaded(logSize)) << server.ErrorLog().substr(logSize);

  const std::string dir = server.root() + "/burst";
  fs::create_directory(dir);
  std::ofstream(dir + "/doc.ps") << "%!PS\nshowpage\n";
  fs::permissions(dir, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(dir + "/doc.ps", fs::perms::others_read, fs::perm_options::add);
  const int n = 100;
  // Every second lp is nobody's.
  std::string asNobody;
  for (const std::string& word : zqtest::kAsNobody) asNobody += word + " ";
  const auto burst = RunCommand(
      {"sh", "-c",
       "cd \"$1\" && for i in $(seq " + std::to_string(n) + "); do\n"
       "  as=; [ $((i % 2)) -eq 0 ] && as='" + asNobody + "'\n"
       "  { $as lp -d burst -t \"burst $i\" doc.ps > $i.out 2> $i.err; echo $? > $i.rc; } &\n"
       "done; wait",
       "burst", dir});
  ASSERT_EQ(burst.status, 0) << burst.err;

  std::map<int, std::string> owners;  // job id -> who submitted it
  std::string refused;
  for (int i = 1; i <= n; ++i) {
    const std::string at = dir + "/" + std::to_string(i);
    const std::string out = ReadFile(at + ".out");
    const size_t id = out.find("request id is burst-");
    if (ReadFile(at + ".rc") != "0\n") refused += "lp " + std::to_string(i) + ": " + ReadFile(at + ".err");
    if (id != std::string::npos) owners[std::atoi(out.c_str() + id + 20)] = i % 2 == 0 ? "nobody" : "root";
  }
  EXPECT_EQ(refused, "");
  EXPECT_EQ(owners.size(), static_cast<size_t>(n));
  // Each one held by the scheduler, as its submitter's (root reads every
  // job's owner).
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "burst", 0, CUPS_WHICHJOBS_ACTIVE);
  std::map<int, std::string> held;
  for (int j = 0; j < count; ++j) held[jobs[j].id] = jobs[j].user;
  cupsFreeJobs(count, jobs);
  EXPECT_EQ(held, owners);
  EXPECT_EQ(MachinesCache(), cacheBefore);

  // A submission no scheduler takes is still said by lp: to a queue it does
  // not know, and to a socket where no scheduler listens.
  for (const auto& env : {std::vector<std::string>{}, {"CUPS_SERVER=" + server.root() + "/run/none.sock"}}) {
    const auto lp = RunCommand({"lp", "-d", "none", dir + "/doc.ps"}, env);
    EXPECT_NE(lp.status, 0) << lp.out;
    EXPECT_NE(lp.err.find("lp: "), std::string::npos) << lp.err;
    EXPECT_EQ(lp.out.find("request id"), std::string::npos) << lp.out;
  }
}

}  // namespace
