// The folders root's tests write into are another user's only where a test
// opens one to them. A program a test runs as nobody passes through the
// test program's private folder to its sticky tmp/, where it makes a
// folder of its own; it lists nothing there and plants no file or link
// under the names root's tests use (ZQ_ROOT, the preferences and the
// configuration folders, the private scheduler's folder beside its log).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cups_server.h"

namespace {

using zqtest::AsNobody;
using zqtest::RunCommand;

// Tries, as nobody, to plant a link to a root-only file, or a folder of
// its own, under each name, and to list each folder.
void PlantsNothing(const std::vector<std::string>& names, const std::vector<std::string>& folders) {
  const std::string secret = std::string(std::getenv("TMPDIR")) + "/secret";
  std::ofstream(secret) << "root's\n";
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_NE(RunCommand(AsNobody({"ln", "-s", secret, name})).status, 0);
    EXPECT_NE(RunCommand(AsNobody({"mkdir", name})).status, 0);
  }
  for (const std::string& folder : folders) EXPECT_NE(RunCommand(AsNobody({"ls", folder})).status, 0) << folder;
}

TEST(PrivateFolders, AnotherUserPlantsNothingWhereRootsTestsWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "only root runs a program as another user";
  const std::string tmp = std::getenv("TMPDIR");
  const std::string machine = std::filesystem::path(tmp).parent_path();
  PlantsNothing({machine + "/root", machine + "/preferences", machine + "/config"}, {machine});
  const zqtest::CommandResult theirs = RunCommand(AsNobody({"mkdir", tmp + "/theirs"}));
  EXPECT_EQ(theirs.status, 0) << theirs.err;

  zqtest::CupsServer server({});
  ZQ_NEED_SCHEDULER(server);
  const std::string top = std::filesystem::path(server.root()).parent_path();
  PlantsNothing({top + "/planted", server.root() + "/log/planted"}, {top});
}

}  // namespace
